/*
 * An in-memory log writer for tests: the four level methods funnel into one private formatter,
 * which appends to a public list that a test reads back in call order.
 */
#pragma once

#include "extensions/central/log/FormattedLogger.h"

#include <fmt/format.h>

namespace mirel::extensions::central {

/// Keeps what it is told, a line a message.
class KeptLines : public ILogWriter {
public:
    static Class describeClass() {
        static constexpr ClassDescription DESCRIPTION{.type = {"tests", "KeptLines"}};
        return &DESCRIPTION;
    }
    Class classDescription() const override { return describeClass(); }

    void error(std::string_view source, std::string_view message) override { keep("E", source, message); }
    void warn(std::string_view source, std::string_view message) override { keep("W", source, message); }
    void info(std::string_view source, std::string_view message) override { keep("I", source, message); }
    void verbose(std::string_view source, std::string_view message) override { keep("V", source, message); }

    Strings lines;

private:
    // Tests compare whole lines, so the format is part of the contract: warn with source "NATIVE
    // a, null" and message "low" is kept as "W NATIVE a, null: low".
    void keep(std::string_view level, std::string_view source, std::string_view message) {
        lines.push_back(fmt::format("{} {}: {}", level, source, message));
    }
};

} // namespace mirel::extensions::central
