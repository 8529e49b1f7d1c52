#pragma once

#include "model/content/StringList.h"

namespace mirel::sound {
class SoundFile;
}

namespace mirel::game {

/// A row of the table "ConversationStep": one line of a dialogue.
class ConversationStepData : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// 1 or less for the left actor, else the right.
    int speaker = 0;
    // Portraits under "icons/". Without `actor2` the left actor is alone.
    std::string actor1;
    std::string actor2;
    /// Exactly "true" on the step that ends the conversation.
    std::string exit;
    // Motions such as "actor2_outRight", before and after the portraits change.
    Strings exitTransition;
    Strings enterTransition;
    std::string reward;
    sound::SoundFile* sfx = nullptr;
    const model::StringValue* dialogue = model::NO_VALUE;
    const model::StringValue* buttonText = model::NO_VALUE;
    const model::StringValue* skipText = model::NO_VALUE;
};

/// A row of the table "Conversation", with the cursor of the window that plays it.
class ConversationData : public model::BaseItem {
public:
    /// The value of the conversation's scalar once it has been seen.
    static constexpr int COMPLETE = 1000;

    const model::ColumnTable& columns() const override;

    void reset() { currentStep = 0; }
    /// The step at the cursor, or null past the last. The cursor moves on either way.
    ConversationStepData* getNextStep();
    /// Empty, with a warning in the log, for an empty name.
    std::string getActorImageURN(std::string_view portrait) const;

    std::vector<ConversationStepData*> conversationSteps;
    Strings reward;
    std::string showOnce;
    std::size_t currentStep = 0;
};

/// The table "Conversation".
class ConversationCodec : public model::Codec<ConversationData> {
public:
    ConversationData& getConversationData(std::string_view uid) { return getItem(uid); }
};

/// The table "ConversationStep".
class ConversationStepCodec : public model::Codec<ConversationStepData> {
public:
    ConversationStepData& getConversationStepData(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
