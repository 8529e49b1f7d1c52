#pragma once

#include "base/Instances.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::game {

class LocaleType;

/// Owns the settings window, and the layer above it on which the player picks a language.
class SettingsModule : public ui::IWindowed, public Singleton<SettingsModule> {
public:
    static constexpr const char* SETTINGS = "SETTINGS";

    void setup() override;
    /// `gotoUid` names the tab to start on.
    std::shared_ptr<ui::IWindow> createWindow(const std::string& gotoUid = {}) override;

    void openLanguagePopup();
    /// Does nothing for the language in use.
    void languageSelected(const LocaleType& language);
    /// Closes the language popup.
    void closeWindow() { _subWindows.closeWindow(); }

private:
    ui::ModalWindowManager _subWindows;
};

/// Reports what the player does in the settings to analytics.
void logOptionsAction(const std::string& action);

} // namespace mirel::game
