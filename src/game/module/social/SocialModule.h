#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The social window: friends and neighbours, messages, gifts and invitations, and the player's networks.
/// It opens by the name "SOCIAL", with a page switch text such as "SOCIAL_MESSAGES" to show that page first.
class SocialModule : public ui::IWindowed, public Singleton<SocialModule> {
public:
    static constexpr const char* HUD_BUTTON_LABEL = "SOCIAL";
    static constexpr const char* WINDOW_NAME = "SOCIAL";

    /// Also asks the host page, where there is one, for the players who are the player's allies.
    void setup() override;
    std::shared_ptr<ui::IWindow> createWindow(const std::string& goToUid = {}) override;

    /// Opens the window as a HUD button would, from normal play.
    void openFromHud();
};

} // namespace mirel::game
