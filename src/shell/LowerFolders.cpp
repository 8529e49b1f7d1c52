#include "shell/LowerFolders.h"

#include "engine/console/Diagnostics.h"
#include "foundation/Upward.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "system/sound/SoundManager.h"
#include "system/ui/ErrorPopup.h"

namespace mirel::shell {

void connectLowerFolders() {
    Upward::text = [](std::string_view key) {
        return model::Model::instance().stringList().getString(key).toString();
    };
    Upward::fitText = [](display::TextField& field) { hud::UIHelper::makeTextFit(field); };
    Upward::playSound = [](std::string_view key) { sound::SoundManager::instance().playSound(key); };
    Upward::showConnectionLost = [](const std::string& noticeId, Callback<> onClose) {
        ui::ConnectionLostNoticePopup::show(noticeId, std::move(onClose));
    };
    Upward::registerDeveloperCommand = [](const std::string& name,
                                          Callback<std::string(const std::string&)> command,
                                          std::string description) {
        engine::Diagnostics::registerCommand(name, engine::Diagnostics::Argument::None, std::move(command),
                                             std::move(description));
    };
}

} // namespace mirel::shell
