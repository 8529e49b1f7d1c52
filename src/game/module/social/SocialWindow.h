#pragma once

#include "game/module/social/pages/BaseSocialWindowPage.h"
#include "game/module/tabs/Tabs.h"
#include "system/ui/IWindow.h"

#include <memory>
#include <vector>

namespace mirel::game {

/// The SOCIAL window: a home screen with a strip of the tabs tagged "@SOCIAL", and six pages, each shown in
/// its own frame of the skin in place of the strip, with a back button. The first opening without a page to
/// show goes to the connect page; later ones begin at home.
class SocialWindow : public Tracked, public ui::IWindow {
public:
    static constexpr const char* STATE_NEWUSERFLOW = "SOCIAL_CONNECT";
    static constexpr const char* STATE_FRIENDS = "SOCIAL_FRIENDS";
    static constexpr const char* STATE_FRIENDS_INVITE = "SOCIAL_INVITE";
    static constexpr const char* STATE_MESSAGES = "SOCIAL_MESSAGES";
    static constexpr const char* STATE_GIFT = "SOCIAL_GIFT";
    static constexpr const char* STATE_NETWORKS = "SOCIAL_NETWORKS";
    /// The client data that tells a first visit: 0 or absent until the window has opened once.
    static constexpr const char* FIRST_VISIT_KEY = "social_NUF";

    /// `gotoString` is a page switch text.
    explicit SocialWindow(std::string gotoString = {}) : _gotoString(std::move(gotoString)) {}

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

    bool isFirstVisit() const { return _firstVisit; }
    /// The page whose frame shows; null at home.
    BaseSocialWindowPage* shownPage() const { return _shown ? _activePage : nullptr; }

private:
    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void createPages();
    void onTab(const TabItem& tab);
    /// A page switch text; empty goes home.
    void changePage(const std::string& text);
    void openPage(const std::string& label, const std::optional<std::string>& extra);
    void back();
    void showHome(bool home);

    std::string _gotoString;
    std::shared_ptr<display::MovieClip> _skin;
    IconTabFactory _tabFactory;
    std::unique_ptr<Tabs> _tabs;
    bool _firstVisit = false;
    /// Stays the active page after Back, until another replaces it.
    BaseSocialWindowPage* _activePage = nullptr;
    bool _shown = false;
    std::vector<std::unique_ptr<BaseSocialWindowPage>> _pages;
};

} // namespace mirel::game
