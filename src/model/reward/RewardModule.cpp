/*
 * Describes the columns of a reward row and registers their table under the name "Reward".
 */
#include "model/reward/RewardModule.h"

#include "model/Model.h"
#include "model/content/ColumnTable.h"

namespace mirel::model {

const ColumnTable& Reward::columns() const {
    // Built at the first call, then shared by all rows.
    static const ColumnTable table{BaseItem::columns(),
                                   {
                                       {"reward", &Reward::reward},
                                   }};
    return table;
}

void RewardModule::setup() {
    Model::instance().setCastingRule("Reward", _rewardCodec);
}

} // namespace mirel::model
