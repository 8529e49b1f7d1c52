/*
 * Hands each message to the sink set last, or prints it as a line on standard error when that sink
 * tests false.
 */
#include "base/Warnings.h"

#include <fmt/format.h>

namespace mirel {
namespace {

Callback<void(const std::string&)>& warningSink() {
    // Built on first use, so a warning during static initialization finds it ready.
    static Callback<void(const std::string&)> sink;
    return sink;
}

} // namespace

void warn(const std::string& message) {
    if (warningSink())
        warningSink()(message);
    else
        fmt::print(stderr, "{}\n", message);
}

void setWarningSink(Callback<void(const std::string&)> sink) {
    warningSink() = std::move(sink);
}

} // namespace mirel
