/*
 * Builds its own notice from an interaction and one of its lines, then lets the general notice
 * popup show it. Closing reports back to the codec, which holds back further bubbles until then.
 */
#include "game/module/throwaway/ThrowawayInteractionPopup.h"

#include "game/module/throwaway/ThrowawayInteractionsModule.h"
#include "hud/Shortcuts.h"
#include "model/content/AvatarType.h"
#include "platform/display/MovieClip.h"

namespace mirel::game {

namespace {

constexpr const char* ART_ID = "Hint_mc";
/// In seconds.
constexpr double CLOSE_TIMER = 5;

} // namespace

ThrowawayInteractionPopup::ThrowawayInteractionPopup(const ThrowawayInteractionType& interaction,
                                                     const model::StringValue& line)
    : NoticePopup(nullptr), _interaction(interaction) {
    // The base class is built before this member exists, so it gets null first and `_notice` is
    // set once the notice is filled in.
    _ownNotice.artClass = ART_ID;
    _ownNotice.closeTimer = CLOSE_TIMER;
    _ownNotice.tags = {"@ALLOW_INPUT", "@POS_BOTTOM", "@SCALE_OVERRIDE", "@RESIZE_WIDTH"};
    _ownNotice.title = interaction.avatar->label;
    // Only the address is kept, so the line must outlive the popup.
    _ownNotice.desc = &line;
    _notice = &_ownNotice;
}

void ThrowawayInteractionPopup::_populate() {
    // The base must fill the sprite before parts can be taken out of it.
    NoticePopup::_populate();
    // The skin is the tutorial's hint, which also shows how far a step has come.
    for (const char* name : {"progress_bg", "bar_mc", "verb_txt", "ok_btn"})
        _sprite->removeChild(_sprite->find(name));
    _sprite->setChildVisible("title_txt", _ownNotice.title != model::NO_VALUE);
    if (!_interaction.icon.empty()) {
        auto* image = _sprite->findClip("image_mc");
        hud::loadIntoHolder(model::iconUri(_interaction.icon), image ? image : _sprite->findClip("icon_mc"));
    }
}

void ThrowawayInteractionPopup::doClose() {
    // Without this report the codec would still count a bubble as open and turn down every later
    // click.
    ThrowawayInteractionsModule::instance().throwawayInteractionsCodec().interactionViewed(_interaction.uid);
    NoticePopup::doClose();
}

} // namespace mirel::game
