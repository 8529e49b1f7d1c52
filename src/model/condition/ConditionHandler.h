#pragma once

#include "base/OrderedMap.h"
#include "model/condition/ActiveConditionBatch.h"

namespace mirel::model {

/// Hears from the tracker how the conditions of a container advance.
class IConditionHandler {
public:
    virtual ~IConditionHandler() = default;

    virtual void batchAdded(const ActiveConditionBatch& batch) = 0;
    virtual void batchStepInit(const ActiveConditionBatchStep& step) = 0;
    virtual void batchStepProgress(const ActiveConditionBatchStep& step) = 0;
    virtual void batchCompleted(const ActiveConditionBatch& batch) = 0;
};

/// Moves a quest through its states in the quest book as its conditions advance.
class QuestConditionHandler : public IConditionHandler {
public:
    void batchAdded(const ActiveConditionBatch& batch) override;
    void batchStepInit(const ActiveConditionBatchStep& step) override;
    void batchStepProgress(const ActiveConditionBatchStep& step) override;
    void batchCompleted(const ActiveConditionBatch& batch) override;
};

/// Whether a timed quest has run out, or was skipped or declined.
bool isQuestOutOfTime(const std::string& questUid);

/// Passes each report on to the handler of the container's type.
class ConditionHandler : public IConditionHandler {
public:
    ConditionHandler();

    void batchAdded(const ActiveConditionBatch& batch) override;
    void batchStepInit(const ActiveConditionBatchStep& step) override;
    void batchStepProgress(const ActiveConditionBatchStep& step) override;
    void batchCompleted(const ActiveConditionBatch& batch) override;

private:
    IConditionHandler& handlerOf(const ActiveConditionBatch& batch);

    OrderedMap<std::unique_ptr<IConditionHandler>> _handlers;
};

} // namespace mirel::model
