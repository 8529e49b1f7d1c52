/*
 * Keeps log entries in memory, drops the oldest beyond a limit and exports them as text. The
 * writing methods meet in `record`, which applies the switch and the level, stores the entry and
 * then tells the listeners. Readers get copies, so later entries do not change what they hold.
 */
#include "extensions/CentralLog.h"

#include "base/Warnings.h"
#include "platform/Application.h"
#include "platform/Time.h"

#include <fmt/format.h>

namespace mirel::extensions::central {

constinit const LogType LogType::VERBOSE{"VERBOSE"};
constinit const LogType LogType::DEBUG{"DEBUG"};
constinit const LogType LogType::INFO{"INFO"};
constinit const LogType LogType::WARN{"WARN"};
constinit const LogType LogType::ERROR{"ERROR"};

std::string LogEntry::toString() const {
    return fmt::format("{} ({}): {}", time, type, message);
}

void Log::error(const std::string& message, bool throwError) {
    // The lowest possible needed level passes at every `logLevel`; only `ENABLED` can keep an
    // error out.
    record(std::numeric_limits<int>::min(), LogType::ERROR, message);
    if (throwError)
        throw LoggedError(message);
}

void Log::record(int neededLevel, LogType type, const std::string& message) {
    Log& log = instance();
    if (!log.ENABLED || log.logLevel < neededLevel)
        return;
    // The type's name is copied, so an entry does not depend on the text behind a custom type.
    log._entries.push_back({toUint(platform::Time::uptimeMs()), message, std::string(type.name)});
    // A loop, because `logLimit` may have been lowered by more than one since the last entry.
    // Trimming comes before the event, so listeners see the final list.
    while (log._entries.size() > log.logLimit)
        log._entries.pop_front();
    log._events.dispatchEvent(Event::CHANGE);
}

std::vector<LogEntry> Log::getAllLogEntries() {
    const auto& entries = instance()._entries;
    return {entries.begin(), entries.end()};
}

std::optional<LogEntry> Log::getLastLog() {
    const auto& entries = instance()._entries;
    return entries.empty() ? std::nullopt : std::optional(entries.back());
}

std::string Log::getLogAsString(int count) {
    const Log& log = instance();
    if (log.GetLogAsStringCallback)
        return log.GetLogAsStringCallback(count);

    const std::size_t held = log._entries.size();
    // With 10 entries held, 3 takes indexes 7 to 9 and -3 takes 0 to 2; a larger count takes all
    // 10. `llabs` widens first, so even the lowest int has an absolute value.
    const std::size_t wanted = count == 0 ? held : std::min<std::size_t>(held, std::llabs(count));
    const std::size_t first = count > 0 ? held - wanted : 0;
    Strings lines;
    for (std::size_t index = first; index < first + wanted; ++index)
        lines.push_back(log._entries[index].toString());
    return join(lines, "\n");
}

void Log::toClipBoard(const std::string& text) {
    try {
        if (const auto& callback = instance().ClipboardCallback)
            callback(text);
        else
            platform::Application::instance().setClipboardText(text);
    } catch (const std::exception& failure) {
        // A failed copy ends as a warning outside this log and does not reach the caller.
        mirel::warn(fmt::format("The log could not be copied: {}", failure.what()));
    }
}

} // namespace mirel::extensions::central
