#pragma once

#include "base/Value.h"

#include <future>
#include <memory>
#include <optional>
#include <string>

namespace mirel::loading {

struct WebResponseError {
    static constexpr int NO_DATA = 20;
    static constexpr int NOT_JSON = 30;
    static constexpr int INVALID_REQUEST = 40;
    static constexpr int TIMEOUT = 408;
    static constexpr int IO_ERROR = 2032;
    static constexpr int SECURITY_ERROR = 2048;

    std::string type;
    int code = 0;
    std::string message;
    bool fatal = false; ///< asking again cannot help
    int retryTime = -1;

    Value toValue() const;
};

/// The outcome of one web request.
struct WebResponse {
    bool success = false;

    /// The parsed reply of a JSON request; null for other requests and on failure.
    Value data;

    /// The reply of a text or binary request.
    std::string body;
    /// What the request's `workOnBody` made of `body` on another thread, when it was begun.
    std::shared_future<std::shared_ptr<void>> bodyWork;

    std::optional<WebResponseError> error;
};

/// Looks at a successful reply before the completion callbacks do, and may change it.
class IValidateResults {
public:
    virtual ~IValidateResults() = default;
    virtual void validate(WebResponse& response) = 0;
};

} // namespace mirel::loading
