#pragma once

#include "base/Instances.h"
#include "model/content/ConversationData.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// Scripted dialogues between characters.
class ConversationModule : public ui::IModule, public Singleton<ConversationModule> {
public:
    /// The client data that lists the conversations granted but not yet acknowledged, oldest first.
    static constexpr char CONVERSATION_PENDING[] = "conversationPending";

    void setup() override;

    /// Reopens the first conversation that was granted but never acknowledged.
    void resume();

    ConversationCodec& conversationCodec() { return _conversationCodec; }
    ConversationStepCodec& conversationStepCodec() { return _conversationStepCodec; }

private:
    ConversationCodec _conversationCodec;
    ConversationStepCodec _conversationStepCodec;
};

} // namespace mirel::game
