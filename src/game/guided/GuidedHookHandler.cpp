/*
 * Each tag's record is in one state at a time: empty, a waiting quest, an unheard firing, or a
 * skip of the next firing.
 */
#include "game/guided/GuidedHookHandler.h"

#include "model/Model.h"
#include "model/player/PlayerQuests.h"

namespace mirel::guided {

void GuidedHookHandler::handleHook(std::string_view tag) {
    Hook& hook = _hookLookup[tag];
    // Clearing the record here limits the skip to one firing.
    if (hook.ignoresNext)
        hook = {};
    else if (hook.waiting)
        model::Model::instance().playerData().quests().handleQuestHook(*hook.waiting);
    else
        hook.firedUnheard = true;
}

void GuidedHookHandler::registerForHook(std::string_view tag, const game::QuestType& quest) {
    const Hook earlier = std::exchange(_hookLookup[tag], {.waiting = &quest});
    // The quest is already stored, so this replayed firing finds it waiting.
    if (earlier.firedUnheard)
        handleHook(tag);
}

void GuidedHookHandler::registerReset(std::string_view tag) {
    _hookLookup[tag] = {.ignoresNext = true};
}

} // namespace mirel::guided
