/*
 * Gives an error as a map under its field names, which the request record prints as JSON.
 */
#include "loading/WebResponse.h"

namespace mirel::loading {

Value WebResponseError::toValue() const {
    return Value::map(
        {{"type", type}, {"code", code}, {"message", message}, {"fatal", fatal}, {"retryTime", retryTime}});
}

} // namespace mirel::loading
