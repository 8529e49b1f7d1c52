/*
 * Opens the reward popup, remembers in the player's client data that a choice is still owed, and
 * clears that mark once the choice is confirmed. createWindow writes the mark, rewardSuccess
 * clears it, and offerPendingSelection looks for it after the client data first changes.
 */
#include "game/module/rewardSelection/RewardSelectionModule.h"

#include "game/module/rewardSelection/RewardSelectionView.h"
#include "hud/HUD.h"
#include "model/Model.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

using hud::HUD;

namespace {

constexpr int PENDING = 1;
constexpr int CHOSEN = 0;

model::ClientData& clientData() {
    return model::Model::instance().playerData().clientData();
}

} // namespace

void RewardSelectionModule::setup() {
    model::Model::instance().setCastingRule("RewardSelection", _selections);
    model::Model::instance().setCastingRule("RewardSelectionItem", _items);
    ui::UIRegistry::instance().hooks().registerWindowed(REWARDSELECTION_WINDOW, *this);
    clientData().once(Event::CHANGE, this, &RewardSelectionModule::offerPendingSelection);
}

std::shared_ptr<ui::IWindow> RewardSelectionModule::createWindow(const std::string& selectionUid) {
    const auto* selection = _selections.find(selectionUid);
    // An unknown uid leaves before anything is recorded, so no mark is written for it.
    if (!selection)
        return nullptr;
    _openSelection = selectionUid;
    clientData().setIntData(selectionUid, PENDING);
    return create<RewardSelectionView>(*selection);
}

void RewardSelectionModule::rewardSuccess() {
    // The exchange hands over the uid and empties the member in one step, so no selection counts
    // as open any more.
    clientData().setIntData(std::exchange(_openSelection, {}), CHOSEN);
    HUD::instance().closeWindow();
}

void RewardSelectionModule::offerPendingSelection() {
    // Without a HUD there is nowhere to open a window, so the method runs again when the HUD is
    // ready.
    if (!HUD::existing())
        return HUD::eventDispatcher().once(HUD::EVENT_HUD_READY, this,
                                           &RewardSelectionModule::offerPendingSelection);
    // A popup that is already open carries the pending mark itself and would otherwise be offered
    // twice.
    if (!_openSelection.empty())
        return;
    const auto* pending = _selections.findIf([](const RewardSelectionType& selection) {
        return clientData().getIntData(selection.uid) == PENDING;
    });
    if (pending)
        HUD::instance().openModalWindow(REWARDSELECTION_WINDOW, pending->uid);
}

} // namespace mirel::game
