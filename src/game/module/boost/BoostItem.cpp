/*
 * Fills one offer of the boost window and turns a tap on it into a purchase. The price list, icon
 * and tooltips come from the boost's row, and the purchase is a request to the server for the
 * building with the stored id. `BoostAnimation` merely shows a skin once the registry delivers it.
 */
#include "game/module/boost/BoostItem.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/Log.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "iso/world/BuildableService.h"
#include "model/Model.h"
#include "model/content/Consumable.h"
#include "model/player/InventoryChecker.h"
#include "model/player/PlaceModel.h"
#include "platform/display/Display.h"
#include "system/ui/ToolTips.h"
#include "system/ui/UIRegistry.h"

#include <fmt/format.h>

namespace mirel::game {

BoostItem::BoostItem(const Consumable* boost, display::MovieClip& clip, std::string buildingId)
    : _boost(boost), _clip(clip.shared<display::MovieClip>()), _buildingId(std::move(buildingId)) {}

void BoostItem::onCreated() {
    if (!_boost || _buildingId.empty()) {
        Log::warn(fmt::format("Invalid BoostItem: data, clip, buildingId == {},{},{}",
                              _boost ? _boost->uid : "null", _clip->name(), _buildingId));
        // Leaves before the click listener is added, so an offer without a boost or building can't
        // be bought.
        return _clip->setVisible(false);
    }
    describe();
    if (auto* cost = _clip->findClip("cost")) {
        _cost = create<ui::UseArtPopulateList>(_boost->cost, std::vector{cost});
        // Fitting follows the creation of the price list, which is given this same clip to fill.
        hud::UIHelper::makeTextFit(cost->findText("amount_txt"));
    }
    _clip->addEventListener(display::MouseEvent::CLICK, this, &BoostItem::buy);
    _held.hold(*_clip);
}

void BoostItem::describe() {
    auto* label = _clip->findText("label_txt");
    if (!label)
        return;
    label->setHtmlText(_boost->label->toString());
    _clip->setChildHtml("amount_txt", "1");
    _clip->setChildVisible("use_btn", false);
    ui::ToolTips::registerToolTip(*label, _boost->uid + "_TITLE");
    if (auto* image = _clip->findClip("image_mc")) {
        ui::ToolTips::registerToolTip(*image, _boost->uid + "_DESC");
        hud::loadIntoHolder(_boost->getIconURN(), image);
    }
}

void BoostItem::buy() {
    hud::HUD::instance().closeWindow();
    // The price is checked here first. When something is missing, the player is told what, and no
    // request goes out.
    if (const auto missing = model::InventoryChecker::instance().checkHasInventoryList(_boost->cost))
        return hud::HUD::instance().notEnough(*missing);
    vexlin::ServerCommunicationManager::instance().buildableService().boostBuildable(
        model::Model::instance().placeModel().currentPlace(), _buildingId, _boost);
}

// The sprite stays empty until the skin has arrived.
void BoostAnimation::onCreated() {
    ui::UIRegistry::instance().autoRetryGetSkin(
        "BoostAnimation_mc", {this, [this](const std::shared_ptr<DisplayObject>& skin) { addChild(skin); }});
}

} // namespace mirel::game
