/*
 * Ties a quest step from the content to its place in a batch. The step's texts and count are read
 * through the referenced condition, which must therefore outlive it.
 */
#include "model/condition/ActiveConditionBatch.h"

#include "base/Numbers.h"
#include "model/Model.h"
#include "model/condition/ConditionManager.h"
#include "model/content/QuestStep.h"

namespace mirel::model {

ActiveConditionBatchStep::ActiveConditionBatchStep(ActiveConditionBatch& batch,
                                                   const game::QuestStep& condition, std::int32_t index)
    : _batch(batch), _condition(condition), _index(index) {
    // Only this type needs a starting amount. It is read once, from a scalar of its own: uid "s1"
    // reads "Q0_s1".
    if (type() == ConditionManager::CONDITION_TYPE_ADD_MORE)
        initCount = toInt(Model::instance().playerData().getScalar("Q0_" + uid()));
}

const std::string& ActiveConditionBatchStep::uid() const {
    return _condition.uid;
}

const std::string& ActiveConditionBatchStep::type() const {
    return _condition.type;
}

const std::string& ActiveConditionBatchStep::key() const {
    return _condition.key;
}

const std::string& ActiveConditionBatchStep::location() const {
    return _condition.location;
}

double ActiveConditionBatchStep::count() const {
    return _condition.count;
}

} // namespace mirel::model
