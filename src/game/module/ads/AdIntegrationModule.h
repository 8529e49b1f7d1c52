#pragma once

#include "base/Instances.h"
#include "game/module/ads/WebType.h"
#include "system/ui/IModule.h"

#include <cstdint>
#include <set>

namespace mirel::game {

class FriendItem;

/// Asks the host page for a paid-currency offer when the player reaches what a row of "WEB" tagged
/// "@AD_INTEGRATION" names: amounts of scalars, or taps since start. Off unless the constant
/// "ENABLE_AD_INTEGRATION" reads "true". Nothing remembers an offer shown: a row whose conditions go on holding
/// asks again at every evaluation.
class AdIntegrationModule : public Tracked, public ui::IModule, public Singleton<AdIntegrationModule> {
public:
    static constexpr const char* TAG = "@AD_INTEGRATION";
    static constexpr const char* CLICKS = "clicks";

    void setup() override;

    /// Whether a condition such as "5*clicks" or "10<LEVEL" holds, with `taps` for "clicks".
    static bool holds(std::string_view condition, std::uint32_t taps);
    /// The ad unit's address for the row's overlay.
    std::string overlayUrl() const;

    WebCodec& webCodec() { return _webCodec; }
    std::uint32_t tapCount() const { return _tapCount; }

private:
    void start();
    void onTap();
    void evaluate();
    void showOverlay(const WebType& row) const;
    /// Called each frame while an offer waits for the minigame that plays to end.
    void showWaiting();
    void takeViewer(const FriendItem* viewer);

    WebCodec _webCodec;
    std::uint32_t _tapCount = 0;
    std::set<std::int64_t> _clickMap;
    std::int64_t _highestTap = 0;
    /// The offer that came due during a minigame: the page's overlay would cover the scene, take its taps and
    /// break its chain. Later ones while it waits replace it, so that one shows when the play has ended.
    const WebType* _waiting = nullptr;
};

} // namespace mirel::game
