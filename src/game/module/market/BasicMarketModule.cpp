/*
 * Ties the market to the rest of the game: setup registers the purchase command, the window and
 * the button's skin, and the mediator and the UI registry then call back into the module.
 */
#include "game/module/market/BasicMarketModule.h"

#include "foundation/Log.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/market/BasicMarket.h"
#include "hud/HUD.h"
#include "model/Model.h"
#include "shell/CommandMediator.h"
#include "shell/PurchaseCommands.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

void BasicMarketModule::setup() {
    shell::CommandMediator::instance().registerCommand(shell::CommandManager::PURCHASE,
                                                       {this, &BasicMarketModule::purchase});
    auto& hooks = ui::UIRegistry::instance().hooks();
    hooks.registerWindowed(MARKET, *this);
    hooks.registerSkin(MARKET, *this);
    _button.watchPlace();
}

std::shared_ptr<ui::IWindow> BasicMarketModule::createWindow(const std::string& gotoUid) {
    return create<BasicMarket>(gotoUid);
}

void BasicMarketModule::purchase(const Value& arguments) {
    const std::string uid = arguments[0].toText();
    // Only a building can be the one that the tutorial asks for: goods are bought at any step.
    auto* tutorial = shop::tutorial();
    // The tutorial is told before the uid is checked or anything is charged.
    if (tutorial && model::Model::instance().buildableCodec().contains(uid))
        tutorial->userPurchase(uid);

    // A uid that is no player scalar is logged and dropped, whereas one that is a scalar but has
    // no market row throws below, as there is no cost to charge.
    if (!model::Model::instance().playerScalarCodec().contains(uid))
        return Log::error("Purchase command failure; uid [" + uid +
                          "] is neither player scalar nor HOG scene.");
    const auto* item = shop::findMarketItem(uid);
    if (!item)
        throw std::invalid_argument(uid + " is not sold in the market");
    shell::GeneralPurchaseCommand::execute(uid, item->cost);
}

void BasicMarketModule::onOpenedByButton() {
    // Openings by the button are reported only while the HUD is guiding.
    if (hud::HUD::isGuiding())
        shop::trackTutorialAction("iso_guided_market_open");
}

} // namespace mirel::game
