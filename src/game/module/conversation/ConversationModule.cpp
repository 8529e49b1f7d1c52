#include "game/module/conversation/ConversationModule.h"

#include "model/Model.h"

namespace mirel::game {

void ConversationModule::setup() {
    model::Model::instance().setCastingRule("Conversation", _conversationCodec);
    model::Model::instance().setCastingRule("ConversationStep", _conversationStepCodec);
    // TODO: add `resume`, which reopens the first pending conversation, and the window.
}

} // namespace mirel::game
