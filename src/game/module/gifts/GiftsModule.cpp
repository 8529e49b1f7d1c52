#include "game/module/gifts/GiftsModule.h"

#include "core/CommandCallManager.h"
#include "core/localserver/config/GameStatus.h"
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
        .onFailure(shell::ICommandCall::FailureCallback::unowned(
            [onClaimed](shell::ICommandCall&, const shell::Reply& reply) {
                // A gift that the content does not know is never paid, however often it is claimed: it is
                // let go, and the failure told as any other.
                if (reply.status == localserver::GameStatus::META_NOT_FOUND.getCode())
                    onClaimed();
                return false;
            }))
        .call();
}

} // namespace mirel::game
