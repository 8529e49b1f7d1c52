#include "game/module/timedquests/TimedQuestsModule.h"

#include "core/CommandCallManager.h"
#include "engine/CommandHandler.h"
#include "foundation/Utilities.h"
#include "game/module/quest/ui/QuestViews.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/condition/ConditionManager.h"
#include "model/player/InventoryChecker.h"
#include "model/player/PlayerQuests.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/ui/HeldTaps.h"
#include "system/ui/IWindow.h"
#include "system/ui/RepeatingBackgroundMaker.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/UseArtPopulateList.h"

namespace mirel::game {

using namespace display;

namespace {

/// The scalar that holds the deadline that rules the quest: its line's, when the line is timed.
std::string endTimeScalar(const QuestType& quest) {
    const bool lineIsTimed = quest.questLine && quest.questLine->duration > 0;
    return (lineIsTimed ? quest.questLine->uid : quest.uid) + QuestType::QUEST_TIME_END_APPEND;
}

/// Whether the player has already bought the quest out or given it up.
bool isSettled(const QuestType& quest) {
    return model::player().getScalar(endTimeScalar(quest)) == TimedQuestsModule::ENDTIME_SKIPPED_OR_DECLINED;
}

/// Whether the quest ran out while it still waited to be offered, never shown to the player.
bool hasLapsed(const QuestType& quest) {
    const auto progress = model::player().quests().getPlayerQuestProgress(quest.uid);
    return progress && progress->isNew();
}

/// Offers to finish an expired quest for its price, in the boost window's skin. Closing it gives the quest
/// up. One that ran out unseen is given up at no cost, and nothing is offered for it.
class TimedQuestExpiredWindow : public Tracked, public ui::IWindow {
public:
    void setData(std::string_view questUid) {
        _quest = &model::Model::instance().questCodec().getQuest(questUid);
        _hasLapsed = hasLapsed(*_quest);
        ui::UIRegistry::instance().autoRetryGetSkin("BoostWindow_mc",
                                                    {this, &TimedQuestExpiredWindow::onSkin});
    }

    void doOpen() override { holdTaps(); }
    void doClose() override { ui::RepeatingBackgroundMaker::clearRepeatingBackground(_sprite.get()); }
    std::shared_ptr<DisplayObject> getSprite() override { return _sprite; }

private:
    void onSkin(const std::shared_ptr<DisplayObject>& skin) {
        _sprite = hud::asClip(skin);
        if (const char* state = _hasLapsed ? "_lapsed" : "_expired"; _sprite->hasLabel(state))
            _sprite->gotoAndStop(state);
        Utilities::setDynamicText(*_sprite);
        _sprite->setChildHtml("title_txt", hud::textOf("TimedQuestExpired_st"));
        hud::UIHelper::setFittedText(_sprite->findText("desc_txt"), _quest->label->toString());
        for (const char* name : {"STRING_Boost_Or", "progress_mc", "or_txt", "speedUp1_mc"})
            _sprite->setChildVisible(name, false);

        if (_hasLapsed)
            _sprite->setChildVisible("speedUp2_mc", false);
        else if (MovieClip* cost = _sprite->findClip("speedUp2_mc.cost"))
            ui::UseArtPopulateList(_quest->skipCost, {cost});
        showPicture(_sprite->findClip("image"), _quest->getIconURN());
        ui::RepeatingBackgroundMaker::autoFillPattern(_sprite.get());
        hud::onClick(*_sprite, "speedUp2_mc", this, &TimedQuestExpiredWindow::onSkip);
        hud::onClick(*_sprite, "close_btn", this, &TimedQuestExpiredWindow::onDecline);
        hud::onClick(*_sprite, "ok_btn", this, &TimedQuestExpiredWindow::onDecline);
        holdTaps();
    }

    /// The window opens by itself when the time runs out, under a finger that may be tapping the world: its
    /// price takes a tap only once it has been there to be read.
    void holdTaps() {
        if (MovieClip* offer = _sprite ? _sprite->findClip("speedUp2_mc") : nullptr)
            _held.hold(*offer);
    }

    /// One answer a quest: a second window of the same quest, or a second tap, would offer what the rules
    /// have settled already.
    void onSkip() {
        if (_hasLapsed || isSettled(*_quest))
            return hud::HUD::instance().closeWindow();
        if (const auto missing = model::InventoryChecker::instance().checkHasInventoryList(_quest->skipCost))
            return hud::HUD::instance().notEnough(*missing);
        TimedQuestService::instance().skipTimedQuest(_quest->uid);
        hud::HUD::instance().closeWindow();
    }

    void onDecline() {
        hud::HUD::instance().closeWindow();
        if (!isSettled(*_quest))
            TimedQuestService::instance().declineSkipTimedQuest(_quest->uid);
    }

    const QuestType* _quest = nullptr;
    bool _hasLapsed = false;
    std::shared_ptr<MovieClip> _sprite;
    ui::HeldTaps _held;
};

class ShowTimedQuestExpiredWindow : public engine::IHandleCommand {
public:
    void exec(const std::string& command) override {
        const auto window = create<TimedQuestExpiredWindow>();
        window->setData(before(after(command, " "), " "));
        shell::FrontController::instance().openModalWindow(window);
    }
};

/// Sets the quest's scalar, ends its countdown and stops counting its steps.
void settle(const std::string& questUid, int state) {
    auto& model = model::Model::instance();
    const QuestType& quest = model.questCodec().getQuest(questUid);
    model::player().setScalar(questUid, state);
    model::player().setScalar(endTimeScalar(quest), TimedQuestsModule::ENDTIME_SKIPPED_OR_DECLINED);
    model.conditionManager().removeBatch(quest);
}

} // namespace

void TimedQuestsModule::setup() {
    engine::CommandHandler::instance().registerCommand(SHOW_TIME_QUEST_EXPIRED_WINDOW,
                                                       std::make_shared<ShowTimedQuestExpiredWindow>());
}

void TimedQuestService::skipTimedQuest(const std::string& questUid) {
    const auto onSkipped = [questUid] {
        PlayerQuests& book = model::player().quests();
        book.updateQuestState(questUid, QuestType::STEPS_COMPLETED);
        settle(questUid, QuestType::STEPS_COMPLETED);
        book.checkQuestState(questUid);
    };
    shell::playerCommand(SKIP_TIMED_QUEST)->param("questUID", questUid).onSuccess(this, onSkipped).call();
}

void TimedQuestService::declineSkipTimedQuest(const std::string& questUid) {
    shell::playerCommand(DECLINE_SKIP_TIMED_QUEST)->param("questUID", questUid).call();
    settle(questUid, QuestType::COMPLETE);
    model::player().quests().timedQuestExpired(questUid);
}

} // namespace mirel::game
