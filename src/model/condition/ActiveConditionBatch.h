#pragma once

#include "model/content/BaseItem.h"

#include <cstdint>
#include <memory>

namespace mirel::game {
class QuestStep;
}

namespace mirel::model {

struct ActiveConditionBatch;

/// One tracked condition. Its count lives in the player's scalars, under the condition's uid.
class ActiveConditionBatchStep {
public:
    ActiveConditionBatchStep(ActiveConditionBatch& batch, const game::QuestStep& condition,
                             std::int32_t index);

    ActiveConditionBatch& batch() const { return _batch; }
    const game::QuestStep& condition() const { return _condition; }
    const std::string& uid() const;
    const std::string& type() const;
    const std::string& key() const;
    const std::string& location() const;
    double count() const;
    /// The position in the batch, counted from 1.
    std::int32_t index() const { return _index; }

    /// For an "ADD_MORE" step, what the player held of its key when the quest started.
    std::int32_t initCount = 0;
    bool isComplete = false;

private:
    ActiveConditionBatch& _batch;
    const game::QuestStep& _condition;
    std::int32_t _index;
};

/// The tracked conditions of one container.
struct ActiveConditionBatch {
    Strings tags;
    std::string uid;
    std::string type;
    bool isComplete = false;
    std::vector<std::unique_ptr<ActiveConditionBatchStep>> steps;
};

} // namespace mirel::model
