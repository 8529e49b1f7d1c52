#pragma once

#include "base/Events.h"
#include "extensions/central/TypeUtility.h"
#include "foundation/Clock.h"
#include "platform/Http.h"

#include <functional>
#include <memory>
#include <optional>

namespace mirel::extensions::central {

class FormattedLogger;

struct AutoRetryURLLoaderOptions {
    explicit AutoRetryURLLoaderOptions(std::function<platform::HttpRequest()> factory)
        : urlRequestFactory(std::move(factory)) {}

    /// The first attempt included; at least 1.
    std::int32_t maxAttempts = 5;
    std::int32_t timeoutMSBase = 1000;
    /// Makes the request anew for each attempt.
    std::function<platform::HttpRequest()> urlRequestFactory;
    /// Milliseconds to wait after that many attempts.
    std::function<double(std::uint32_t attempts)> calculateTimeout;
    /// What the log shows of an address or a body that holds secrets.
    std::function<std::string(const std::string&)> mask;
};

/// The status of the last answer, and where it came from.
struct ResponseStatus {
    int status = 0;
    std::string url;
};

/// One HTTP request, repeated after a transport failure with a randomized wait that doubles each time, up to
/// a number of attempts. A server that does not answer, or answers with a server error (5xx), is a
/// transport failure; any other answer completes the load, whatever its status. Completion ("complete") is
/// raised in every case: success, the last failure, cancel. "ioError" comes only with the last failure.
/// An instance serves one load.
class AutoRetryURLLoader : public EventDispatcher, public virtual CentralObject {
public:
    static constexpr TypeName TYPE{"com.norvane.central.net", "AutoRetryURLLoader"};
    static constexpr std::string_view RETRYING = "RETRYING";
    static constexpr std::string_view SCHEDULING_RETRY = "SCHEDULING_RETRY";
    static constexpr std::string_view IO_ERROR = "ioError";
    static constexpr std::string_view HTTP_STATUS = "httpStatus";
    static constexpr std::string_view PROGRESS = "progress";

    explicit AutoRetryURLLoader(AutoRetryURLLoaderOptions options);
    ~AutoRetryURLLoader() override;

    static Class describeClass();
    Class classDescription() const override { return describeClass(); }

    /// The wait after `attempt` failures: from 2^a to 2^(a+1) times the base, a at least 1.
    static double getRandomizedExponentialTimeout(std::uint32_t attempt, std::int32_t timeoutMSBase);

    /// Throws when the instance was used, or its factory gives nothing.
    void load();
    void cancel();

    std::shared_ptr<FormattedLogger> log;

    AutoRetryURLLoaderOptions options;
    std::optional<std::string> data;
    std::optional<std::string> error;
    std::optional<ResponseStatus> responseStatus;
    std::optional<std::size_t> progress;
    std::uint32_t attempt = 0;
    std::optional<platform::HttpRequest> request;
    bool canceled = false;
    bool completed = false;
    Clock::Id pendingRetryToken = 0;

private:
    void startAttempt();
    void onAnswer(platform::HttpResponse& response);
    void onFailed();
    void raise(std::string_view type);
    std::string shown(const std::string& text) const { return options.mask ? options.mask(text) : text; }
    FormattedLogger& logger();

    std::unique_ptr<platform::HttpTransfer> _loader;
};

} // namespace mirel::extensions::central
