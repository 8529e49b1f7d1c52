#include "game/module/social/AlliesList.h"

#include "shell/FrontController.h"

namespace mirel::game {

Ally* AlliesList::getWorldOwner() const {
    return find(shell::FrontController::instance().currentWorldOwnerId);
}

} // namespace mirel::game
