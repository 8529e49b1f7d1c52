#include "foundation/Log.h"

#include "base/Warnings.h"
#include "platform/Application.h"
#include "platform/Time.h"

#include <fmt/format.h>

#include <ranges>

namespace mirel {

std::string LogEntry::toString() const {
    return fmt::format("{} ({}): {}", toText(time), type.name, message);
}

namespace {

/// Few enough that the room kept ahead for the next entries stays small: the pool's chunks, which grow up to
/// this many blocks, each came to tens of kilobytes at once, more than an hour of play logs.
constexpr std::size_t BLOCKS_A_CHUNK = 8;

} // namespace

Log::Log() : _room(std::pmr::pool_options{.max_blocks_per_chunk = BLOCKS_A_CHUNK}) {}

void Log::onCreated() {
    setWarningSink({this, &Log::warn});
}

void Log::error(const std::string& message, bool raise) {
    instance().add(ERROR, ERROR, message);
    if (raise)
        throw std::runtime_error(message);
}

void Log::add(LogType needed, LogType type, const std::string& message) {
    if (needed.level > _level.level && needed != ERROR)
        return;
    _entries.push_back({platform::Time::uptimeMs(), type, std::pmr::string(message, &_room)});
    if (_entries.size() > CAPACITY)
        _entries.pop_front();
    dispatchEvent(Event::CHANGE);
}

bool Log::setLevel(std::string_view name) {
    const auto& types = instance()._types;
    const auto type = std::ranges::find(types, name, &LogType::name);
    if (type != types.end())
        setLevel(*type);
    return type != types.end();
}

void Log::registerType(LogType type) {
    if (!contains(instance()._types, type))
        instance()._types.push_back(type);
}

const LogEntry* Log::getLastLog() {
    return getAllLogEntries().empty() ? nullptr : &getAllLogEntries().back();
}

std::string Log::getLogAsString(int count) {
    const auto& entries = getAllLogEntries();
    const auto size = std::ssize(entries);
    const auto wanted = count == 0 ? size : std::min(size, std::abs(std::ptrdiff_t{count}));

    Strings lines;
    for (const LogEntry& entry :
         std::views::counted(entries.begin() + (count > 0 ? size - wanted : 0), wanted))
        lines.push_back(entry.toString());
    return join(lines, "\n");
}

void Log::toClipBoard(const std::string& text) {
    if (instance()._clipBoardCallback)
        instance()._clipBoardCallback(text);
    else
        platform::Application::instance().setClipboardText(text);
}

void Log::setClipBoardCallback(Callback<void(const std::string&)> callback) {
    instance()._clipBoardCallback = std::move(callback);
}

} // namespace mirel
