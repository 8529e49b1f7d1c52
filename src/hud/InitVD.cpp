/*
 * Registers two text commands with the engine, then gives the tag generator and the front
 * controller one shared callback that passes command text to the engine. A resolver for content
 * names is installed next. The interaction table waits until the place view reports that the tile
 * loads have started, and is then requested by a command through that same callback.
 */
#include "hud/InitVD.h"

#include "engine/Command.h"
#include "engine/display/PlaceView.h"
#include "iso/world/TagGenerator.h"
#include "loading/CMS.h"
#include "loading/CMSvdSwitchResolver.h"
#include "shell/FrontController.h"
#include "shell/WorldInputCommands.h"
#include "system/ui/list/GenericItemFactory.h"

namespace mirel::hud {

void InitVD::onCreated() {
    auto& engine = engine::Command::instance();

    auto& words = engine::CommandHandler::instance();
    words.registerCommand("use", create<shell::UseCommand>());
    words.registerCommand("click_terrain", create<shell::ClickTerrainCommand>());

    const Callback<void(const std::string&)> commandLine{
        &engine, [&engine](const std::string& text) { engine.sendCommand(text); }};
    iso::TagGenerator::instance().sendCommand = commandLine;
    shell::FrontController::instance().setCallback(commandLine);
    shell::FrontController::instance().registerGenericFactoryClass(ui::GenericItemFactory::make);

    loading::XResourceLoader::getDefaultDomain().setDefaultURNresolver(
        create<loading::CMSvdSwitchResolver>());
    // Booked with once, so a repeated event does not request the table again.
    engine.placeView().once(engine::PlaceView::ALL_TILE_LOADS_STARTED, this, &InitVD::loadInteractionTable);
}

void InitVD::loadInteractionTable() {
    shell::FrontController::instance().send("$echo [TEMP_INTERACTIONDETAIL]|" +
                                            loading::CMS::getFileUri("interaction.xml"));
}

} // namespace mirel::hud
