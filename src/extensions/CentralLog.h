#pragma once

#include "base/Events.h"
#include "base/Instances.h"

#include <deque>

/// The log of the device services and of purchase verification. It shares nothing with the game's `Log`.
namespace mirel::extensions::central {

struct LogType {
    std::string_view name;

    static const LogType VERBOSE;
    static const LogType DEBUG;
    static const LogType INFO;
    static const LogType WARN;
    static const LogType ERROR;
};

struct LogEntry {
    /// Milliseconds since the program started.
    std::uint32_t time;
    std::string message;
    std::string type;

    std::string toString() const;
};

struct LoggedError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A ring of the newest entries. Its settings are fields of `instance()`.
class Log : public Singleton<Log> {
public:
    /// With `throwError` it then throws a `LoggedError`, recorded or not.
    static void error(const std::string& message, bool throwError = false);
    static void warn(const std::string& message) { record(1, LogType::WARN, message); }
    static void info(const std::string& message) { record(2, LogType::INFO, message); }
    static void debug(const std::string& message) { record(3, LogType::DEBUG, message); }
    static void verbose(const std::string& message) { record(4, LogType::VERBOSE, message); }
    static void custom(LogType type, const std::string& message) { record(5, type, message); }

    /// A copy, oldest first.
    static std::vector<LogEntry> getAllLogEntries();
    static std::optional<LogEntry> getLastLog();
    /// A line an entry: all of them for 0, the last `count`, or the first `-count`.
    static std::string getLogAsString(int count = 0);
    static void clear() { instance()._entries.clear(); }

    static void copyLogToClipBoard() { toClipBoard(getLogAsString()); }
    static void toClipBoard(const std::string& text);

    /// Sends "change" after each new entry.
    static EventDispatcher& events() { return instance()._events; }

    bool ENABLED = true;
    /// 0 keeps errors only; each step up adds warnings, information, debug, verbose and custom entries.
    int logLevel = 5;
    std::size_t logLimit = 100'000;
    /// These take the place of the device's clipboard and of the built-in export.
    Callback<void(const std::string&)> ClipboardCallback;
    Callback<std::string(int count)> GetLogAsStringCallback;

private:
    static void record(int neededLevel, LogType type, const std::string& message);

    std::deque<LogEntry> _entries;
    EventDispatcher _events;
};

} // namespace mirel::extensions::central
