#pragma once

#include "game/module/social/pages/BaseSocialWindowPage.h"

namespace mirel::game {

/// The first-time connect page: a step for Facebook, one for Game Center (passed over where there is none)
/// and one for the player's handle, each of which the player may skip. After the last the window goes home.
class SocialWindowPageNewUserFlow : public BaseSocialWindowPage {
public:
    static constexpr const char* TAB_UID = "SOCIAL_CONNECT";
    static constexpr const char* NUF_STATE_FACEBOOK = "FACEBOOK";
    static constexpr const char* NUF_STATE_GAMECENTER = "GAMECENTER";
    static constexpr const char* NUF_STATE_PLAYID = "JASTRELID";

    std::string_view getTabUID() const override { return TAB_UID; }
    void init(const std::shared_ptr<display::MovieClip>& clip) override;
    void setState(const std::string& state) override;
    void destroy() override;

private:
    void releaseStep();
    void onFacebookLogin();
    void onGameCenterLogin();
    void nextStep();

    std::shared_ptr<display::MovieClip> _clip;
};

} // namespace mirel::game
