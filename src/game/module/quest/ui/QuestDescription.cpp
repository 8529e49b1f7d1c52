/*
 * Opens and runs the window that shows either one quest with its steps or the list of quests, null
 * standing for the list. An open window is reused: it leaves the old view, takes the new quest and
 * builds again on the skin it already has, whereas a new window first asks for its skin. Leaving a
 * view stops its countdown, acknowledges its quest and retires its carousel, both on a switch and
 * on closing. Taps on rows and changes of the quest book arrive as events that switch, refresh or
 * close the window.
 */
#include "game/module/quest/ui/QuestDescription.h"

#include "foundation/Utilities.h"
#include "game/module/quest/QuestIntroHandler.h"
#include "game/module/quest/ShowQuestDescription.h"
#include "game/module/social/Virals.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "platform/display/Display.h"
#include "services/QVETrackingFactory.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/RepeatingBackgroundMaker.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

using namespace display;

namespace {

/// A timed quest whose steps were done before its time ran out is not lost with the time: its completion waits
/// behind this window, and turning it away here would close it unpaid.
bool hasRunOut(const PlayerQuestProgress& quest) {
    return quest.isTimedQuestExpired() && !quest.isFinished();
}

std::string_view frameFor(const QuestType& quest) {
    // The quest's own limit goes before its line's: a duration of 3600 gives the timed quest frame
    // even inside a line, and 0 leaves the choice to the line.
    if (quest.duration > 0)
        return QuestDescription::TIMED_QUEST_LABEL;
    if (!quest.questLine)
        return QuestDescription::REGULAR_QUEST_LABEL;
    return quest.questLine->duration > 0 ? QuestDescription::TIMED_BLOCKQUEST_LABEL
                                         : QuestDescription::BLOCK_QUEST_LABEL;
}

/// One segment for each quest of the line, each arrow's tip lying over the next.
void drawLineProgress(MovieClip& bar, const QuestType& quest) {
    const auto& line = quest.questLine->quests;
    if (line.empty() || bar.numChildren() == 0)
        return;
    // The first child stays, unseen, as the measure for the next quest that is shown.
    DisplayObject& measure = *bar.getChildAt(0);
    measure.setVisible(false);
    while (bar.numChildren() > 1)
        bar.removeChildAt(1);

    const int count = static_cast<int>(line.size());
    // A quest that is not found in its line counts as the last: in a line of 4, the search gives 4
    // and the limit makes it 3.
    const int current = std::min(count - 1, static_cast<int>(std::ranges::find(line, &quest) - line.begin()));
    const double width = measure.width() / count;
    const auto end = hud::requireSkin("QuestLineProgressEnd_mc");
    for (int index = 0; index < count; ++index) {
        const bool isLast = index == count - 1;
        const auto segment = isLast && count > 1 ? end : hud::requireSkin("QuestLineProgressArrow_mc");
        segment->gotoAndStop(index < current    ? "_complete"
                             : index == current ? "_inprogress"
                                                : "_incomplete");
        // Arrows are widened by their tip, the end piece is not. With a bar of 400, 4 quests, and
        // skins 120 and 100 wide, each share is 100: arrows of 120 stand at 0, 100 and 200, and
        // the end of 100 at 300 closes at 400.
        segment->setWidth(isLast ? width : width + segment->width() - end->width());
        segment->setX(index * width);
        // Inserting at 1 keeps the measure at 0 and pushes earlier segments up, so each is drawn
        // over its successor.
        bar.addChildAt(segment, 1);
    }
}

void AutoPopulateQuestDescription(MovieClip& skin, const QuestType& quest) {
    hud::UIHelper::setFittedText(skin.findText("title_txt"), inBold(quest.label->toString()));
    hud::UIHelper::setFittedText(skin.findText("desc_txt"), quest.description->toString());
    skin.setChildHtml("tip_txt", quest.hint->hasValue() ? inBold(quest.hint->toString()) : "");
    showPicture(skin.findClip("image_mc"), quest.getQuestHeaderImageURN());
    if (!quest.questLine)
        return;
    showPicture(skin.findClip("reward_mc"), quest.questLine->getRewardIconURN());
    if (MovieClip* bar = skin.findClip("quest_progress_mc"))
        drawLineProgress(*bar, quest);
}

} // namespace

ShowQuestDescription::ShowQuestDescription(PlayerQuestProgress* quest) {
    // The lookup by uid turns the raw pointer into the book's shared one, which the window can
    // keep.
    const QuestProgressPtr shown =
        quest ? model::player().quests().getPlayerQuestProgress(quest->getType().uid) : nullptr;
    auto& handle = hud::HUD::instance().qwindow;
    if (auto* open = dynamic_cast<QuestDescription*>(handle.get())) {
        open->setData(shown);
    } else {
        const auto window = create<QuestDescription>();
        window->setData(shown);
        handle = window;
        shell::FrontController::instance().windowManager()->openModalWindow(window, "center", true);
    }
    services::QVETrackingFactory::getTracker().logGameAction("quest", "regularQuestManager_open", "");
}

void QuestDescription::setData(QuestProgressPtr quest) {
    if (_sprite) {
        // The old view must be left before _quest changes, because leaveView() acknowledges the
        // quest it finds there.
        leaveView();
        _quest = std::move(quest);
        return buildView();
    }
    _quest = std::move(quest);
    const std::string ownSkin = _quest ? _quest->getType().questDescOverrideArt : "";
    ui::UIRegistry::instance().autoRetryGetSkin(ownSkin.empty() ? "QuestDescription_mc" : ownSkin,
                                                {this, &QuestDescription::onSkin});
}

void QuestDescription::onSkin(const std::shared_ptr<DisplayObject>& skin) {
    _sprite = hud::asClip(skin);
    buildView();
    // These listeners are added once, with the skin, because the sprite stays through the changes
    // of view.
    _sprite->addEventListener(QuestDescriptionEvent::SHOW_QUEST_DESCRIPTION, this,
                              &QuestDescription::onQuestRow);
    _sprite->addEventListener(QuestDescriptionEvent::TOGGLE_QUEST_HEADER, this,
                              &QuestDescription::_onToggleQuestHeader);
    model::player().quests().addEventListener(Event::CHANGE, this, &QuestDescription::onBookChanged);
    ui::RepeatingBackgroundMaker::autoFillPattern(_sprite.get());
}

void QuestDescription::buildView() {
    if (_quest)
        buildQuestView();
    else
        buildManagerView();
    hud::onClick(*_sprite, "ok_btn", this, &QuestDescription::onClose);
    hud::onClick(*_sprite, "close_btn", this, &QuestDescription::onClose);
    hud::onClick(*_sprite, "share_btn", this, &QuestDescription::onShare);
    hud::onClick(*_sprite, "back_btn", this, &QuestDescription::onBack);
    Utilities::setDynamicText(*_sprite, true);
}

void QuestDescription::buildQuestView() {
    const QuestType& quest = _quest->getType();
    _sprite->gotoAndStop(frameFor(quest));
    AutoPopulateQuestDescription(*_sprite, quest);
    _steps = create<QuestStepCarousel>();
    _steps->init(*_sprite, _quest);
    // An earlier quest in this window may have run out and left the steps grey and dead.
    setStepsEnabled(true);
    if (!quest.endTimeScalar().empty())
        _countdown.start(_sprite->findText("timeLeft_txt"), _quest,
                         {this, [this] { setStepsEnabled(false); }});
}

void QuestDescription::buildManagerView() {
    _bookShown = true;
    _sprite->gotoAndStop(QUEST_MANAGER_LABEL);
    // Built once and kept, so going to a quest and back does not regroup the list.
    if (!_groups)
        _groups = QuestingCarousel::buildGroups();
    _manager = create<QuestingCarousel>();
    _manager->init(*_sprite, *_groups);
}

void QuestDescription::setStepsEnabled(bool enabled) {
    // Each colour becomes a quarter of red plus green plus blue: white at 255 turns to about 191
    // and pure red to about 64. Alpha is kept.
    static constexpr ColorMatrix GREY{0.25, 0.25, 0.25, 0, 0, 0.25, 0.25, 0.25, 0, 0,
                                      0.25, 0.25, 0.25, 0, 0, 0,    0,    0,    1, 0};
    if (MovieClip* steps = _sprite->findClip("stepsCarousel_mc")) {
        steps->setFilters(enabled ? Filters() : Filters{ColorMatrixFilter{GREY}});
        steps->setMouseEnabled(enabled);
        steps->setMouseChildren(enabled);
    }
}

void QuestDescription::leaveView() {
    _countdown.stop();
    if (_quest)
        QuestIntroHandler::acknowledge(_quest->getType());
    // The switch may come from a tap inside the carousel itself, so the object is destroyed now
    // but released only at the end of the frame.
    const auto retire = [](const std::shared_ptr<ui::GestureCarousel>& carousel) {
        if (carousel)
            carousel->destroy();
        releaseAtFrameEnd(carousel);
    };
    retire(std::exchange(_steps, nullptr));
    retire(std::exchange(_manager, nullptr));
}

void QuestDescription::onClose() {
    if (const QuestProgressPtr quest = _quest; quest && hasRunOut(*quest)) {
        model::player().quests().timedQuestExpired(quest->getType().uid);
        showExpiredWindow(*quest);
    }
    hud::HUD::instance().closeWindow();
}

void QuestDescription::onShare() {
    if (_quest)
        Virals::instance().sendViral(_quest->getType().viralId);
    hud::HUD::instance().closeWindow();
}

void QuestDescription::onBack() {
    // setData(nullptr) clears _quest, so it is kept here for the list to go to. The sprite exists,
    // so the list is built at once and _manager is ready on return.
    const QuestProgressPtr left = _quest;
    setData(nullptr);
    _manager->gotoQuest(left);
}

void QuestDescription::onQuestRow(QuestDescriptionEvent& event) {
    event.stopPropagation();
    const QuestProgressPtr quest = event.data.quest;
    // A quest already accepted and still valid is shown in this same window. Others close it: a
    // lapsed one gives way to the expired window, a new one to its acceptance.
    if (!hasRunOut(*quest) && !quest->isNew())
        return setData(quest);

    hud::HUD::instance().closeWindow();
    if (hasRunOut(*quest))
        showExpiredWindow(*quest);
    else
        quest->handleAccept();
}

void QuestDescription::_onToggleQuestHeader(QuestDescriptionEvent& event) {
    event.stopPropagation();
    _manager->toggle(*event.data.header);
}

void QuestDescription::onBookChanged() {
    if (_manager)
        _manager->refresh();
    // While this window waits its turn, the one that is showing is another's.
    if (_quest && _quest->isFinishedAndUncollected() &&
        shell::FrontController::instance().windowManager()->activeWindow() == this)
        hud::HUD::instance().closeWindow();
}

void QuestDescription::doOpen() {
    hud::playSound("SND_POPUP_ENTRANCE");
}

void QuestDescription::doClose() {
    // Another window may have taken the handle since, and its entry must stay.
    if (auto& handle = hud::HUD::instance().qwindow; handle == this)
        handle = nullptr;
    leaveView();
    ui::RepeatingBackgroundMaker::clearRepeatingBackground(_sprite.get());
    expire();
    hud::playSound("SND_POPUP_EXIT");
}

std::shared_ptr<DisplayObject> QuestDescription::getSprite() {
    return _sprite;
}

} // namespace mirel::game
