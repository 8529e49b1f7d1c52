#pragma once

#include "game/module/social/pages/BaseSocialWindowPage.h"

namespace mirel::kplx {
class KPLXStatus;
}

namespace mirel::game {

/// The networks page: logs into and out of Facebook, into Game Center on iOS, and changes the player's
/// handle on the community network.
class SocialWindowPageNetworks : public BaseSocialWindowPage {
public:
    static constexpr const char* TAB_UID = "SOCIAL_NETWORKS";
    static constexpr const char* LOGOUT_LABEL = "logout";
    static constexpr const char* LOGIN_LABEL = "login";

    std::string_view getTabUID() const override { return TAB_UID; }
    void init(const std::shared_ptr<display::MovieClip>& clip) override;
    void destroy() override;

protected:
    void setupUI() override;

private:
    void onFacebookClick();
    void onGameCenterClick();
    void onAnswer(const char* button, const kplx::KPLXStatus& status);
    void refillTexts();

    std::shared_ptr<display::MovieClip> _clip;
};

} // namespace mirel::game
