/*
 * Runs one HTTP request and repeats it after transport failures and server errors until it gets a
 * final answer, runs out of attempts or is canceled. `load` checks the preconditions and calls
 * `startAttempt`; the transfer reports to `onAnswer`, which completes the load or goes to
 * `onFailed`, and that sets a timer back to `startAttempt` or gives up. The public fields hold the
 * outcome and are filled before the matching event is raised, so listeners can read them.
 */
#include "extensions/central/net/AutoRetryURLLoader.h"

#include "extensions/central/CentralHub.h"
#include "extensions/central/log/FormattedLogger.h"
#include "platform/Random.h"

#include <cmath>
#include <stdexcept>

namespace mirel::extensions::central {

namespace {

constexpr const char* SOURCE = "AutoRetryURLLoader";

std::string unknownIfNone(const auto& value) {
    return value ? toText(static_cast<double>(*value)) : "?";
}

} // namespace

AutoRetryURLLoader::AutoRetryURLLoader(AutoRetryURLLoaderOptions loaderOptions) : options(std::move(loaderOptions)) {
    if (!options.calculateTimeout) {
        // Captures a copy of the base, so changing `options.timeoutMSBase` later does not alter
        // the default wait.
        options.calculateTimeout = [base = options.timeoutMSBase](std::uint32_t attempts) {
            return getRandomizedExponentialTimeout(attempts, base);
        };
    }
}

AutoRetryURLLoader::~AutoRetryURLLoader() {
    // The timer's callback points at this object and must not fire after it is gone.
    if (pendingRetryToken != 0)
        Clock::cancel(pendingRetryToken);
}

Class AutoRetryURLLoader::describeClass() {
    static constexpr MemberDescription MEMBERS[] = {
        injectedField<AutoRetryURLLoader, FormattedLogger, &AutoRetryURLLoader::log>("log"),
    };
    static constexpr ClassDescription DESCRIPTION{.type = TYPE, .instanceMembers = MEMBERS};
    return &DESCRIPTION;
}

double AutoRetryURLLoader::getRandomizedExponentialTimeout(std::uint32_t attempt, std::int32_t timeoutMSBase) {
    // Attempt 0 counts as 1. With a base of 1000, attempt 3 gives a low of 8000 and a high of
    // 16000, and the random part is cut to whole milliseconds.
    const double a = attempt == 0 ? 1 : attempt;
    const double low = std::pow(2.0, a) * timeoutMSBase;
    const double high = std::pow(2.0, a + 1) * timeoutMSBase;
    return low + toUint(platform::Random::next() * (high - low));
}

FormattedLogger& AutoRetryURLLoader::logger() {
    // This shared pointer has no owner, so it never deletes the hub's logger. Later steps use
    // `log` without a check, which is why `load` and `cancel` call this before anything is logged.
    if (!log)
        log = std::shared_ptr<FormattedLogger>(std::shared_ptr<FormattedLogger>(), &CentralHub::log());
    return *log;
}

void AutoRetryURLLoader::raise(std::string_view type) {
    if (hasEventListener(type))
        dispatchEvent(type);
}

void AutoRetryURLLoader::load() {
    if (canceled)
        throw std::logic_error("Load was previously canceled. This instance is not reusable.");
    if (completed)
        throw std::logic_error("Load was previously completed. This instance is not reusable.");
    if (_loader)
        throw std::logic_error("Load is currently in progress. Only one load request may be issued per instance.");
    logger();
    if (!options.urlRequestFactory) {
        const char* message =
            "Unable to load. An AutoRetryURLLoaderOptions.urlRequestFactory is required for the AutoRetryURLLoader.";
        log->error(SOURCE, message);
        throw std::logic_error(message);
    }
    startAttempt();
}

void AutoRetryURLLoader::startAttempt() {
    // The timer has fired or never existed, so its token must not be canceled later.
    pendingRetryToken = 0;
    if (attempt > 0)
        raise(RETRYING);
    // A RETRYING listener may have called `cancel`, and then no new transfer may start.
    if (canceled)
        return;
    _loader.reset();
    ++attempt;
    error.reset();
    request = options.urlRequestFactory();
    if (request->url.empty()) {
        const char* message = "Unable to load. The AutoRetryURLLoaderOptions.urlRequestFactory did not return a "
                              "request: it gave no request object.";
        log->error(SOURCE, message);
        throw std::logic_error(message);
    }
    _loader = platform::Http::instance().start(*request, {this, &AutoRetryURLLoader::onAnswer});
    log->info(SOURCE, "Started attempt %s of %s request to %s", attempt, request->method, shown(request->url));
    log->verbose(SOURCE, "Request Data: %s", shown(request->body));
}

void AutoRetryURLLoader::onAnswer(platform::HttpResponse& response) {
    // The count is read before the reset, which gives up the transfer.
    progress = _loader ? std::optional(_loader->bytesLoaded()) : std::nullopt;
    _loader.reset();
    // Status 0 means that no answer came, so `responseStatus` keeps what an earlier attempt left:
    // a 503 followed by a dropped connection still shows 503.
    if (response.status != 0) {
        responseStatus = ResponseStatus{response.status, response.url};
        log->verbose(SOURCE, "Response Status for %s request to %s: %s. URL: %s", request->method,
                     shown(request->url), response.status, shown(response.url));
        raise(HTTP_STATUS);
    }
    raise(PROGRESS);
    // A server that cannot serve now is as good as none: only the client's own errors are answers.
    if (response.status == 0 || response.status >= 500) {
        error = "IO Error";
        return onFailed();
    }
    data = response.body;
    completed = true;
    log->info(SOURCE, "Load complete for %s request to %s. Status: %s. Bytes Loaded: %s", request->method,
              shown(request->url),
              responseStatus ? toText(responseStatus->status) : "?", unknownIfNone(progress));
    raise(Event::COMPLETE);
}

void AutoRetryURLLoader::onFailed() {
    // `attempt` already counts the one that just failed: with a maximum of 5, the fifth failure
    // ends here. `error` stays set, which lets a listener tell this "complete" from that of a
    // success.
    if (attempt >= static_cast<std::uint32_t>(options.maxAttempts)) {
        completed = true;
        log->error(SOURCE, "Failed to load %s request to %s. After %s attempts. Last error: %s", request->method,
                   shown(request->url), attempt, *error);
        raise(IO_ERROR);
        raise(Event::COMPLETE);
        return;
    }
    raise(SCHEDULING_RETRY);
    if (canceled)
        return;
    const double wait = options.calculateTimeout(attempt);
    log->info(SOURCE, "Error during load for %s request to %s. Starting attempt %s in %s Milliseconds",
              request->method, shown(request->url), attempt + 1, wait);
    pendingRetryToken = Clock::schedule({this, &AutoRetryURLLoader::startAttempt}, Millis(static_cast<long>(wait)));
}

void AutoRetryURLLoader::cancel() {
    if (canceled || completed) {
        raise(Event::COMPLETE);
        return;
    }
    // Canceling before `load` is allowed: there is no request yet, so the log line gets empty
    // texts, and a later `load` throws.
    logger();
    canceled = true;
    if (pendingRetryToken != 0)
        Clock::cancel(std::exchange(pendingRetryToken, 0));
    _loader.reset();
    log->info(SOURCE, "Canceled %s request to %s.", request ? request->method : "", request ? shown(request->url) : "");
    raise(Event::COMPLETE);
}

} // namespace mirel::extensions::central
