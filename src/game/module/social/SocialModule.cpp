#include "game/module/social/SocialModule.h"

#include "game/module/social/AlliesList.h"
#include "model/Model.h"

namespace mirel::game {

void SocialModule::setup() {
    model::Model::instance().allyList().requestFromPage();
}

} // namespace mirel::game
