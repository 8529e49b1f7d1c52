/*
 * Hands the conversation codecs to the model, and brings back a dialogue the player has not yet
 * acknowledged by looking up its uid and asking the HUD for a window.
 */
#include "game/module/conversation/ConversationModule.h"

#include "foundation/Log.h"
#include "hud/HUD.h"
#include "model/Model.h"
#include "model/reward/RewardModule.h"

namespace mirel::game {

void ConversationModule::setup() {
    model::Model::instance().setCastingRule("Conversation", _conversationCodec);
    model::Model::instance().setCastingRule("ConversationStep", _conversationStepCodec);
}

void ConversationModule::resume() {
    // Only the first entry counts: "intro,shop" gives "intro", and the rest of the list is left
    // alone.
    const std::string uid = before(model::player().clientData().getStringData(CONVERSATION_PENDING), ",");
    // A sequenced reward that stands at this conversation opens it by itself.
    if (uid.empty() || uid == model::RewardModule::instance().playerSequenceReward().getCurrent())
        return;
    if (auto* conversation = _conversationCodec.find(uid))
        hud::HUD::instance().openConversationWindow(*conversation);
    else
        Log::warn("Trying to reward a conversation that does not exist.");
}

} // namespace mirel::game
