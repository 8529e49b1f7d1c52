/*
 * Leads a new player through labelled frames of one clip: Facebook, Game Center where the device
 * has it, and the choice of a name. The clip's current frame is the only record of progress;
 * nextStep reads it, and setState moves it and wires up the buttons of the new step. Skipping and
 * a login's answer both go through nextStep, which leaves the page after the last frame. Each
 * step's listeners and handle field are released before the frame changes.
 */
#include "game/module/social/pages/SocialWindowPageNewUserFlow.h"

#include "foundation/Utilities.h"
#include "game/module/social/SocialConnectionManager.h"
#include "hud/Shortcuts.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

namespace mirel::game {

using namespace display;

namespace {

/// The description of each step.
constexpr std::pair<std::string_view, const char*> DESCRIPTIONS[] = {
    {SocialWindowPageNewUserFlow::NUF_STATE_FACEBOOK, "socialUI_NUF_FB_DESC"},
    {SocialWindowPageNewUserFlow::NUF_STATE_GAMECENTER, "socialUI_NUF_GC_DESC"},
    {SocialWindowPageNewUserFlow::NUF_STATE_PLAYID, "socialUI_NUF_PID_DESC"},
};

// A state without an entry in the table leaves the text as it is.
void showDescription(MovieClip& clip, std::string_view state) {
    for (const auto& [step, stringId] : DESCRIPTIONS)
        if (step == state)
            clip.setChildHtml("desc_txt", hud::textOf(stringId));
}

/// The dots under the steps count the steps that this device goes through: without Game Center the name is
/// the second of two.
void showStepDots(MovieClip& clip, std::string_view state) {
    const bool gameCenter = SocialConnectionManager::instance().gameCenterEnabled();
    clip.setChildVisible("stepDot3", gameCenter);
    auto* lit = clip.find("stepDotLit");
    // On a device without Game Center the lit dot of the name step moves to the second dot's
    // place, since the third is hidden.
    auto* second = clip.find("stepDot2");
    if (!gameCenter && state == SocialWindowPageNewUserFlow::NUF_STATE_PLAYID && lit && second)
        lit->setX(second->x());
}

} // namespace

void SocialWindowPageNewUserFlow::init(const std::shared_ptr<MovieClip>& clip) {
    _clip = clip;
    if (!_clip)
        return;
    // The flow starts at whatever frame the clip stands on. The label is copied because setState
    // moves the clip.
    const std::string first = _clip->currentLabel();
    setState(first);
    // One skip button stays through every step, and keeps this listener.
    if (_clip)
        hud::onClick(*_clip, "skipBtn", this, &SocialWindowPageNewUserFlow::nextStep);
}

// Releases the old step, moves the clip, fills the texts and only then looks up the new step's
// buttons, which belong to the new frame.
void SocialWindowPageNewUserFlow::setState(const std::string& state) {
    if (!_clip)
        return;
    // Leaving a step lets go of its handle field while that is still there.
    releaseStep();
    _clip->gotoAndStop(std::string_view(state));
    Utilities::setDynamicText(*_clip, true);
    showStepDots(*_clip, state);
    auto& social = SocialConnectionManager::instance();

    if (state == NUF_STATE_FACEBOOK) {
        showDescription(*_clip, state);
        hud::onClick(*_clip, "fbLoginBtn", this, &SocialWindowPageNewUserFlow::onFacebookLogin);
    } else if (state == NUF_STATE_GAMECENTER) {
        // The clip already stands on this step, so nextStep counts on from here: if it is frame 2
        // of 3, frame 3 follows. The calls nest, but each goes one frame further, so they end.
        if (!social.gameCenterEnabled())
            return nextStep();
        showDescription(*_clip, state);
        hud::onClick(*_clip, "gcLoginBtn", this, &SocialWindowPageNewUserFlow::onGameCenterLogin);
    } else if (state == NUF_STATE_PLAYID) {
        showDescription(*_clip, state);
        if (auto* changeName = _clip->findClip("changeName_mc")) {
            auto* field = changeName->findText("playerHandleText");
            auto* button = changeName->find("changeName_btn");
            // nextStep is handed over as the callback of the name change, so this step needs no
            // listener of its own for going on.
            social.registerPIDChange(
                field ? std::static_pointer_cast<TextField>(field->shared_from_this()) : nullptr,
                changeName->findText("maxChar_txt"), button ? button->shared_from_this() : nullptr,
                {this, &SocialWindowPageNewUserFlow::nextStep});
        }
    }
}

// Needs a clip; setState and destroy check for one first. Buttons of other steps are simply not
// found, and the presence of changeName_mc shows that a handle field may be registered.
void SocialWindowPageNewUserFlow::releaseStep() {
    for (const char* button : {"fbLoginBtn", "gcLoginBtn"})
        if (auto* clip = _clip->find(button))
            clip->removeEventListeners(this);
    if (_clip->find("changeName_mc"))
        SocialConnectionManager::instance().unRegisterPIDChange();
}

void SocialWindowPageNewUserFlow::onFacebookLogin() {
    // Skipping is off while the login runs; otherwise a skip and the answer would each call
    // nextStep and pass over a step.
    setButtonEnabled(_clip->find("skipBtn"), false);
    // The callback takes no status: the flow goes on to the next step whether the login succeeded
    // or not.
    SocialConnectionManager::instance().facebookLogin({this, [this] {
                                                           if (!_clip)
                                                               return;
                                                           setButtonEnabled(_clip->find("fbLoginBtn"), false);
                                                           setButtonEnabled(_clip->find("skipBtn"), true);
                                                           nextStep();
                                                       }});
}

// Both buttons are off until the answer, so neither a second login nor a skip can start meanwhile.
// As with Facebook, the flow then goes on whatever the outcome.
void SocialWindowPageNewUserFlow::onGameCenterLogin() {
    setButtonEnabled(_clip->find("gcLoginBtn"), false);
    setButtonEnabled(_clip->find("skipBtn"), false);
    SocialConnectionManager::instance().gameCenterLogin({this, [this] {
                                                             if (!_clip)
                                                                 return;
                                                             setButtonEnabled(_clip->find("skipBtn"), true);
                                                             nextStep();
                                                         }});
}

void SocialWindowPageNewUserFlow::nextStep() {
    if (!_clip)
        return;
    // Frames count from 1. With three frames, frame 2 leads to 3, while from frame 3 the next
    // would be 4, past the end, so the page is left instead.
    const int next = _clip->currentFrame() + 1;
    if (next > _clip->totalFrames())
        return switchState({});
    setState(labelOfFrame(*_clip, next));
}

// The step is released while the clip is still there. Once _clip is null, a login answer that
// comes late returns without touching anything.
void SocialWindowPageNewUserFlow::destroy() {
    if (_clip) {
        releaseStep();
        // The skip button outlives the steps: a new showing starts usable.
        setButtonEnabled(_clip->find("skipBtn"), true);
        if (auto* skip = _clip->find("skipBtn"))
            skip->removeEventListeners(this);
    }
    _clip = nullptr;
    BaseSocialWindowPage::destroy();
}

} // namespace mirel::game
