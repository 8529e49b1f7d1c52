#pragma once

#include "foundation/Clock.h"
#include "system/nativebridge/NativeManagers.h"

#include <memory>

namespace mirel::platform {
class ExtensionContext;
struct StatusEvent;
} // namespace mirel::platform

namespace mirel::nativebridge {

/// Banner and interstitial ads. A banner shows while a window that asks for it is open, and is reloaded
/// every refresh time; a player who has bought in the store ("IAP_PURCHASES" above 0) sees none. Inert until
/// an `init` whose zones the configuration has.
class BurstlyManagerMobile : public IBurstlyManager, public Tracked {
public:
    static constexpr double DEFAULT_REFRESH_MS = 30000;

    ~BurstlyManagerMobile() override;

    void init(const std::string& bannerID, const std::string& interstitialZoneID, const std::string& buttonID) override;
    void showBanner() override;
    void hideBanner() override;
    bool isInterstitialPreCached() const override;
    void cacheInterstitial() override;
    void showInterstitial() override;
    void setUserInfo(const Value& infos) override;
    void addInterstitialCompleteCB(Callback<> callback) override;
    void addInterstitialFailureCB(Callback<> callback) override;
    bool isShowingBanner() const override { return _showingBanner; }

private:
    void refresh();
    void onStatus(platform::StatusEvent& event);
    void cancelRefresh();

    std::shared_ptr<platform::ExtensionContext> _burstlyInstance;
    Value _appData;
    std::vector<Callback<>> _completeListeners;
    std::vector<Callback<>> _failureListeners;
    bool _showingBanner = false;
    double _bannerRefreshTime = -1;
    Clock::Id _timerID = 0;
};

} // namespace mirel::nativebridge
