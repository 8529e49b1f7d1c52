/*
 * Records the counts reported for one quest's steps and derives from them how far the quest has
 * come. The quest's content gives the targets, while the client state and the deadline are read
 * from the player at each call and not kept here. The offer and the completion popup both need the
 * HUD, and are put off until it is ready. Rewards can be held back from display and credited later
 * in one go.
 */
#include "model/player/PlayerQuestProgress.h"

#include "foundation/Clock.h"
#include "model/Model.h"
#include "model/Upward.h"
#include "model/content/Location.h"
#include "model/player/PlayerQuests.h"

#include <cmath>

namespace mirel::game {

namespace {

bool hudIsUp() {
    return Upward::hasHud();
}

} // namespace

void PlayerQuestProgress::setQuest(std::string_view questUid) {
    _quest = &model::Model::instance().questCodec().getQuest(questUid);
    // Written into the object that the codec returned, not into a copy. Client data, prompts and
    // popups are all looked up by this uid.
    _quest->uid = std::string(questUid);
}

std::string PlayerQuestProgress::locationUID() const {
    return _quest->location ? _quest->location->uid : std::string();
}

void PlayerQuestProgress::update(std::uint32_t stepNumber, std::uint32_t count) {
    // Step numbers also arrive in text from outside, and must not make the list grow without bounds.
    constexpr std::size_t MOST_STEPS = 1000;
    const auto& steps = _quest->steps;
    if (count == 0 || stepNumber == 0 || stepNumber > std::max(steps.size(), MOST_STEPS))
        return;

    const std::size_t index = stepNumber - 1;
    // Never shrinks: a first report for step 3 makes three entries, of which the first two stay
    // unknown.
    prog.resize(std::max(prog.size(), index + 1));
    const bool reachesTarget = index < steps.size() && count >= steps[index]->count;
    // The count replaces the earlier one and is not added to it. With a target of 5, a report of 7
    // is stored as 5, so that a quest with all steps done comes to exactly 1 in `isFinished`.
    prog[index] = reachesTarget ? steps[index]->count : count;
}

double PlayerQuestProgress::getProgressPercentage() const {
    double counts = 0;
    double targets = 0;
    for (std::size_t index = 0; index < _quest->steps.size(); ++index) {
        counts += countAt(index);
        targets += _quest->steps[index]->count;
    }
    // Steps weigh by their targets: with targets of 1 and 9, completing the first gives 0.1. NaN
    // never equals 1, so a quest without targets does not finish by its percentage.
    return targets == 0 ? NOT_A_NUMBER : counts / targets;
}

int PlayerQuestProgress::getLastCompletedStepIndex() const {
    const std::size_t known = std::min(prog.size(), _quest->steps.size());
    std::size_t index = 0;
    // With targets 2, 3, 1 and counts 2, 1, 1 the walk stops at the second step and the result is
    // 0, although the third step is complete.
    while (index < known && prog[index] && *prog[index] >= _quest->steps[index]->count)
        ++index;
    return static_cast<int>(index) - 1;
}

void PlayerQuestProgress::setState(int state) {
    if (state == QuestType::STEPS_COMPLETED)
        _finishedAndUncollected = true;
}

int PlayerQuestProgress::clientState() const {
    return model::player().clientData().getIntData(_quest->uid);
}

std::optional<int> PlayerQuestProgress::endTime() const {
    const std::string scalar = _quest->endTimeScalar();
    if (scalar.empty())
        return std::nullopt;
    return toInt(model::player().getScalar(scalar));
}

bool PlayerQuestProgress::isTimedQuestSkippedOrDeclined() const {
    const std::optional<int> end = endTime();
    return end && *end <= 1;
}

int PlayerQuestProgress::timeRemaining() const {
    const int end = endTime().value_or(0);
    // Has to differ from 0, which `isTimedQuestExpired` takes as expired. An end of 100 gives 40
    // at second 60, and 0 from second 100 on.
    if (end <= 1)
        return -1;
    const int now = toInt(std::ceil(model::Model::instance().time() / 1000));
    return end > now ? end - now : 0;
}

void PlayerQuestProgress::handleAccept() {
    auto& underWay = model::player().quests().currentlyAcceptedQuests;
    if (underWay.contains(_quest->uid))
        return;
    // Nothing is marked yet, so two calls before the HUD is up both wait. Each then starts from
    // the top, and the second finds the uid in the set.
    if (!hudIsUp())
        return whenHudReady(&PlayerQuestProgress::handleAccept);

    underWay.insert(_quest->uid);
    Upward::showQuestPrompt(_quest->uid);
}

void PlayerQuestProgress::showComplete() {
    if (std::exchange(_completionShown, true))
        return;

    if (_quest->hasTag("@NO_COMPLETE")) {
        PlayerQuests& book = model::player().quests();
        book.questCompleted(_quest->uid);
        // Comes last, because it takes this very progress out of the book.
        book.removeQuest(_quest->uid);
    } else if (hudIsUp()) {
        scheduleCompletePopup();
    } else {
        whenHudReady(&PlayerQuestProgress::scheduleCompletePopup);
    }
}

void PlayerQuestProgress::scheduleCompletePopup() {
    const Millis delay(model::Model::instance().constantCodec().getQuestCompleteDelay());
    Clock::schedule({this, &PlayerQuestProgress::openCompletePopup}, delay);
}

void PlayerQuestProgress::openCompletePopup() {
    Upward::openQuestComplete(_quest->uid);
}

void PlayerQuestProgress::whenHudReady(void (PlayerQuestProgress::*step)()) {
    Upward::onceHudReady(makeListener(this, step));
}

void PlayerQuestProgress::holdReward(std::string_view rewardUid, std::uint32_t quantity) {
    _heldRewards[rewardUid] += quantity;
    model::player().debit(rewardUid, quantity);
    _finishedAndUncollected = true;
}

void PlayerQuestProgress::creditReward() {
    // The map is emptied first, so a second call, even one made during a credit, does not credit
    // the same reward again. Holds of 5 and 3 for one reward come back as a single credit of 8.
    for (const auto& [rewardUid, quantity] : std::exchange(_heldRewards, {}))
        model::player().credit(rewardUid, quantity);
    _finishedAndUncollected = false;
}

std::string PlayerQuestProgress::toString() const {
    Strings counts;
    for (const std::optional<double>& count : prog)
        counts.push_back(count ? toText(*count) : "");
    return "questType: " + _quest->toString() + "prog: " + join(counts, ",");
}

} // namespace mirel::game
