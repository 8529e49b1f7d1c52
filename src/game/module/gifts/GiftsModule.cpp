#include "game/module/gifts/GiftsModule.h"

#include "core/CommandCallManager.h"
#include "model/Model.h"

namespace mirel::game {

void GiftsModule::setup() {
    model::Model::instance().setCastingRule("Gifts", _giftsCodec);
}

void GiftsModule::rewardGift(std::string_view giftUID, std::string_view requestID, Callback<> onClaimed) {
    shell::playerCommand("player.gifting.rewardGift")
        ->param("giftUID", giftUID)
        .param("requestID", requestID)
        // `onClaimed` is bound to its own owner.
        .onSuccess(shell::ICommandCall::SuccessCallback::unowned(
            [onClaimed](shell::ICommandCall&, const shell::Reply&) { onClaimed(); }))
        .call();
}

} // namespace mirel::game
