/*
 * Drives a strip of up to three filter checkboxes, for Facebook, Game Center and the community,
 * whose state is kept in the frame label each clip shows. update sets the frames from the login
 * state; after that a click either starts a login or flips the filter. Each change of a filter
 * ends in reportChange, which calls the owner back, and isOn reads a checkbox's state from its
 * label.
 */
#include "game/module/social/util/SocialFilterController.h"

#include "foundation/Utilities.h"
#include "game/module/social/SocialConnectionManager.h"
#include "game/module/social/pages/BaseSocialWindowPage.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/MovieClip.h"

namespace mirel::game {

using display::MovieClip;

// Checkboxes are given out by position: with Game Center the community filter is checkbox3,
// without it the community moves up to checkbox2 and checkbox3 is hidden. A missing clip is
// skipped, so the other methods test each pointer before use.
SocialFilterController::SocialFilterController(MovieClip& strip, Callback<> onFilterChange)
    : _strip(strip), _onFilterChange(std::move(onFilterChange)) {
    const bool gameCenter = SocialConnectionManager::instance().gameCenterEnabled();
    _facebook = strip.findClip("checkbox1");
    if (gameCenter) {
        _gameCenter = strip.findClip("checkbox2");
        _community = strip.findClip("checkbox3");
    } else {
        _community = strip.findClip("checkbox2");
        strip.setChildVisible("checkbox3", false);
    }
    const std::pair<MovieClip*, const char*> roles[] = {
        {_facebook, FACEBOOK_LABEL}, {_gameCenter, GAMECENTER_LABEL}, {_community, COMMUNITY_LABEL}};
    for (const auto& [checkbox, iconLabel] : roles) {
        if (!checkbox)
            continue;
        checkbox->addEventListener(display::MouseEvent::CLICK, this, [this, checkbox] { onClick(checkbox); });
        if (auto* icon = checkbox->findClip("icon_mc"))
            icon->gotoAndStop(std::string_view(iconLabel));
    }
}

// Both the off frame and the login frame count as not on, and so does a missing checkbox.
bool SocialFilterController::isOn(const MovieClip* checkbox) {
    return checkbox && checkbox->currentLabel() == CHECKMARK_ON_LABEL;
}

// Starts the filters afresh: a service that is logged in goes on, even if the player had switched
// it off, and one that is not shows its login frame. The owner is called once at the end, not for
// each checkbox.
void SocialFilterController::update() {
    auto& social = SocialConnectionManager::instance();
    if (_facebook) {
        if (social.isLoggedIntoFacebook()) {
            _facebook->gotoAndStop(std::string_view(CHECKMARK_ON_LABEL));
        } else {
            _facebook->gotoAndStop(std::string_view(CHECKMARK_LOGIN_LABEL));
            // The login frame carries the prompts of both services, so each checkbox hides the
            // other's after moving to it.
            _facebook->setChildVisible("gcLogin_mc", false);
        }
    }
    if (_gameCenter) {
        if (social.isLoggedIntoGameCenter()) {
            _gameCenter->gotoAndStop(std::string_view(CHECKMARK_ON_LABEL));
        } else {
            _gameCenter->gotoAndStop(std::string_view(CHECKMARK_LOGIN_LABEL));
            _gameCenter->setChildVisible("fbLogin_mc", false);
        }
    }
    if (_community)
        _community->gotoAndStop(std::string_view(CHECKMARK_ON_LABEL));
    reportChange();
}

// The click listeners capture this, so they are taken off the clips, which belong to the strip and
// may outlive the controller.
void SocialFilterController::destroy() {
    for (auto* checkbox : {_facebook, _gameCenter, _community})
        if (checkbox)
            checkbox->removeEventListeners(this);
    _onFilterChange = {};
    expire();
}

void SocialFilterController::onClick(MovieClip* checkbox) {
    auto& social = SocialConnectionManager::instance();
    const bool facebook = social.isLoggedIntoFacebook();
    const bool gameCenter = social.isLoggedIntoGameCenter();
    // While logged out a click asks for a login instead of flipping the filter, and the frame
    // changes only when the answer comes.
    if (checkbox == _facebook && !facebook) {
        return social.facebookLogin({this, [this](const kplx::KPLXStatus& status) {
                                         onLoggedIn(_facebook, FACEBOOK_LABEL, status);
                                     }});
    }
    if (checkbox == _gameCenter && !gameCenter) {
        // Disabled until the answer, so further clicks do not start more logins; onLoggedIn
        // enables it again, on failure too.
        BaseSocialWindowPage::setButtonEnabled(_gameCenter, false);
        return social.gameCenterLogin({this, [this](const kplx::KPLXStatus& status) {
                                           onLoggedIn(_gameCenter, GAMECENTER_LABEL, status);
                                       }});
    }
    // Only the off frame turns on; anything else turns off. This changes the filter alone and logs
    // nobody out.
    const bool wasOff = checkbox->currentLabel() == CHECKMARK_OFF_LABEL;
    checkbox->gotoAndStop(std::string_view(wasOff ? CHECKMARK_ON_LABEL : CHECKMARK_OFF_LABEL));
    reportChange();
}

// On failure the login frame stays, so the player can try again, and the owner is not called.
void SocialFilterController::onLoggedIn(MovieClip* checkbox, const char* iconLabel,
                                        const kplx::KPLXStatus& status) {
    if (!checkbox)
        return;
    if (status.isSuccess()) {
        checkbox->gotoAndStop(std::string_view(CHECKMARK_ON_LABEL));
        // The icon is set again after the checkbox has moved to another frame, as the constructor
        // set it on the earlier one.
        if (auto* icon = checkbox->findClip("icon_mc"))
            icon->gotoAndStop(std::string_view(iconLabel));
        reportChange();
    }
    BaseSocialWindowPage::setButtonEnabled(checkbox, true);
}

// The strip's texts are renewed first, since the checkboxes may have just changed frame, and then
// the owner is told.
void SocialFilterController::reportChange() {
    Utilities::setDynamicText(_strip, true);
    _onFilterChange();
}

} // namespace mirel::game
