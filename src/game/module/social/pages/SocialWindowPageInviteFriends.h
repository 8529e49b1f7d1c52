#pragma once

#include "game/module/social/KPLXManager.h"
#include "game/module/social/pages/BaseSocialWindowPage.h"

namespace mirel::ui {
class GestureCarousel;
}

namespace mirel::game {

class SocialFilterController;
class SocialFriendSelectItemFactory;

/// The invite page: the player's Facebook and Game Center friends who are neither neighbours nor invited
/// yet, narrowed by the network filters and a name search, to pick one by one or all at once and invite.
class SocialWindowPageInviteFriends : public BaseSocialWindowPage {
public:
    static constexpr const char* TAB_UID = "SOCIAL_INVITE";

    SocialWindowPageInviteFriends();
    ~SocialWindowPageInviteFriends() override;

    std::string_view getTabUID() const override { return TAB_UID; }
    void init(const std::shared_ptr<display::MovieClip>& clip) override;
    void onActivate(const std::optional<std::string>& extra = std::nullopt) override;
    void destroy() override;
    /// Asks the window for the friends page.
    void onGoBack() { switchState("SOCIAL_FRIENDS"); }

    const UserList& shownUsers() const { return _shown; }
    const UserList& selection() const { return _selection; }

protected:
    void setupUI() override;
    display::MovieClip* getSearchMC() const override;
    bool performSearch(const std::string& text) override;

private:
    void rebuild();
    void show(UserList users);
    bool mayBeInvited(const std::shared_ptr<KPLXUser>& user);
    void onRowToggled(const std::shared_ptr<KPLXUser>& user, bool selected);
    void selectAll();
    void send();
    void enableOk();
    void refillTexts();

    std::shared_ptr<display::MovieClip> _clip;
    std::unique_ptr<ui::GestureCarousel> _carousel;
    std::shared_ptr<SocialFriendSelectItemFactory> _factory;
    std::unique_ptr<SocialFilterController> _filters;
    UserList _selection;
    UserList _shown;
};

} // namespace mirel::game
