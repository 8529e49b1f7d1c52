/*
 * Brings the player's scalars in line with records that the remote server holds, by comparing them
 * with what is stored locally. Both creditDifference methods read the stored records afresh, skip
 * entries whose amounts are not finite numbers, note what they credit in a record, and pass the
 * amounts to their own credit.
 */
#include "core/localserver/service/CreditServices.h"

#include "core/localserver/dao/Daos.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/rules/ConditionService.h"
#include "foundation/Log.h"
#include "foundation/Upward.h"
#include "model/Model.h"
#include "model/content/QuestType.h"

#include <cmath>

namespace mirel::localserver {

namespace {

/// NaN when the record ends before it.
double numberAt(const Strings& fields, std::size_t index) {
    return index < fields.size() ? toNumber(fields[index]) : NOT_A_NUMBER;
}

} // namespace

bool QorvService::creditDifference(const ServerRecords& grants) {
    auto stored = QorvDao().select();
    bool credited = false;
    for (const auto& [uid, fields] : grants) {
        const double quantity = numberAt(fields, 1);
        if (!std::isfinite(quantity)) {
            Log::error("Skipping the grant of " + uid + ", which has no quantity");
            // Skipped before a record is made or changed, so a later valid grant is still credited
            // in full.
            continue;
        }
        // A uid without a record gets an empty pointer here, which the next lines fill.
        auto& record = stored[uid];
        if (!record) {
            record = std::make_shared<QorvModel>(uid);
            record->logNew();
        }
        if (const double difference = quantity - record->quantity(); difference != 0) {
            // Stores the total, not the change: with 5 stored, a grant of 8 credits 3, and the
            // same grant again credits nothing.
            record->setQuantity(quantity);
            credit(uid, quantity, difference);
            credited = true;
        }
    }
    return credited;
}

void QorvService::credit(const std::string& uid, double quantity, double difference) {
    model::Model& model = model::Model::instance();
    if (model.getItemCodec(uid) != &model.questCodec())
        return scalars().addScalar(uid, difference);
    // A quest's quantity is a state and no count, so it is set rather than added.
    if (quantity != GameConstants::QUEST_STATE_COMPLETE)
        return scalars().setScalar(uid, quantity);

    // The player is left to finish the quest, with all of its steps done.
    scalars().setScalar(uid, GameConstants::QUEST_STATE_ACTIVE);
    for (const auto* step : model.questCodec().getItem(uid).steps)
        ConditionService::instance().reward(step->uid);
}

bool MonetizationService::creditDifference(const ServerRecords& credits) {
    const auto stored = MonetizationTokenDao().select();
    bool credited = false;
    for (const auto& [token, fields] : credits) {
        if (stored.contains(token))
            continue;
        const double date = numberAt(fields, 1);
        const double softCash = numberAt(fields, 2);
        const double hardCash = numberAt(fields, 3);
        if (!std::isfinite(softCash) || !std::isfinite(hardCash)) {
            Log::error("Skipping an offer-wall credit whose amounts are no numbers");
            continue;
        }

        MonetizationTokenModel record(token);
        record.logNew();
        // A bad date does not hold back the money; it is stored as 0.
        record.setDate(std::isfinite(date) ? date : 0);
        record.setSoftCash(softCash);
        record.setHardCash(hardCash);
        credit("GOLD", softCash);
        credit("GEMSTONE", hardCash);
        // Also true when both amounts are 0: the token is new and now has a record.
        credited = true;
    }
    return credited;
}

void MonetizationService::credit(const std::string& currency, double amount) {
    if (amount == 0)
        return;
    Upward::logInAppCurrencyAction("transaction", "offer", "tapjoy", {toText(amount) + "*" + currency},
                                   false);
    scalars().addScalar(currency, amount);
}

} // namespace mirel::localserver
