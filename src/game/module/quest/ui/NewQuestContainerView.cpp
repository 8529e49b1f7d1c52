/*
 * Shows the player's quests on the HUD as icons beside a menu button, with arrows that call for
 * attention. The container caches the ordered quests, the list deals them out to the slots of its
 * skin, and one shared rule picks the arrow label for a quest. Quests that find no slot are
 * announced by the menu button's arrow instead. The quest book drives this through two events: a
 * change of its list refills the cache, and a plain change redraws from it.
 */
#include "game/module/quest/NewQuestContainerView.h"

#include "foundation/Log.h"
#include "game/module/minigame/hog/guided/HogSteps.h"
#include "game/module/quest/ui/QuestViews.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "hud/bars/TopBar.h"
#include "model/Model.h"
#include "model/content/LocalizationModel.h"
#include "platform/display/Display.h"
#include "system/ui/UIRegistry.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;

namespace {

/// Arrows would only compete with the tutorial's pointer.
bool areArrowsHeld() {
    const QuestProgressPtr guided = model::player().quests().findGuidedQuest();
    return guided && !guided->getType().hasTag("@GUIDED_START");
}

} // namespace

// COLLECT wins over NEW, and NEW over UPDATE. An expired quest gets neither COLLECT nor UPDATE,
// and the daily bonus quest is collectable without being finished. An empty result means no arrow,
// and callers test for it.
std::string_view QuestUpdateIndicator::labelOf(const PlayerQuestProgress& quest) {
    const bool expired = quest.isTimedQuestExpired();
    if (!expired && (quest.isFinished() || quest.getType().uid == QuestCodec::DAILY_BONUS_QUEST))
        return COLLECT;
    if (quest.isNew())
        return NEW;
    return quest.isUpdated() && !expired ? UPDATE : "";
}

// The parent is remembered because hide() takes the clip out of it and show() must put it back;
// the shared handle keeps the clip alive in between. Mouse input is off so that a tap on the arrow
// reaches what lies under it.
QuestUpdateIndicator::QuestUpdateIndicator(MovieClip& clip)
    : _clip(clip.shared<MovieClip>()), _parent(clip.parent()) {
    clip.setMouseEnabled(false);
    clip.setMouseChildren(false);
    hide();
}

void QuestUpdateIndicator::show(std::string_view label) {
    // A fade still running would go on dimming the clip and then hide it, so it ends first; the
    // alpha is reset because a finished fade leaves it at 0.
    _fade.destroy();
    _clip->setAlpha(1);
    _clip->setVisible(true);
    if (_parent && !_clip->parent())
        _parent->addChild(_clip);
    setLabel(label);
    _fadeDelay.resetWithTime(Millis(model::Model::instance().constantCodec().getQuestHUDArrowHideDelay()));
}

void QuestUpdateIndicator::setLabel(std::string_view label) {
    _clip->gotoAndStop(label);
    const char* key = label == NEW      ? "QuestArrow_New"
                      : label == UPDATE ? "QuestArrow_Update"
                                        : "QuestArrow_Collect";
    hud::UIHelper::setFittedText(_clip->findText("label_txt"), inBold(hud::textOf(key)), 30);
}

void QuestUpdateIndicator::fade() {
    _fade.setup({_clip.get(), &DisplayObject::alpha, &DisplayObject::setAlpha}, Mutator::LINEAR, 0, 1000ms,
                false, {this, &QuestUpdateIndicator::hide});
}

void QuestUpdateIndicator::hide() {
    _fadeDelay.stop();
    _clip->stop();
    _clip->setVisible(false);
    _clip->removeFromParent();
}

NewQuestListViewItem::NewQuestListViewItem(MovieClip& clip)
    : _clip(clip.shared<MovieClip>()), _indicator(clip.require<MovieClip>("arrow_mc")) {
    clip.addEventListener(MouseEvent::CLICK, this, &NewQuestListViewItem::onTap);
}

std::string NewQuestListViewItem::getQuestUID() const {
    return _quest ? _quest->getType().uid : "";
}

void NewQuestListViewItem::setData(const QuestProgressPtr& quest, bool forceShowIndicators) {
    if (!quest)
        return;
    // The picture is loaded only when the slot gets another quest object, not on each refresh.
    if (std::exchange(_quest, quest) != quest)
        showPicture(_clip->findClip("iconContainer.icon_mc"), quest->getType().getIconURN(), 1);
    // While arrows are held, the indicator stays as it is, neither shown nor hidden.
    if (areArrowsHeld())
        return;

    if (const std::string_view label = QuestUpdateIndicator::labelOf(*quest); !label.empty())
        return _indicator.show(label);
    if (forceShowIndicators)
        _indicator.show(quest->getProgressPercentage() > 0 ? QuestUpdateIndicator::UPDATE
                                                           : QuestUpdateIndicator::NEW);
    else
        _indicator.hide();
    Log::warn("WARNING! NewQuestListViewItem`.setData() failed to determine valid quest icon state");
}

void NewQuestListViewItem::onTap() {
    const QuestProgressPtr quest = _quest;
    hideIndicator();
    // Tested before isNew(), so a quest that ran out before it was accepted shows the expired
    // window instead of being accepted.
    if (quest->isTimedQuestExpired() && !quest->isFinished())
        showExpiredWindow(*quest);
    else if (quest->isNew())
        quest->handleAccept();
    else
        hud::HUD::instance().openQuestWindow(quest.get());
    quest->creditReward();

    if (const std::string& uid = quest->getType().uid; uid == QuestCodec::DAILY_BONUS_QUEST) {
        model::player().quests().removeQuest(uid);
        if (model::player().getScalar(uid) == QuestType::STEPS_COMPLETED)
            model::player().quests().questCompleted(uid);
    }
}

void NewQuestListView::onCreated() {
    addChild(_skin);
    // Slots are numbered from 1 and the first missing number ends the search: quest_1 to quest_4
    // give four items. The item takes its shared hold on the clip before the clip leaves the skin.
    while (MovieClip* slot = _skin->findClip(fmt::format("quest_{}", _items.size() + 1))) {
        _items.push_back(std::make_unique<NewQuestListViewItem>(*slot));
        slot->removeFromParent();
    }
}

void NewQuestListView::updateList(const QuestProgressList& quests, bool forceShowIndicators) {
    // Slots fill in reverse. With 3 quests and 5 slots, slot 0 gets quests[2], slot 2 gets
    // quests[0], and slots 3 and 4 leave the skin. With 7 quests, slots 0 to 4 get quests[4] down
    // to quests[0], and the last two quests go without a slot.
    _itemsInUse = std::min(quests.size(), _items.size());
    for (std::size_t slot = 0; slot < _items.size(); ++slot) {
        NewQuestListViewItem& item = *_items[slot];
        if (slot >= _itemsInUse) {
            item.clip().removeFromParent();
            continue;
        }
        // A slot that the tutorial has lifted has another parent, and stays there.
        if (!item.clip().parent())
            _skin->addChild(item.clip());
        item.setData(quests[_itemsInUse - 1 - slot], forceShowIndicators);
    }
}

MovieClip* NewQuestListView::getQuestListItem(std::string_view uid) const {
    // Slots beyond those in use still remember their last quest, so the search must stop before
    // them.
    for (std::size_t slot = 0; slot < _itemsInUse; ++slot)
        if (_items[slot]->getQuestUID() == uid)
            return &_items[slot]->clip();
    return nullptr;
}

// The HUD and the skin may come in either order. Both handlers call layOut(), which does nothing
// until the skin is there, so the later one puts the menu in its final place.
void NewQuestContainerView::onCreated() {
    hud::HUD::eventDispatcher().once(hud::HUD::EVENT_HUD_READY, this, &NewQuestContainerView::onHudReady);
    ui::UIRegistry::instance().autoRetryGetSkin("NewQuestMenu_mc", {this, &NewQuestContainerView::onSkin});
}

void NewQuestContainerView::onSkin(const std::shared_ptr<DisplayObject>& skin) {
    _skin = hud::asClip(skin);
    _designHeight = _skin->localBounds().bottom();
    _container->addChild(_skin);
    _questList = &_skin->addNew<NewQuestListView>(_skin->require<MovieClip>("questList_mc"));

    auto& menu = _skin->require<MovieClip>("questMenu_mc");
    _menuButton = &menu.require<MovieClip>("iconContainer");
    _menuButton->addEventListener(MouseEvent::CLICK, this, &NewQuestContainerView::onMenuButton);
    _indicator.emplace(menu.require<MovieClip>("arrow_mc"));
    if (const std::string icon = hud::constantText("QUEST_MENU_ON_ICON"); !icon.empty())
        showPicture(_menuButton->findClip("image_mc"), model::iconUri(icon));

    PlayerQuests& book = model::player().quests();
    book.addEventListener(Event::CHANGE, this, &NewQuestContainerView::refresh,
                          hud::HUD::QUEST_LIST_UPDATE_PRIORITY);
    book.addEventListener(PlayerQuests::MODIFY_LIST, this, &NewQuestContainerView::orderQuests);
    model::Model::instance().localization().addEventListener(Event::CHANGE, this,
                                                             &NewQuestContainerView::onLanguageChanged);
    // The cache must be filled before onLanguageChanged(), whose refresh() draws from it.
    orderQuests();
    onLanguageChanged();
    layOut();
}

void NewQuestContainerView::onHudReady() {
    hud::HUD::instance().topBar()->events().addEventListener(hud::TopBar::RESIZE, this,
                                                             &NewQuestContainerView::layOut);
    layOut();
}

void NewQuestContainerView::layOut() {
    const Stage& stage = Stage::instance();
    reposition(stage.stageWidth(), stage.stageHeight());
}

void NewQuestContainerView::reposition(int width, int height) {
    if (!_skin)
        return;
    const hud::TopBar* topBar = hud::HUD::instance().topBar();
    const double scale = topBar ? topBar->getScaleX() : 1;
    _skin->setScale(scale);
    // The shorter side counts as the height, so 1024 by 768 and 768 by 1024 give the same place.
    // With scale 1 and a design height of 300, the top lies at 468 less the bar's offset.
    _skin->setPosition(0, std::min(width, height) - _designHeight * scale - hud::HUD::BOTTOM_BAR_OFFSET);
}

void NewQuestContainerView::onLanguageChanged() {
    hud::UIHelper::setFittedText(_menuButton->findText("title_txt"), hud::textOf("HUD_QuestMenuBtn"), 45);
    refresh();
}

void NewQuestContainerView::orderQuests() {
    _cachedData = listedQuestsByGroup();
    // A quest that has left the list is forgotten, so its arrow can be announced again if it
    // returns.
    std::erase_if(_lastIndicated, [this](const auto& record) {
        return std::ranges::none_of(_cachedData,
                                    [&](const auto& quest) { return quest->getType().uid == record.first; });
    });
}

void NewQuestContainerView::refresh() {
    auto& menu = _skin->require("questMenu_mc");
    if (_cachedData.empty())
        menu.removeFromParent();
    else
        _skin->addChild(menu);
    // The slots must be dealt out first, because the announcement asks which quests have one.
    _questList->updateList(_cachedData);
    announceQuestWithoutSlot();
}

void NewQuestContainerView::announceQuestWithoutSlot() {
    if (areArrowsHeld())
        return;
    for (const QuestProgressPtr& quest : _cachedData) {
        const std::string& uid = quest->getType().uid;
        const std::string_view label = QuestUpdateIndicator::labelOf(*quest);
        if (label.empty() || _questList->getQuestListItem(uid))
            continue;
        // One arrow serves the quests without a slot, so a refresh announces at most one. If A and
        // B are both NEW, the first refresh shows A's label, the next shows B's, and a third shows
        // nothing until a label changes.
        if (std::exchange(_lastIndicated[uid], label) != label)
            return _indicator->show(label);
    }
}

void NewQuestContainerView::forceShowQuestIndicators() {
    if (_questList)
        _questList->updateList(_cachedData, true);
}

void NewQuestContainerView::onMenuButton() {
    _indicator->hide();
    const QuestProgressPtr guided = model::player().quests().findGuidedQuest();
    // The full-screen lesson is taught over a scene alone, and the book has nothing of it to show.
    const bool showsGuided = hud::HUD::isGuiding() && guided &&
                             std::ranges::none_of(guided->getType().steps, &guided::FullScreenStep::teaches);
    hud::HUD::instance().openQuestWindow(showsGuided ? guided.get() : nullptr);
}

} // namespace mirel::game
