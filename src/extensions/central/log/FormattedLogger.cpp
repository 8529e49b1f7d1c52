/*
 * Expands a log call into a finished message and hands it to the injected writer, with a member
 * pointer selecting the level. The trace writer adds level and source and passes the line to the
 * debug trace, and for errors and warnings to the game's log too. The class tables here are what
 * let a hub fill the logger's writer; until then the logger drops its messages.
 */
#include "extensions/central/log/FormattedLogger.h"

#include "foundation/Log.h"
#include "platform/DebugTrace.h"

#include <fmt/format.h>

namespace mirel::extensions::central {

namespace {

void trace(std::string_view level, std::string_view source, std::string_view message) {
    platform::debugTrace(fmt::format("{}: [{}] {}", level, source, message));
}

// Neither interface has a `make`, so instantiating one by name fails; the tables serve as bases of
// `TraceLogWriter`.
constexpr ClassDescription LOG_WRITER_CLASS{.type = ILogWriter::TYPE};
constexpr ClassDescription CENTRAL_COMPONENT_CLASS{.type = ICentralComponent::TYPE};

} // namespace

Class FormattedLogger::describeClass() {
    // Only `logWriter` carries the "Inject" mark; `logLevel` is listed for field queries, and
    // injection leaves it alone.
    static constexpr MemberDescription MEMBERS[] = {
        injectedField<FormattedLogger, ILogWriter, &FormattedLogger::logWriter>("logWriter"),
        {.kind = MemberKind::VARIABLE, .name = "logLevel", .type = {"", "uint"}},
    };
    static constexpr ClassDescription DESCRIPTION{
        .type = TYPE, .instanceMembers = MEMBERS, .make = &makeInstance<FormattedLogger>};
    return &DESCRIPTION;
}

void FormattedLogger::write(Level level, std::string_view source, std::string_view format,
                            std::initializer_list<Value> arguments) {
    // Checked before the format is expanded, so without a writer even a malformed format throws
    // nothing.
    if (!logWriter)
        return;
    const std::string message = getMessage(format, arguments);
    ((*logWriter).*level)(source, message);
}

std::string FormattedLogger::getMessage(std::string_view format, std::initializer_list<Value> arguments) const {
    // Skips the placeholder: {Value(), 7} leaves one argument, {Value()} leaves none. The list
    // must hold at least that first element, because `subspan(1)` of an empty span is undefined.
    return sprintfValues(format, std::span(arguments.begin(), arguments.size()).subspan(1));
}

Class TraceLogWriter::describeClass() {
    // With no marked field here or in the bases, the writer can be registered in a hub that holds
    // nothing yet.
    static constexpr Class BASES[] = {&LOG_WRITER_CLASS, &CENTRAL_COMPONENT_CLASS};
    static constexpr ClassDescription DESCRIPTION{
        .type = TYPE, .bases = BASES, .make = &makeInstance<TraceLogWriter>};
    return &DESCRIPTION;
}

void TraceLogWriter::error(std::string_view source, std::string_view message) {
    trace("ERROR", source, message);
    // The message is passed as an argument, not as the format, so braces in it are not expanded
    // again.
    mirel::Log::error(fmt::format("[{}] {}", source, message));
}

void TraceLogWriter::warn(std::string_view source, std::string_view message) {
    trace("WARN", source, message);
    mirel::Log::warn(fmt::format("[{}] {}", source, message));
}

void TraceLogWriter::info(std::string_view source, std::string_view message) {
    trace("INFO", source, message);
}

void TraceLogWriter::verbose(std::string_view source, std::string_view message) {
    trace("VERBOSE", source, message);
}

} // namespace mirel::extensions::central
