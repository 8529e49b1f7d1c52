#include "game/module/social/SocialConnectionManager.h"

#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "shell/FrontController.h"

namespace mirel::game {

void SocialConnectionManager::showPopup(const std::string& noticeUid) {
    if (const auto* notice = model::Model::instance().noticeCodec().find(noticeUid))
        shell::FrontController::instance().doAlertNotice(*notice);
}

} // namespace mirel::game
