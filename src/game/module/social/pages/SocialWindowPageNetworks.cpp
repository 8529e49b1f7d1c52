/*
 * Shows a login button for each network and the field for the player's handle, and keeps each
 * button's frame in step with the login state. A click starts a login or logout at
 * SocialConnectionManager, and the answer comes back through onAnswer, which flips the button's
 * label on success. setupUI must choose the platform's frame before it looks up the buttons, and
 * destroy has to undo the listeners and the handle registration that setupUI made.
 */
#include "game/module/social/pages/SocialWindowPageNetworks.h"

#include "foundation/Properties.h"
#include "foundation/Utilities.h"
#include "game/module/social/SocialConnectionManager.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

namespace mirel::game {

using namespace display;

namespace {

// These names find the clips and also tell onAnswer which button an answer belongs to.
constexpr const char* FACEBOOK_BUTTON = "facebook_login_btn";
constexpr const char* GAMECENTER_BUTTON = "gamecenter_login_btn";

} // namespace

void SocialWindowPageNetworks::init(const std::shared_ptr<MovieClip>& clip) {
    _clip = clip;
    if (_clip)
        setupUI();
}

void SocialWindowPageNetworks::setupUI() {
    // The frame comes first, since it decides which clips the lookups below can find. On any other
    // platform the clip stays on its current frame.
    const auto& properties = shell::Properties::instance();
    if (properties.oniOS())
        _clip->gotoAndStop(std::string_view("IOS"));
    else if (properties.onAndroid())
        _clip->gotoAndStop(std::string_view("ANDROID"));

    auto& social = SocialConnectionManager::instance();
    if (auto* facebook = _clip->findClip(FACEBOOK_BUTTON)) {
        facebook->addEventListener(MouseEvent::CLICK, this, &SocialWindowPageNetworks::onFacebookClick);
        // onAnswer works from the label that is showing, so a player who is already logged in must
        // start on the logout frame.
        if (social.isLoggedIntoFacebook())
            facebook->gotoAndStop(std::string_view(LOGOUT_LABEL));
    }
    if (auto* gameCenter = _clip->findClip(GAMECENTER_BUTTON)) {
        gameCenter->addEventListener(MouseEvent::CLICK, this, &SocialWindowPageNetworks::onGameCenterClick);
        if (social.isLoggedIntoGameCenter())
            gameCenter->gotoAndStop(std::string_view(LOGOUT_LABEL));
    }
    if (auto* changeName = _clip->findClip("changeName_mc")) {
        auto* field = changeName->findText("playerHandleText");
        auto* button = changeName->find("changeName_btn");
        // The field and the button are passed as shared pointers, the character counter as a plain
        // one. Parts that the clip lacks are passed as null.
        social.registerPIDChange(
            field ? std::static_pointer_cast<TextField>(field->shared_from_this()) : nullptr,
            changeName->findText("maxChar_txt"), button ? button->shared_from_this() : nullptr);
    }
    refillTexts();
}

// Runs again after clicks and answers, because a button that changes frame can show other text
// fields.
void SocialWindowPageNetworks::refillTexts() {
    if (!_clip)
        return;
    Utilities::setDynamicText(*_clip, true);
}

void SocialWindowPageNetworks::onFacebookClick() {
    auto& social = SocialConnectionManager::instance();
    const SocialStatusCallback answered{
        this, [this](const kplx::KPLXStatus& status) { onAnswer(FACEBOOK_BUTTON, status); }};
    if (!social.isLoggedIntoFacebook()) {
        social.facebookLogin(answered);
    } else {
        // Only the logout disables the button here; onAnswer enables it again.
        setButtonEnabled(_clip->find(FACEBOOK_BUTTON), false);
        social.facebookLogout(answered);
    }
    refillTexts();
}

// Game Center has a login but no logout here: when the player is logged in, a click only refills
// the texts.
void SocialWindowPageNetworks::onGameCenterClick() {
    auto& social = SocialConnectionManager::instance();
    if (!social.isLoggedIntoGameCenter()) {
        setButtonEnabled(_clip->find(GAMECENTER_BUTTON), false);
        social.gameCenterLogin(
            {this, [this](const kplx::KPLXStatus& status) { onAnswer(GAMECENTER_BUTTON, status); }});
    }
    refillTexts();
}

// On success the label flips, so "login" becomes "logout" and any other label becomes "login". On
// failure the frame stays, but the button is enabled again for another try.
void SocialWindowPageNetworks::onAnswer(const char* name, const kplx::KPLXStatus& status) {
    if (!_clip)
        return;
    auto* button = _clip->findClip(name);
    if (!button)
        return;
    if (status.isSuccess())
        button->gotoAndStop(
            std::string_view(button->currentLabel() == LOGIN_LABEL ? LOGOUT_LABEL : LOGIN_LABEL));
    setButtonEnabled(button, true);
    refillTexts();
}

void SocialWindowPageNetworks::destroy() {
    // Runs even without a clip, while the listeners can only be removed from a clip that is there.
    SocialConnectionManager::instance().unRegisterPIDChange();
    if (_clip)
        for (const char* name : {FACEBOOK_BUTTON, GAMECENTER_BUTTON})
            if (auto* button = _clip->find(name))
                button->removeEventListeners(this);
    _clip = nullptr;
    BaseSocialWindowPage::destroy();
}

} // namespace mirel::game
