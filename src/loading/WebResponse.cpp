#include "loading/WebResponse.h"

namespace mirel::loading {

Value WebResponseError::toValue() const {
    return Value::map(
        {{"type", type}, {"code", code}, {"message", message}, {"fatal", fatal}, {"retryTime", retryTime}});
}

Value WebResponse::toValue() const {
    return Value::map({{"success", success}, {"data", data}, {"error", error ? error->toValue() : Value()}});
}

} // namespace mirel::loading
