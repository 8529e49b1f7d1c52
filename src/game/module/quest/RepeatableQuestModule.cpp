/*
 * Checks the pools of repeatable quests at intervals and issues a start command for each one that
 * is due. setup registers the codec with the model and starts the timer, which makes the first
 * check at once; each check resets the timer at its end. questCompleted fills the lists by pool
 * that the checks read.
 */
#include "game/module/quest/RepeatableQuestModule.h"

#include "core/CommandCallManager.h"
#include "foundation/Log.h"
#include "model/Model.h"

namespace mirel::game {

namespace {

// The pool's scalar holds the time of the last collection in milliseconds; values up to
// REPEATABLE_ACTIVE are no such time and are not due. With a repeatTimer of 60, the pool is due
// from 60000 ms after the collection.
bool isDue(const RepeatableQuestType& pool) {
    auto& model = model::Model::instance();
    const double lastCollected = model.playerData().getScalar(pool.uid);
    return lastCollected > RepeatableQuestModule::REPEATABLE_ACTIVE &&
           model.time() - lastCollected >= pool.repeatTimer * 1000;
}

} // namespace

void RepeatableQuestModule::setup() {
    model::Model::instance().setCastingRule("RepeatableQuests", _repeatableCodec);
    startCheckTimer();
}

RepeatableQuestType* RepeatableQuestModule::getRepeatablebyQuest(std::string_view questUid) const {
    return _repeatableCodec.getRepeatablebyQuest(questUid);
}

void RepeatableQuestModule::questCompleted(std::string_view questUid) {
    if (const RepeatableQuestType* pool = getRepeatablebyQuest(questUid))
        _collected[pool->uid].emplace_back(questUid);
}

void RepeatableQuestModule::startCheckTimer() {
    if (_checkTimer)
        return Log::warn("RepeatableQuestModule.startCheckTimer(): The timer has already been started!");
    _checkTimer =
        std::make_unique<Quiesce>(this, &RepeatableQuestModule::_checkRepeatableQuestTimers, CHECK_TIME);
    _checkRepeatableQuestTimers();
}

void RepeatableQuestModule::stopCheckTimer() {
    if (!_checkTimer)
        return Log::warn("RepeatableQuestModule.stopCheckTimer(): The timer was never started!");
    _checkTimer = nullptr;
}

void RepeatableQuestModule::_checkRepeatableQuestTimers() {
    if (!_checkTimer)
        return Log::warn("RepeatableQuestModule._checkRepeatableQuestTimers(): Start the timer first with "
                         "startCheckTimer!");

    for (const RepeatableQuestType* pool : _repeatableCodec.getRepeatableList()) {
        const Strings& collected = _collected[pool->uid];
        // A pool of 3 quests with 3 collected has nothing left to start during this run.
        if (!isDue(*pool) || collected.size() >= pool->quests.size())
            continue;
        shell::playerCommand("player.repeatableQuest.start")
            ->param("repeatableID", pool->uid)
            .param("completedRepeatables", join(collected, ","))
            .call();
    }
    _checkTimer->reset();
}

} // namespace mirel::game
