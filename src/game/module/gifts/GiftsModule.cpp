#include "game/module/gifts/GiftsModule.h"

#include "model/Model.h"
#include "shell/CommandCallManager.h"

namespace mirel::game {

void GiftsModule::setup() {
    model::Model::instance().setCastingRule("Gifts", _giftsCodec);
}

void GiftsModule::rewardGift(std::string_view giftUID) {
    shell::playerCommand("player.gifting.rewardGift")->param("giftUID", giftUID).call();
}

} // namespace mirel::game
