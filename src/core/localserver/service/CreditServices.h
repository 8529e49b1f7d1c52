#pragma once

#include "core/localserver/service/AbstractService.h"

namespace mirel::localserver {

/// What the remote server holds for the player: the fields of each record, the first of which is its id.
using ServerRecords = OrderedMap<Strings>;

/// Credits the items that the remote server grants. A grant names the total that the player is to have had,
/// so only its change since the last time is credited, and a lowered one takes items away.
class QorvService : public AbstractService, public Singleton<QorvService> {
public:
    /// Each grant is uid and quantity. Answers whether any was credited.
    bool creditDifference(const ServerRecords& grants);

private:
    void credit(const std::string& uid, double quantity, double difference);
};

/// Credits the currency that was earned on the offer wall, each token once.
class MonetizationService : public AbstractService, public Singleton<MonetizationService> {
public:
    /// Each credit is token, date, soft cash and hard cash. Answers whether any was new.
    bool creditDifference(const ServerRecords& credits);

private:
    void credit(const std::string& currency, double amount);
};

} // namespace mirel::localserver
