/*
 * Loads a handful of quests with different tags and follows them through the quest book: counting
 * steps, changing state, starting, completing and paying out. A quest's state is kept in the
 * player's data, while the book holds progress objects and announces changes by events. What the
 * server is told is read from the recorded commands. Delays run on the test's clock, so runFor()
 * decides when something becomes due.
 */
#include "game/guided/GuidedHookHandler.h"
#include "game/module/quest/RepeatableQuestModule.h"
#include "hud/HUD.h"
#include "model/Model.h"
#include "model/player/PlayerQuests.h"
#include "shell/FrontController.h"
#include "support/GameTest.h"
#include "support/RecordedCommands.h"
#include "support/TestContent.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class QuestBook : public GameTest {
protected:
    QuestBook() {
        RepeatableQuestModule::instance().setup();
        // "story" needs 5 of one thing and 4 of another, 9 counts in all. The tags decide the
        // rest: whether a quest is listed, starts by itself, waits for a hook or shows no window.
        loadContent(R"({
            "Constant": [{"uid": "QUEST_COMPLETE_DELAY_SECONDS", "string": "2"}],
            "Condition": [{"uid": "five", "key": "WOOD", "count": 5}, {"uid": "four", "key": "attic_mastery", "count": 4}],
            "QuestLine": [{"uid": "race", "duration": 600}],
            "Quest": [
                {"uid": "story", "[tags]": "@LIST @GUIDED", "[steps@Condition]": "five four",
                 "badClickHint": "mill:hint", "[questAcknowledgeReward]": "1*AXE"},
                {"uid": "timed", "[tags]": "@LIST", "questLine@QuestLine": "race"},
                {"uid": "offered", "[tags]": "@AUTO_START"},
                {"uid": "quiet", "[tags]": "@AUTO_START @NO_PROMPT @NO_COMPLETE", "[questAcknowledgeReward]": "1*XP"},
                {"uid": "hooked", "[tags]": "@AUTO_START @NO_PROMPT @WAIT @SCALE_HOOK"},
                {"uid": "chore1"}, {"uid": "chore2"}],
            "RepeatableQuests": [{"uid": "chores", "[quests@Quest]": "chore1 chore2", "repeatTimer": 400}]})");
        model.setZeroTime(START_EPOCH / 1000);
        book.addEventListener(PlayerQuests::MODIFY_LIST, this, [this] { ++listChanges; });
    }

    // Setting the state only records it; the check afterwards acts on it. Tests that want the
    // record without its consequences call updateQuestState() alone.
    void enter(std::string_view uid, int state) {
        book.updateQuestState(uid, state);
        book.checkQuestState(uid);
    }

    int stateOf(std::string_view uid) { return player.clientData().getIntData(uid); }

    // Quests that start by themselves wait for this event, so a test decides when the HUD counts
    // as ready.
    void showHud() {
        hud::HUD::instance();
        hud::HUD::eventDispatcher().dispatchEvent(hud::HUD::EVENT_HUD_READY);
    }

    RecordedCommands commands;
    model::Model& model = model::Model::instance();
    model::PlayerData& player = model.playerData();
    PlayerQuests& book = player.quests();
    int listChanges = 0;
};

TEST_F(QuestBook, CountsAreCappedAndNeverFallToZero) {
    const auto story = book.getPlayerQuestProgress("story");
    // Steps are numbered from 1 here, while the index of the last completed step starts at 0 and
    // is -1 while none is done. Three of four is not enough.
    book.update("story", 2, 3);
    EXPECT_EQ(story->getLastCompletedStepIndex(), -1);

    // The 7 is capped at the 5 needed, and the 0 does not take back the 3 of step 2. Step 0 and
    // the huge step number do not exist and change nothing, so 5 + 3 of 9 counts are done.
    book.update("story", 1, 7);
    book.update("story", 2, 0);
    book.update("story", 0, 1);
    book.update("story", 4'000'000'000, 1);
    EXPECT_DOUBLE_EQ(story->getProgressPercentage(), 8.0 / 9);
    EXPECT_EQ(story->getLastCompletedStepIndex(), 0);
    // The scene comes from the key "attic_mastery". The quest is found by it only while that step
    // is still open.
    EXPECT_EQ(book.getQuestByScene("attic"), &story->getType());
    EXPECT_FALSE(story->isFinished());

    book.update("story", 2, 4);
    EXPECT_TRUE(story->isFinished());
    EXPECT_EQ(book.getQuestByScene("attic"), nullptr);
}

TEST_F(QuestBook, ABurstOfChangesIsAnnouncedOnce) {
    int changes = 0;
    book.addEventListener(Event::CHANGE, this, [&] { ++changes; });
    // The changes come 50 ms apart for 500 ms, and each one puts the announcement off again. It is
    // due only after the changes have stopped, within 250 ms of the last.
    for (unsigned count = 1; count <= 10; ++count) {
        book.update("story", 1, count);
        runFor(50ms);
    }
    EXPECT_EQ(changes, 0);
    runFor(200ms);
    EXPECT_EQ(changes, 1);
}

TEST_F(QuestBook, ASecondLoadListsNoQuestTwice) {
    book.checkQuestState("story");
    // Loading again must not leave a second entry in the list, nor lose the guided quest or the
    // one that hints at wrong clicks.
    book.resetQuests();
    book.checkQuestState("story");

    const auto story = book.getPlayerQuestProgress("story");
    EXPECT_THAT(book.getQuestsForList(), ElementsAre(story));
    EXPECT_EQ(book.findGuidedQuest(), story);
    EXPECT_EQ(book.getBadClickQuest(), story);
}

TEST_F(QuestBook, ATimedQuestFollowsTheDeadlineOfItsLine) {
    // Deadlines are whole seconds, while the model's time is in milliseconds; rounding up makes
    // the expected 30 and 0 exact.
    const double now = std::ceil(model.time() / 1000);
    const struct {
        double end;
        int scalar, remaining;
        bool skipped, expired, listed;
    } cases[] = {
        {now + 30, 1, 30, false, false, true},  {now, 1, 0, false, true, true},
        {1, 1, -1, true, false, false},         {1, 4, -1, true, false, true},
        {now + 30, 5, 30, false, false, false},
    };
    for (const auto& [end, scalar, remaining, skipped, expired, listed] : cases) {
        SCOPED_TRACE(toText(end) + " " + toText(scalar));
        player.setScalar("race_endTime", end);
        player.setScalar("timed", scalar);
        // Drops the progress kept from the case before, so that the next lookup builds it from the
        // scalars just set.
        book.removeQuest("timed");
        const auto timed = book.getPlayerQuestProgress("timed");
        EXPECT_EQ(timed->timeRemaining(), remaining);
        EXPECT_EQ(timed->isTimedQuestSkippedOrDeclined(), skipped);
        EXPECT_EQ(timed->isTimedQuestExpired(), expired);
        EXPECT_EQ(contains(book.getQuestsForList(), timed), listed);
    }
}

TEST_F(QuestBook, QuestsThatStartByThemselvesWaitForTheHudAndForTheirHook) {
    for (const char* uid : {"offered", "quiet", "hooked", "story"})
        enter(uid, QuestType::NEW_);
    EXPECT_EQ(stateOf("offered"), QuestType::NEW_);
    EXPECT_EQ(stateOf("quiet"), QuestType::NEW_);

    // The HUD is enough for "offered" and "quiet". "hooked" also carries @WAIT and stays new until
    // its hook is handled.
    showHud();
    EXPECT_EQ(stateOf("offered"), QuestType::INPOGROGRESS_REGULAR) << "it has no intro to wait for";
    EXPECT_THAT(book.currentlyAcceptedQuests, IsEmpty());
    EXPECT_EQ(stateOf("quiet"), QuestType::INPOGROGRESS_REGULAR);
    EXPECT_EQ(stateOf("hooked"), QuestType::NEW_);

    guided::GuidedHookHandler::instance().handleHook("@SCALE_HOOK");
    EXPECT_EQ(stateOf("hooked"), QuestType::INPOGROGRESS_REGULAR);
}

TEST_F(QuestBook, TheRewardForAcknowledgingIsAskedForOnce) {
    enter("story", QuestType::NEW_);
    book.questAcknowledged("story");
    // Going through another state makes the second acknowledgement valid again: the quest returns
    // to being in progress, but the reward must not be asked for twice.
    book.updateQuestState("story", QuestType::UPDATED);
    book.questAcknowledged("story");

    EXPECT_EQ(stateOf("story"), QuestType::INPOGROGRESS_REGULAR);
    EXPECT_THAT(commands.sent("player.quest.acknowledgeReward", "questId"), ElementsAre("story"));
}

TEST_F(QuestBook, AQuestWithoutAPopupIsCollectedAtOnce) {
    // No check follows, so the quest is not started here; the reward for acknowledging is still
    // asked for when its steps are complete.
    book.updateQuestState("quiet", QuestType::NEW_);
    enter("quiet", QuestType::STEPS_COMPLETED);

    EXPECT_THAT(commands.sent("player.quest.acknowledgeReward", "questId"), ElementsAre("quiet"));
    EXPECT_THAT(commands.sent("player.quest.collect", "questId"), ElementsAre("quiet"));
    EXPECT_EQ(player.getScalar("quiet"), 5);
    EXPECT_FALSE(book.hasQuest("quiet"));
}

TEST_F(QuestBook, TheCompletionShowsOnceAfterItsDelay) {
    showHud();
    const auto windows = create<ui::ModalWindowManager>();
    shell::FrontController::instance().registerWindowManager(*windows);

    enter("story", QuestType::STEPS_COMPLETED);
    // A second check during the delay must not line up a second window; the empty queue below
    // shows that it did not.
    book.checkQuestState("story");
    // The content sets a delay of 2 seconds: at 1.9 nothing is open, at 2.1 the window is.
    runFor(1900ms);
    EXPECT_FALSE(windows->isOpen());
    runFor(200ms);
    EXPECT_TRUE(windows->isOpen());
    EXPECT_EQ(windows->queueLength(), 0u);

    book.questCompleted("story");
    EXPECT_EQ(stateOf("story"), QuestType::COMPLETE);
    EXPECT_THAT(book.getQuestsForList(), IsEmpty());
    // One change for the quest joining the list and one for leaving it.
    EXPECT_EQ(listChanges, 2);
}

TEST_F(QuestBook, AHeldRewardShowsOnlyOnceItIsCredited) {
    const auto story = book.getPlayerQuestProgress("story");
    player.setScalar("GOLD", 10);
    story->holdReward("GOLD", 3);
    // The second hold is ignored. Had it taken the 3 now shown as the true amount, crediting would
    // give 3 instead of 10.
    story->holdReward("GOLD", 4);
    EXPECT_EQ(player.getScalar("GOLD"), 3);
    // A held reward makes the quest count as finished, although none of its steps is done.
    EXPECT_TRUE(story->isFinished());

    story->creditReward();
    EXPECT_EQ(player.getScalar("GOLD"), 10);
    EXPECT_FALSE(story->isFinished());
}

TEST_F(QuestBook, APoolStartsItsNextQuestWhenDueUntilAllAreDone) {
    const auto started = [&] {
        return commands.sent("player.repeatableQuest.start", "completedRepeatables");
    };
    book.questCompleted("chore1");
    EXPECT_FALSE(player.clientData().hasData("chore1"));
    // The pool's scalar holds the time, in milliseconds, from which its repeatTimer of 400 seconds
    // runs: not due after 301, due after 602.
    player.setScalar("chores", model.time());

    runFor(301s);
    EXPECT_THAT(started(), IsEmpty());
    runFor(301s);
    EXPECT_THAT(started(), ElementsAre("chore1"));

    book.questCompleted("chore2");
    runFor(301s);
    // With both quests done the pool has nothing left to start, so the earlier command remains the
    // only one.
    EXPECT_THAT(started(), ElementsAre("chore1"));
}

} // namespace
} // namespace mirel::game
