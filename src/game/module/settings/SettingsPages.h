#pragma once

#include "foundation/Mutator.h"

#include <string_view>

namespace mirel::display {
class MovieClip;
}

namespace mirel::game {

/// What fills and wires one frame of the settings window. The skin outlives it.
class IActiveSettingsPage : public Tracked {
public:
    explicit IActiveSettingsPage(display::MovieClip& skin) : _skin(skin) {}

    virtual std::string_view tabUID() const = 0;
    /// The skin shows the page's frame.
    virtual void init() = 0;
    /// Drops every listener and timer of the page.
    virtual void exit() { expire(); }

protected:
    display::MovieClip& _skin;
};

/// The switches for music, sound effects and notifications, and the language.
class SettingsPage : public IActiveSettingsPage {
public:
    using IActiveSettingsPage::IActiveSettingsPage;

    std::string_view tabUID() const override { return "SETTINGS_TAB"; }
    void init() override;

private:
    void dropNotificationsRow();
    void showLanguage();
};

/// The version, the player's id and the legal links.
class AboutPage : public IActiveSettingsPage {
public:
    using IActiveSettingsPage::IActiveSettingsPage;

    std::string_view tabUID() const override { return "SETTINGS_ABOUT_TAB"; }
    void init() override;

private:
    void showLink(std::string_view path, const std::string& address, const std::string& html,
                  std::string_view separator = {});
};

/// Opens the referral store, and goes straight back to the list of tabs.
class MoreGamesPage : public IActiveSettingsPage {
public:
    MoreGamesPage(display::MovieClip& skin, Callback<> returnHome)
        : IActiveSettingsPage(skin), _returnHome(std::move(returnHome)) {}

    std::string_view tabUID() const override { return "SETTINGS_MORE_GAMES_TAB"; }
    void init() override;

private:
    void onConnectionTested(bool connected);

    Callback<> _returnHome;
};

/// Scrolls the credits after a pause.
class CreditsPage : public IActiveSettingsPage {
public:
    using IActiveSettingsPage::IActiveSettingsPage;

    std::string_view tabUID() const override { return "SETTINGS_CREDITS_TAB"; }
    void init() override;
    void exit() override;

private:
    void startScrolling();
    void scrollTo(double top);

    Mutator _scroll;
};

/// Tells the player that the device has no browser.
void showBrowserError();

} // namespace mirel::game
