#pragma once

#include "base/Callback.h"
#include "base/Tracked.h"

namespace mirel::display {
class MovieClip;
}
namespace mirel::kplx {
class KPLXStatus;
}

namespace mirel::game {

/// The strip of network filters on the friends and invite pages: a checkbox for Facebook, for Game Center
/// where there is one, and for the community. A network's filter is on exactly while its checkbox shows
/// "on"; one that the player is not logged into shows "login", and a tap on it logs in.
class SocialFilterController : public Tracked {
public:
    static constexpr const char* CHECKMARK_ON_LABEL = "on";
    static constexpr const char* CHECKMARK_LOGIN_LABEL = "login";
    static constexpr const char* CHECKMARK_OFF_LABEL = "off";
    static constexpr const char* FACEBOOK_LABEL = "facebook";
    static constexpr const char* GAMECENTER_LABEL = "gamecenter";
    static constexpr const char* COMMUNITY_LABEL = "community";

    /// The strip outlives the controller. `onFilterChange` hears of every change.
    explicit SocialFilterController(display::MovieClip& strip, Callback<> onFilterChange = {});

    bool getFBEnabled() const { return isOn(_facebook); }
    bool getGCEnabled() const { return isOn(_gameCenter); }
    bool getCommEnabled() const { return isOn(_community); }

    /// Sets every checkbox from the login state, and reports a change.
    void update();
    /// Stops listening; later login answers change nothing.
    void destroy();

private:
    static bool isOn(const display::MovieClip* checkbox);
    void onClick(display::MovieClip* checkbox);
    void onLoggedIn(display::MovieClip* checkbox, const char* iconLabel, const kplx::KPLXStatus& status);
    void reportChange();

    display::MovieClip& _strip;
    Callback<> _onFilterChange;
    display::MovieClip* _facebook = nullptr;
    display::MovieClip* _gameCenter = nullptr;
    display::MovieClip* _community = nullptr;
};

} // namespace mirel::game
