/*
 * Registers the commands and the window of the settings, and handles the language popup. The
 * command showSettingsPopup asks the HUD for SETTINGS, which setup ties to this module, so that
 * createWindow makes the popup. The language popup lives in a window manager of its own, opened by
 * openLanguagePopup and closed by closeWindow, also after a new language is chosen.
 */
#include "game/module/settings/SettingsModule.h"

#include "engine/CommandHandler.h"
#include "game/module/enterName/EnterNamePopup.h"
#include "game/module/settings/LanguagePopup.h"
#include "game/module/settings/SettingsPopup.h"
#include "hud/HUD.h"
#include "model/Model.h"
#include "model/content/LocaleType.h"
#include "services/QVETrackingFactory.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

namespace {

class ShowSettingsCommand : public engine::IHandleCommand {
public:
    void exec(const std::string&) override { hud::HUD::instance().openModalWindow(SettingsModule::SETTINGS); }
};

} // namespace

void logOptionsAction(const std::string& action) {
    services::QVETrackingFactory::getTracker().logGameAction("options", action);
}

void SettingsModule::setup() {
    engine::CommandHandler::instance().registerCommand("showSettingsPopup", create<ShowSettingsCommand>());
    engine::CommandHandler::instance().registerCommand(ShowEnterNameCommand::NAME,
                                                       create<ShowEnterNameCommand>());
    ui::UIRegistry::instance().hooks().registerWindowed(SETTINGS, *this);
}

std::shared_ptr<ui::IWindow> SettingsModule::createWindow(const std::string& gotoUid) {
    return create<SettingsPopup>(gotoUid);
}

void SettingsModule::openLanguagePopup() {
    // The layer is added to the HUD on the first call; while it still has a parent, later calls
    // reuse it.
    if (!_subWindows.sprite()->parent())
        hud::HUD::instance().addBelowNotEnoughLayer(*_subWindows.sprite());
    _subWindows.openModalWindow(create<LanguagePopup>());
}

void SettingsModule::languageSelected(const LocaleType& language) {
    auto& content = model::Model::instance();
    if (language.uid == content.locale())
        return;
    // Logged before setLocale, while the model still holds the old locale: a change from "en" to
    // "de" logs "languageChange_from_en_to_de".
    logOptionsAction("languageChange_from_" + content.locale() + "_to_" + language.uid);
    content.setLocale(language.uid);
    closeWindow();
}

} // namespace mirel::game
