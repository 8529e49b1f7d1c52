/*
 * Routes the manifest service's messages to one replaceable log. The `cms::Log` functions pass
 * each message to the object held by `Installed`, which starts as a `TraceLog` and is replaced by
 * `setLog`.
 */
#include "loading/CmsLog.h"

#include "base/Instances.h"
#include "foundation/Log.h"

#include <fmt/format.h>

namespace mirel::loading {

void CMSLoggingWrapper::error(const std::string& message) {
    Log::error(message);
}

void CMSLoggingWrapper::warn(const std::string& message) {
    Log::warn(message);
}

void CMSLoggingWrapper::info(const std::string& message) {
    Log::info(message);
}

// Dropped unless the wrapper was created as verbose; `TraceLog` has no such switch and prints
// these messages like `info`.
void CMSLoggingWrapper::verbose(const std::string& message) {
    if (_verbose)
        Log::verbose(message);
}

namespace cms::Log {
namespace {

struct TraceLog : ICmsLog {
    void error(const std::string& message) override { fmt::print(stderr, "CMS error: {}\n", message); }
    void warn(const std::string& message) override { fmt::print(stderr, "CMS warning: {}\n", message); }
    void info(const std::string& message) override { fmt::print(stderr, "CMS: {}\n", message); }
    void verbose(const std::string& message) override { info(message); }
};

struct Installed : Singleton<Installed> {
    std::unique_ptr<ICmsLog> log = std::make_unique<TraceLog>();
};

} // namespace

// Destroys the previous log. The new one must not be null, because the functions below use it
// without a test.
void setLog(std::unique_ptr<ICmsLog> log) {
    Installed::instance().log = std::move(log);
}

void error(const std::string& message) {
    Installed::instance().log->error(message);
}

void warn(const std::string& message) {
    Installed::instance().log->warn(message);
}

void info(const std::string& message) {
    Installed::instance().log->info(message);
}

void verbose(const std::string& message) {
    Installed::instance().log->verbose(message);
}

} // namespace cms::Log

} // namespace mirel::loading
