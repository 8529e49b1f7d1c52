/*
 * Runs the bar shown while the player explores, and keeps its counter in step with the amount held
 * of what exploring uses up. Opening looks up which scalar the current location consumes, then
 * notes the time and the amount. Removal compares both with the present values and logs the
 * differences. A click on the counter opens the offer to buy more and afterwards ends the mode.
 */
#include "game/module/exploration/ExploreMode.h"

#include "game/module/exploration/ExplorationService.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "iso/PlayMode.h"
#include "model/Model.h"
#include "model/content/Location.h"
#include "platform/display/Display.h"
#include "services/QVETrackingFactory.h"
#include "shell/FrontController.h"

#include <fmt/format.h>

namespace mirel::game {

using model::Model;

namespace {

/// It is named so whatever the place's exploring uses up.
constexpr const char* COUNTER = "SCALAR_LANTERN_OIL";

} // namespace

ExploreMode::ExploreMode()
    : ModeBar({"ExploreMode_mc",
               "EDIT_MODE_HUD_MACHETE_DESC",
               iso::PlayMode::PLAY_EXPLORE,
               {"desc_txt", COUNTER, "save_btn"}}) {}

void ExploreMode::onSkinReady() {
    // Fetched before the rest because the icon, the counter's text and the amount at opening all
    // depend on it.
    _consumableUid = ExplorationService::instance().currentLocation().expansionConsumable;
    auto& counter = sprite()->require<display::Sprite>(COUNTER);
    counter.addEventListener(display::MouseEvent::CLICK, this, &ExploreMode::buyMore);
    hud::loadIntoHolder(hud::scalarRow(_consumableUid).getIconURN(), counter.findClip("icon_mc"));

    model::player().addEventListener(Event::CHANGE, this, &ExploreMode::refreshCounter);
    Model::instance().addEventListener(Model::COMPLETE, this, &ExploreMode::refreshCounter);
    refreshCounter();

    services::QVETrackingFactory::getTracker().logGameAction("explore", "explore_open");
    _openTime = Model::instance().time();
    _amountAtOpening = model::player().getScalar(_consumableUid);
}

void ExploreMode::onRemoved() {
    // The spent figure is the net change since opening: 20 then and 15 now count as 5.
    services::QVETrackingFactory::getTracker().logGameAction(
        "explore", "explore_close",
        fmt::format("timeInExplore_{}, machetesSpent_{}", toText(Model::instance().time() - _openTime),
                    toText(_amountAtOpening - model::player().getScalar(_consumableUid))));
}

bool ExploreMode::backKeyLeaves() const {
    return !hud::HUD::isGuiding();
}

void ExploreMode::refreshCounter() {
    sprite()->require<display::Sprite>(COUNTER).setChildHtml(
        "amount_txt", toText(model::player().getScalar(_consumableUid)));
}

void ExploreMode::buyMore() {
    const Weak<ExploreMode> self = this;
    // Passes a fresh copy of the uid, as the member dies with the mode if the offer ends it.
    shell::FrontController::instance().buyMore(std::string(_consumableUid));
    if (self) // opening the offer may have ended the mode already
        leave();
}

} // namespace mirel::game
