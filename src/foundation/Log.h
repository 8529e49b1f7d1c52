#pragma once

#include "base/Events.h"
#include "base/Instances.h"

#include <deque>
#include <memory_resource>
#include <string>

namespace mirel {

/// A kind of log entry. The higher its level, the more talkative the threshold must be to let it through.
struct LogType {
    std::string_view name;
    int level;

    bool operator==(const LogType&) const = default;
};

struct LogEntry {
    /// Milliseconds since the program started.
    double time;
    LogType type;
    std::pmr::string message;

    std::string toString() const;
};

/// The game's log: a ring of the newest entries. Nothing secret may be written to it.
class Log : public EventDispatcher, public Singleton<Log> {
public:
    static constexpr LogType ERROR{"ERROR", 1};
    static constexpr LogType WARN{"WARN", 2};
    static constexpr LogType INFO{"INFO", 3};
    static constexpr LogType DEBUG{"DEBUG", 4};
    static constexpr LogType VERBOSE{"VERBOSE", 5};
    static constexpr LogType CUSTOM{"CUSTOM", 6};
    static constexpr std::size_t CAPACITY = 50'000;

    /// Always kept. With `raise` it then throws the message.
    static void error(const std::string& message, bool raise = false);
    static void warn(const std::string& message) { instance().add(WARN, WARN, message); }
    static void info(const std::string& message) { instance().add(INFO, INFO, message); }
    static void debug(const std::string& message) { instance().add(DEBUG, DEBUG, message); }
    static void verbose(const std::string& message) { instance().add(VERBOSE, VERBOSE, message); }

    /// Kept only when the threshold is above `VERBOSE`.
    static void custom(LogType type, const std::string& message) { instance().add(CUSTOM, type, message); }

    /// Lets a caller skip building a costly message.
    static bool allows(LogType type) { return type.level <= level().level; }

    static LogType level() { return instance()._level; }
    static void setLevel(LogType threshold) { instance()._level = threshold; }

    /// Takes the name of any registered type; an unknown name changes nothing and answers false.
    static bool setLevel(std::string_view name);
    static void registerType(LogType type);

    /// Oldest first.
    static const std::pmr::deque<LogEntry>& getAllLogEntries() { return instance()._entries; }
    static const LogEntry* getLastLog();

    /// A line an entry: all of them for 0, the last `count`, or the first `-count`.
    static std::string getLogAsString(int count = 0);
    static void clear() { instance()._entries.clear(); }

    /// Dispatches "change" after each new entry.
    static EventDispatcher& events() { return instance(); }

    static void copyLogToClipBoard() { toClipBoard(getLogAsString()); }
    static void toClipBoard(const std::string& text);

    /// Takes the place of the device's clipboard.
    static void setClipBoardCallback(Callback<void(const std::string&)> callback);

private:
    friend class Factory;
    Log();

    void onCreated() override;
    void add(LogType needed, LogType type, const std::string& message);

    /// The entries and their texts, which live long and come one at a time in the middle of other work: on the
    /// allocator's heap each held a page of that work's short-lived blocks resident once they were freed, some
    /// 70 KB an hour of play for a warning that every reply repeats. Here they lie side by side.
    std::pmr::unsynchronized_pool_resource _room;
    std::pmr::deque<LogEntry> _entries{&_room};
    std::vector<LogType> _types{ERROR, WARN, INFO, DEBUG, VERBOSE, CUSTOM};
    LogType _level = WARN;
    Callback<void(const std::string&)> _clipBoardCallback;
};

} // namespace mirel
