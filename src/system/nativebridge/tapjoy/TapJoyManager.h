#pragma once

#include "system/nativebridge/NativeManagers.h"

#include <memory>

namespace mirel::display {
class DisplayObject;
}

namespace mirel::platform {
class ExtensionContext;
struct StatusEvent;
} // namespace mirel::platform

namespace mirel::nativebridge {

/// The offer wall, where the player earns currency by completing advertisers' offers. While it is open the
/// game is silent; when it closes, what was earned is fetched from the game server. The secret goes to the
/// offer wall only.
class TapJoyManager : public ITapJoyManager, public Tracked {
public:
    void init(const std::string& appID, const std::string& secret) override;
    void showOfferwall() override;
    void showFullScreenAd() override;
    void showDailyRewardAd() override;
    void showDisplayAd() override;
    void setDisplayAdContainer(display::DisplayObjectContainer* container) override { _displayAdContainer = container; }

protected:
    /// Android takes the display ad out of its container before anything else shows.
    virtual void removeDisplayAdFirst() {}
    void removeDisplayAd();

private:
    void onStatus(platform::StatusEvent& event);
    void onAuthFinish();
    void onNetworkTested(bool connected);
    /// The ad network's display ad, in place of the one before.
    void placeDisplayAd(const std::string& description);

    std::shared_ptr<platform::ExtensionContext> _extension;
    display::DisplayObjectContainer* _displayAdContainer = nullptr;
    std::shared_ptr<display::DisplayObject> _currDisplayAd;
};

/// The iOS offer wall is the shared one.
using TapJoyManagerIOS = TapJoyManager;

class TapJoyManagerAndroid : public TapJoyManager {
protected:
    void removeDisplayAdFirst() override { removeDisplayAd(); }
};

} // namespace mirel::nativebridge
