/*
 * Binds the columns of build sequences and their steps to fields, and tells whether the player can
 * pay for a step. A sequence row refers to its step rows through its "steps" column, while costs,
 * times and rewards sit on the steps.
 */
#include "model/content/BuildSequence.h"

#include "model/content/ActionType.h"
#include "model/content/Buildable.h"
#include "model/content/ColumnTable.h"
#include "model/player/InventoryChecker.h"

#include <fmt/format.h>

namespace mirel::game {

const model::ColumnTable& SequenceStep::columns() const {
    // A new field of a step stays at its default until it is listed here under its column name.
    static const model::ColumnTable table{
        BaseItem::columns(),
        {
            {"repeatCount", &SequenceStep::repeatCount},
            {"waitTimeMs", &SequenceStep::waitTimeMs},
            {"actionTimeMs", &SequenceStep::actionTimeMs},
            {"noactionFrameable", &SequenceStep::noactionFrameable},
            {"actionStartReward", &SequenceStep::actionStartReward},
            {"action", &SequenceStep::action},
            {"level", &SequenceStep::level},
            {"cost", &SequenceStep::cost},
            {"requirement", &SequenceStep::requirement},
            {"minorReward", &SequenceStep::minorReward},
            {"stats", &SequenceStep::stats},
            {"noactionTimeMs", &SequenceStep::noactionTimeMs},
            {"noactionBuildable", &SequenceStep::noactionBuildable},
            {"artHint", &SequenceStep::artHint},
            {"tooltips", &SequenceStep::tooltips},
            {"readyAction", &SequenceStep::readyAction},
            {"indicatorFrame", &SequenceStep::indicatorFrame},
            {"completeIndicatorFrame", &SequenceStep::completeIndicatorFrame},
            {"particles", &SequenceStep::particles},
        }};
    return table;
}

// The checker's answer is negated, as it is truthy when the list is not covered. Just the cost is
// asked about; the step's requirement is not looked at.
bool SequenceStep::canUserComplete() const {
    return !model::InventoryChecker::instance().checkHasInventoryList(cost);
}

std::string SequenceStep::toString() const {
    // The time shown is the wait alone, without the action time: a step "dig" that waits 500 reads
    // "uid: dig time_ms: 500".
    return fmt::format("uid: {} time_ms: {}", uid, waitTimeMs);
}

const model::ColumnTable& BuildSequence::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"completeAction", &BuildSequence::completeAction},
                                              {"steps", &BuildSequence::steps},
                                          }};
    return table;
}

} // namespace mirel::game
