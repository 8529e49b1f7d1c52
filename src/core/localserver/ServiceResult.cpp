/*
 * Builds results and fills them in, each setter returning the same object so that calls can be
 * chained.
 */
#include "core/localserver/ServiceResult.h"

namespace mirel::localserver {

ServiceResult ServiceResult::build(CommandStatus status, Value reason) {
    // Starts with no data and no delta.
    ServiceResult result;
    result.status(status, std::move(reason));
    return result;
}

ServiceResult& ServiceResult::data(Value data) {
    _data = std::move(data);
    return *this;
}

ServiceResult& ServiceResult::status(CommandStatus status, Value reason) {
    _status = status;
    _reason = std::move(reason);
    return *this;
}

} // namespace mirel::localserver
