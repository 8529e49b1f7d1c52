/*
 * Describes conversations and their steps as tables of named columns, and plays a conversation by
 * a cursor kept in the row itself. A player of the conversation resets the cursor, then asks for
 * steps until it gets null. Because the cursor lives in the row, two readers of the same row would
 * move each other on.
 */
#include "model/content/ConversationData.h"

#include "model/content/ColumnTable.h"
#include "model/content/RowFiles.h"
#include "model/content/SoundFile.h"

namespace mirel::game {

const model::ColumnTable& ConversationStepData::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"speaker", &ConversationStepData::speaker},
                                              {"actor1", &ConversationStepData::actor1},
                                              {"actor2", &ConversationStepData::actor2},
                                              {"exit", &ConversationStepData::exit},
                                              {"exitTransition", &ConversationStepData::exitTransition},
                                              {"enterTransition", &ConversationStepData::enterTransition},
                                              {"reward", &ConversationStepData::reward},
                                              {"sfx", &ConversationStepData::sfx},
                                              {"dialogue", &ConversationStepData::dialogue},
                                              {"buttonText", &ConversationStepData::buttonText},
                                              {"skipText", &ConversationStepData::skipText},
                                          }};
    return table;
}

const model::ColumnTable& ConversationData::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"conversationSteps", &ConversationData::conversationSteps},
                                              {"reward", &ConversationData::reward},
                                              {"showOnce", &ConversationData::showOnce},
                                          }};
    return table;
}

ConversationStepData* ConversationData::getNextStep() {
    // The cursor grows even past the end. With two steps, three calls read the indexes 0, 1 and 2
    // and give the first step, the second, then null. Later calls stay null until `reset`, which a
    // second showing therefore needs.
    const std::size_t index = currentStep++;
    return index < conversationSteps.size() ? conversationSteps[index] : nullptr;
}

std::string ConversationData::getActorImageURN(std::string_view portrait) const {
    // A step with a lone actor has no second portrait, so an empty name is an ordinary case here,
    // unlike a missing icon.
    return optionalIconUri(*this, portrait, "null actorImage for ConversationData : ");
}

} // namespace mirel::game
