/*
 * Keeps one progress object per quest uid in a map, and beside it the lists for wrong-tap hints,
 * guided quests and the visible quest list, which share those objects. `checkQuestState` drives
 * the flow: by the client state it either completes a quest or starts a new one, which may first
 * wait for the HUD or for a hook before it is offered or acknowledged. State changes then go
 * through `updateQuestState`, which also takes a completed quest off the lists. The map entry
 * itself stays until `removeQuest`.
 */
#include "model/player/PlayerQuests.h"

#include "foundation/ICommandCall.h"
#include "foundation/Log.h"
#include "foundation/Upward.h"
#include "model/Model.h"
#include "model/Upward.h"
#include "model/condition/ConditionManager.h"
#include "model/content/RepeatableQuestType.h"
#include "model/player/WorldModel.h"

#include <fmt/format.h>

namespace mirel::game {

namespace {

int clientStateOf(std::string_view uid) {
    return model::player().clientData().getIntData(uid);
}

void track(std::string_view uid, std::string_view milestone) {
    Upward::logGameAction("quest", fmt::format("{}{}", uid, milestone), "");
}

void sendQuestCommand(const char* action, std::string_view uid) {
    shell::playerCommand(action)->param("questId", uid).batch();
}

// The rest of the tag names the hook: "@RESET_DOOR" resets "@DOOR".
void resetHooksOf(const QuestType& quest) {
    constexpr std::string_view RESET = "@RESET_";
    for (const std::string& tag : quest.tags)
        if (contains(tag, RESET))
            Upward::resetGuidedHook("@" + slice(tag, RESET.size()));
}

bool isRepeatable(std::string_view questUid) {
    const auto* pools =
        dynamic_cast<RepeatableQuestCodec*>(model::Model::instance().getCastingRule("RepeatableQuests"));
    // The cast gives null when the rule is absent or of another type, and then no quest counts as
    // repeatable.
    return pools && pools->getRepeatablebyQuest(questUid);
}

} // namespace

PlayerQuests::PlayerQuests() : _changeTimer(this, &PlayerQuests::announceChange, 200ms) {}

QuestProgressPtr PlayerQuests::getPlayerQuestProgress(std::string_view uid) {
    if (const QuestProgressPtr* known = _progress.find(uid))
        return *known;
    // Enters the map before the lists, since `addToLists` may send MODIFY_LIST: a listener that
    // asks for this quest finds it instead of making a second one.
    QuestProgressPtr progress = _progress.set(uid, create<PlayerQuestProgress>(uid));
    addToLists(progress);
    return progress;
}

QuestProgressPtr PlayerQuests::findGuidedQuest() const {
    return _guidedQuests.empty() ? nullptr : _guidedQuests.front();
}

QuestProgressPtr PlayerQuests::getBadClickQuest() const {
    return _badClickQuests.empty() ? nullptr : _badClickQuests.front();
}

bool PlayerQuests::isActiveQuestGuided(std::string_view uid) const {
    const QuestProgressPtr* progress = _progress.find(uid);
    return progress && (*progress)->getType().hasTag("@GUIDED") &&
           model::player().getScalar(uid) < QuestType::COMPLETE;
}

QuestType* PlayerQuests::getQuestByScene(std::string_view sceneUid) const {
    const std::string mastery = fmt::format("{}_mastery", sceneUid);
    for (const auto& [uid, progress] : _progress) {
        const auto& steps = progress->getType().steps;
        for (std::size_t index = 0; index < steps.size(); ++index) {
            const QuestStep& step = *steps[index];
            // A step that was never reported is open even when its target is 0, where the count
            // alone, 0 < 0, would call it done.
            const bool isKnown = index < progress->prog.size() && progress->prog[index];
            if ((step.key == sceneUid || step.key == mastery) &&
                (!isKnown || progress->countAt(index) < step.count))
                return &progress->getType();
        }
    }
    return nullptr;
}

void PlayerQuests::setActiveQuests(QuestProgressList quests) {
    _activeQuests = std::move(quests);
    forceChange();
}

void PlayerQuests::update(std::string_view uid, std::uint32_t stepNumber, std::uint32_t count) {
    Log::info(fmt::format("PlayerQuests.update:{},{},{}", uid, stepNumber, count));
    getPlayerQuestProgress(uid)->update(stepNumber, count);
    forceChange();
}

void PlayerQuests::complete(std::string_view uid) {
    // This copy of the pointer keeps the progress alive through `showComplete`, which removes a
    // "@NO_COMPLETE" quest from the book.
    const QuestProgressPtr progress = getPlayerQuestProgress(uid);
    progress->setState(QuestType::STEPS_COMPLETED);
    progress->showComplete();
}

void PlayerQuests::removeQuest(std::string_view uid) {
    // Has to come before the erase, because the lists are cleaned by the pointer that is found in
    // the map.
    removeFromLists(uid);
    if (const QuestProgressPtr* progress = _progress.find(uid)) {
        releaseAtFrameEnd(*progress);
        _progress.erase(uid);
    }
    forceChange();
}

void PlayerQuests::resetQuests() {
    _progress.clear();
    _badClickQuests.clear();
    _guidedQuests.clear();
    // The list is emptied before the event goes out, so listeners already see it empty. A list
    // that was empty sends nothing.
    if (!std::exchange(_listQuests, {}).empty())
        dispatchEvent(MODIFY_LIST);
}

void PlayerQuests::forceChange() {
    _changeTimer.reset();
}

void PlayerQuests::announceChange() {
    dispatchEvent(Event::CHANGE);
}

void PlayerQuests::addToLists(const QuestProgressPtr& progress) {
    const QuestType& quest = progress->getType();
    const double scalar = model::player().getScalar(quest.uid);
    if (scalar >= QuestType::COMPLETE)
        return;
    // A skipped or declined quest stays in the map but off the lists, unless its steps are already
    // complete.
    if (progress->isTimedQuestSkippedOrDeclined() && scalar < QuestType::STEPS_COMPLETED)
        return;

    if (!quest.badClickHint.empty())
        _badClickQuests.push_back(progress);
    if (quest.hasTag("@GUIDED"))
        _guidedQuests.push_back(progress);
    if (quest.hasTag("@LIST")) {
        _listQuests.push_back(progress);
        dispatchEvent(MODIFY_LIST);
    }
}

void PlayerQuests::removeFromLists(std::string_view uid) {
    const QuestProgressPtr* progress = _progress.find(uid);
    if (!progress)
        return;
    // The pointer compared is the map's, not an element of the list, so it stays valid while the
    // list closes its gaps.
    std::erase(_badClickQuests, *progress);
    std::erase(_guidedQuests, *progress);
    if (std::erase(_listQuests, *progress) > 0)
        dispatchEvent(MODIFY_LIST);
}

void PlayerQuests::checkQuestState(std::string_view uid) {
    auto& model = model::Model::instance();
    // Tested before the lookup further down, which would enter the quest in the book.
    if (!model.ready() || !model.questCodec().contains(uid) || uid == QuestCodec::DAILY_BONUS_QUEST)
        return;
    // It only holds the start conditions of other quests, and has no completion to show.
    if (uid == model::ConditionManager::GATED_MASTER)
        return;
    if (model.worldModel().isVisiting() && !model.questCodec().isItemTagged(uid, "@QUEST_NEIGHBOR"))
        return;

    QuestType& quest = getPlayerQuestProgress(uid)->getType();
    const int state = clientStateOf(uid);
    // Applied at each check, whatever the quest's state. With both tags, "@HIDE_MENU" wins.
    if (quest.hasTag("@HIDE_MENU"))
        Upward::showContextMenu(false);
    else if (quest.hasTag("@SHOW_MENU"))
        Upward::showContextMenu(true);

    if (state == QuestType::NEW_)
        startNewQuest(quest);
    else if (state == QuestType::STEPS_COMPLETED)
        complete(uid);
}

void PlayerQuests::startNewQuest(QuestType& quest) {
    resetHooksOf(quest);
    // A timed quest's clock runs from its grant: waiting in the list for a tap, it could run out unseen.
    const bool isRunningOut = getPlayerQuestProgress(quest.uid)->timeRemaining() > 0;
    // An untimed quest has -1 seconds left and an expired one 0, so neither counts as running out.
    if (!quest.hasTag("@AUTO_START") && !isRunningOut)
        return;
    if (!Upward::hasHud()) {
        // Only the uid is kept. The whole check runs again once the HUD is ready, so a quest that
        // is no longer new by then is not offered.
        _unresolved.push_back(quest.uid);
        Upward::onceHudReady(makeListener(this, &PlayerQuests::onHudReady));
        return;
    }

    Upward::stopGuidedStep();
    // A "@WAIT" quest is not offered here; it goes on in `handleQuestHook`.
    if (!quest.hasTag("@WAIT"))
        offerOrAcknowledge(quest);
    else
        Upward::waitForGuidedHook(quest);
}

void PlayerQuests::onHudReady() {
    // Taken over whole, since `checkQuestState` can append to the list during the walk. When
    // several quests waited, the first listener handles them all and the others find the list
    // empty.
    const Strings waiting = std::exchange(_unresolved, {});
    // The latest goes first: A, B, C are checked as C, B, A.
    for (auto uid = waiting.rbegin(); uid != waiting.rend(); ++uid)
        checkQuestState(*uid);
}

void PlayerQuests::handleQuestHook(const QuestType& quest) {
    // The state is read again, because the quest may have been acknowledged while it waited for
    // the hook.
    if (clientStateOf(quest.uid) == QuestType::NEW_)
        offerOrAcknowledge(quest);
}

void PlayerQuests::offerOrAcknowledge(const QuestType& quest) {
    if (quest.hasTag("@NO_PROMPT"))
        questAcknowledged(quest.uid);
    else
        getPlayerQuestProgress(quest.uid)->handleAccept();
}

void PlayerQuests::updateQuestState(std::string_view uid, int newState) {
    // Looks at the stored state, so it must run before that is overwritten below. A step from NEW_
    // straight to COMPLETE counts as acknowledged too.
    if (newState != QuestType::NEW_ && clientStateOf(uid) == QuestType::NEW_)
        onFirstAcknowledged(uid);

    // Forgetting the state lets a repeatable quest begin as new the next time.
    if (newState == QuestType::COMPLETE && isRepeatable(uid))
        model::player().clientData().deleteData(uid);
    else
        model::player().clientData().setIntData(uid, newState);

    if (newState == QuestType::COMPLETE)
        removeFromLists(uid);
}

void PlayerQuests::onFirstAcknowledged(std::string_view uid) {
    track(uid, "_questAcknowledged");
    if (!model::Model::instance().questCodec().getQuest(uid).questAcknowledgeReward.empty())
        sendQuestCommand("player.quest.acknowledgeReward", uid);
}

void PlayerQuests::questAcknowledged(std::string_view uid) {
    const int state = clientStateOf(uid);
    // Keeps a quest in a later state, such as COMPLETE, from falling back to INPOGROGRESS_REGULAR.
    if (state != QuestType::NEW_ && state != QuestType::UPDATED)
        return;
    updateQuestState(uid, QuestType::INPOGROGRESS_REGULAR);
    forceChange();
}

void PlayerQuests::questCompleted(std::string_view uid) {
    Log::info(fmt::format("PlayerQuests::questCompleted::uid: {}", uid));
    sendQuestCommand("player.quest.collect", uid);
    updateQuestState(uid, QuestType::COMPLETE);
    Upward::repeatableQuestCollected(uid);
    // Set without waiting for an answer to the collect command, so that `isActiveQuestGuided` and
    // `addToLists` treat the quest as done from here on.
    model::player().setScalar(uid, QuestType::COMPLETE);
    track(uid, "_questComplete");
}

} // namespace mirel::game
