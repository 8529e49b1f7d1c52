#include "game/module/gifts/GiftsModule.h"

#include "core/CommandCallManager.h"
#include "model/Model.h"

namespace mirel::game {

void GiftsModule::setup() {
    model::Model::instance().setCastingRule("Gifts", _giftsCodec);
}

void GiftsModule::rewardGift(std::string_view giftUID) {
    shell::playerCommand("player.gifting.rewardGift")->param("giftUID", giftUID).call();
}

} // namespace mirel::game
