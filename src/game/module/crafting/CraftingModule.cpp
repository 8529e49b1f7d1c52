/*
 * Ties crafting stations to the rest of the game: it registers the recipe tables with the model,
 * and the text commands and the crafting window with their registries. The commands cut their
 * arguments out of a string and pass them on, either to this module for windows or to
 * CraftingService for the craft itself. What a station is making is read from its module
 * parameters, so no copy is kept here. Both side popups go through the one _sideWindows.
 */
#include "game/module/crafting/CraftingModule.h"

#include "engine/CommandHandler.h"
#include "foundation/Log.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/crafting/CraftingService.h"
#include "game/module/crafting/view/CraftingPopUp.h"
#include "game/module/crafting/view/CraftingSidePopups.h"
#include "hud/HUD.h"
#include "iso/world/BuildableObject.h"
#include "model/Model.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

namespace {

class ShowCraftingCommand : public engine::IHandleCommand {
    void exec(const std::string& command) override {
        // The second word is the whole "objectId,stationUid" text, which createWindow splits. For
        // an unknown station it returns null and nothing opens.
        if (auto window = CraftingModule::instance().createWindow(pieceAt(split(command, " "), 1)))
            shell::FrontController::instance().openModalWindow(std::move(window));
    }
};

class ShowMoreCraftingInfoCommand : public engine::IHandleCommand {
    void exec(const std::string& command) override {
        // The command name counts as a word, so four arguments make five; a shorter command is
        // ignored.
        if (const Strings words = split(command, " "); words.size() >= 5)
            CraftingModule::instance().openCraftingItemMoreInfo(words[1], toInt(parseInt(words[2], 10)),
                                                                words[3], words[4]);
    }
};

class CraftCommand : public engine::IHandleCommand {
    void exec(const std::string& command) override {
        // A command such as "craftFromBuildable obj7,bread" gives the object "obj7" and the recipe
        // "bread". Any other number of arguments does nothing.
        const Strings arguments = split(pieceAt(split(command, " "), 1), ",");
        if (arguments.size() != 2)
            return;
        CraftingService::instance().craftFromBuildable(arguments[0], arguments[1]);
        if (auto* tutorial = shop::tutorial())
            tutorial->userCraftedItem(arguments[1]);
    }
};

} // namespace

void CraftingModule::setup() {
    model::Model::instance().setCastingRule("Crafting", _craftingCodec);
    model::Model::instance().setCastingRule("CraftingRecipe", _craftingRecipeCodec);

    auto& commands = engine::CommandHandler::instance();
    commands.registerCommand(SHOW_CRAFTING_WINDOW, create<ShowCraftingCommand>());
    commands.registerCommand(SHOW_MORE_CRAFTING_INFO, create<ShowMoreCraftingInfoCommand>());
    commands.registerCommand(CRAFT_FROM_BUILDABLE, create<CraftCommand>());
    ui::UIRegistry::instance().hooks().registerWindowed(CRAFTING_WINDOW, *this);
}

std::shared_ptr<ui::IWindow> CraftingModule::createWindow(const std::string& gotoUid) {
    const Strings parts = split(gotoUid, ",");
    CraftingType* station = _craftingCodec.find(pieceAt(parts, 1));
    if (!station) {
        Log::error("CraftingModule.createWindow, no such station: " + gotoUid);
        return nullptr;
    }
    // Here parts[0] can be read directly, because the station was found under the second piece.
    // The third piece, the recipe, is optional.
    return create<CraftingPopUp>(parts[0], *station, pieceAt(parts, 2));
}

int CraftingModule::getCraftingTime(std::string_view recipeUid) const {
    const auto* recipe = _craftingRecipeCodec.find(recipeUid);
    // CraftingService adds this to the current time when a craft starts, so an unknown recipe
    // would end at once.
    return recipe ? recipe->time : 0;
}

std::string CraftingModule::getCraftRecipe(const iso::BuildableObject& station) const {
    return station.moduleParam(CRAFTING_MODULE_PARAM);
}

bool CraftingModule::doesBuildableHaveCraftingActive(const iso::BuildableObject& station) const {
    // The recipe parameter is the only sign of a running craft, so replacing a station's module
    // parameters also changes this answer.
    return !getCraftRecipe(station).empty();
}

void CraftingModule::gotoRecipe(const std::string& recipeUid) {
    const auto* windows = shell::FrontController::instance().windowManager();
    // The cast gives null when another kind of window is active, and the request is then dropped.
    if (auto* window = windows ? dynamic_cast<CraftingPopUp*>(windows->activeWindow()) : nullptr)
        window->gotoRecipe(recipeUid);
}

void CraftingModule::openCraftingWindow(std::string_view recipeUid) {
    // Both lookups must succeed: a known recipe that no station offers leaves the window open.
    if (_craftingRecipeCodec.contains(recipeUid) && _craftingCodec.getCraftingTypeWithRecipe(recipeUid))
        hud::HUD::instance().closeWindow();
}

void CraftingModule::openSellItemWindow(const CraftingRecipeType& recipe, std::string_view sellAmount) {
    _sideWindows.open(create<CraftingSellItemPopup>(recipe, sellAmount));
}

void CraftingModule::openCraftingItemMoreInfo(const std::string& itemUid, int requiredAmount,
                                              const std::string& recipeUid, const std::string& stationId) {
    _sideWindows.open(create<CraftingPopupInfo>(itemUid, requiredAmount, recipeUid, stationId));
}

} // namespace mirel::game
