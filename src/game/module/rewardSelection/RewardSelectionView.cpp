/*
 * Shows a reward selection in which the player takes one item by clicking it, or all of them by
 * paying the cost. The skin arrives asynchronously, so the view starts with an empty container and
 * is filled in by setSkin. Each choice goes to the service and switches off all the buttons, so
 * that a second one can't follow. The popup is closed from the module when the server confirms.
 */
#include "game/module/rewardSelection/RewardSelectionView.h"

#include "foundation/Utilities.h"
#include "game/module/rewardSelection/RewardSelectionModule.h"
#include "game/module/rewardSelection/RewardSelectionService.h"
#include "hud/HUD.h"
#include "hud/UIHelper.h"
#include "loading/XResourceLoader.h"
#include "model/Model.h"
#include "model/player/InventoryChecker.h"
#include "platform/display/Display.h"
#include "services/QVETrackingFactory.h"
#include "system/ui/RepeatingBackgroundMaker.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/UseArtPopulateList.h"

namespace mirel::game {

using display::DisplayObjectContainer;
using display::MouseEvent;

RewardSelectionItemView::RewardSelectionItemView(DisplayObjectContainer& slot,
                                                 const RewardSelectionItemType& item, Callback<> onChosen)
    : _slot(&slot), _item(item), _onChosen(std::move(onChosen)) {}

void RewardSelectionItemView::onCreated() {
    if (auto* title = _slot->findText("title_txt")) {
        title->setHtmlText(_item.title->toString());
        hud::UIHelper::makeTextFit(*title);
    }
    // A slot without an image clip or an item without an icon simply stays without a picture; the
    // click still works.
    if (_slot->findClip("image")) {
        if (const auto icon = _item.getIconURN(); !icon.empty())
            loading::XResourceLoader::getInstance().loadImage(icon,
                                                              {this, &RewardSelectionItemView::showIcon});
    }
    _slot->addEventListener(MouseEvent::CLICK, this, &RewardSelectionItemView::choose);
}

// Takes away the click listener. The slot may be gone already, in which case there is nothing to
// remove.
void RewardSelectionItemView::disable() {
    if (_slot)
        _slot->removeEventListeners(this);
}

void RewardSelectionItemView::showIcon(const loading::XResource& picture) {
    // The picture arrives later, so the slot is looked up again and may no longer exist.
    auto* holder = _slot ? _slot->findClip("image") : nullptr;
    if (!picture.success() || !holder || holder->width() == 0 || holder->height() == 0)
        return;

    const auto icon = create<display::Bitmap>(picture.bitmapData());
    // The holder's width includes its own scale, which the icon inherits as a child, so that scale
    // is divided out. A holder 100 wide at scale 2 and an icon 200 wide give 100 / 200 / 2 = 0.25,
    // and 200 * 0.25 * 2 is 100 again. It must be worked out before the holder's drawing is
    // removed. The height uses the same factor to keep the proportions.
    const double scale = holder->width() / icon->width() / holder->scaleX();
    icon->setScaleX(scale);
    icon->setScaleY(scale);
    // The holder's own drawing only gives it its size.
    if (holder->numChildren() > 0)
        holder->removeChildAt(0);
    holder->addChild(icon);
}

void RewardSelectionItemView::choose() {
    RewardSelectionService::instance().rewardSelectionItem(_item.uid);
    // Runs the view's disableChoices, which switches off the other items and the purchase button
    // as well as this item.
    _onChosen();
}

RewardSelectionView::RewardSelectionView(const RewardSelectionType& selection)
    : _selection(selection), _container(create<display::Sprite>()) {}

void RewardSelectionView::onCreated() {
    // A selection may name its own skin; an empty name means the standard popup.
    const auto skinName = _selection.art.empty() ? "RewardSelectionPopup_mc" : _selection.art;
    ui::UIRegistry::instance().autoRetryGetSkin(skinName, {this, &RewardSelectionView::setSkin});
    logFirstTimeFlow("_begin");
}

// createWindow records the uid when a window is created, not when it is shown. If A and then B are
// created, the module holds B, and opening A sets it back to A. rewardSuccess then marks the right
// selection as chosen.
void RewardSelectionView::doOpen() {
    // A selection that was created later may be waiting behind this one.
    RewardSelectionModule::instance()._openSelection = _selection.uid;
}

void RewardSelectionView::doClose() {
    ui::RepeatingBackgroundMaker::clearRepeatingBackground(_skin.get());
    disableChoices();
    logFirstTimeFlow("_end");
}

// Returns the container rather than the skin, because the container exists from construction on
// and the skin may still be loading.
std::shared_ptr<display::DisplayObject> RewardSelectionView::getSprite() {
    return _container;
}

void RewardSelectionView::setSkin(const std::shared_ptr<display::DisplayObject>& skin) {
    // The cast gives null for a skin that can't have children, and the lookups below need a
    // container.
    _skin = std::dynamic_pointer_cast<DisplayObjectContainer>(skin);
    if (!_skin)
        throw std::runtime_error("the skin of the reward selection " + _selection.uid + " is no clip");
    _container->addChild(_skin);
    // The choice can't be dismissed, so the skin's close button is hidden.
    _skin->setChildVisible("close_btn", false);
    Utilities::setDynamicText(*_skin);
    _skin->setChildHtml("title_txt", _selection.title->toString());
    setupPurchaseButton();
    setupItems();
    ui::RepeatingBackgroundMaker::autoFillPattern(_skin.get());
}

void RewardSelectionView::setupPurchaseButton() {
    if (auto* costSlot = _skin->findClip("purchase_btn.cost"))
        _costView = create<ui::UseArtPopulateList>(_selection.cost, std::vector{costSlot});
    if (auto* button = _skin->find("purchase_btn"))
        button->addEventListener(MouseEvent::CLICK, this, &RewardSelectionView::takeAll);
}

void RewardSelectionView::setupItems() {
    const Callback<> onChosen(this, &RewardSelectionView::disableChoices);
    int position = 0;
    // The position advances for every item, with or without a slot. Items map to obj_1, obj_2 and
    // so on; if obj_2 is missing, the third item still goes to obj_3 and the second is not shown.
    for (const auto* item : _selection.items)
        if (auto* slot = _skin->find<DisplayObjectContainer>(fmt::format("obj_{}", ++position)))
            _itemViews.push_back(create<RewardSelectionItemView>(*slot, *item, onChosen));
}

void RewardSelectionView::takeAll() {
    // When something is missing nothing is sent and the choices stay active, so the player can
    // still pick a single item.
    if (const auto missing = model::InventoryChecker::instance().checkHasInventoryList(_selection.cost))
        return hud::HUD::instance().notEnough(*missing);
    disableChoices();
    RewardSelectionService::instance().rewardSelectionAll(_selection.uid);
}

// Called after either kind of choice and again on closing, so it has to work repeatedly. It must
// also work before the skin has arrived, when there are no item views and no button.
void RewardSelectionView::disableChoices() {
    for (const auto& view : _itemViews)
        view->disable();
    if (auto* button = _skin ? _skin->find("purchase_btn") : nullptr)
        button->removeEventListeners(this);
}

void RewardSelectionView::logFirstTimeFlow(const char* suffix) const {
    // Logs only while the player's nuf_complete value is 0. A selection with the uid "starter" is
    // logged as "starter_begin" on creation and "starter_end" on closing.
    if (model::Model::instance().playerData().getScalar("nuf_complete") == 0)
        services::QVETrackingFactory::getTracker().logGameAction("nuf", _selection.uid + suffix, "");
}

} // namespace mirel::game
