/*
 * Looks up the first word of a command and runs its handler at once, on the caller's stack; an
 * unknown word or a second registration only logs a warning.
 */
#include "engine/CommandHandler.h"

#include "foundation/Log.h"

namespace mirel::engine {

void CommandHandler::registerCommand(std::string_view word, std::shared_ptr<IHandleCommand> handler) {
    // For a repeated word `entry` is the older registration, which is left untouched.
    const auto [entry, added] = _commandDict.try_emplace(std::string(word), std::move(handler));
    if (!added)
        Log::warn("CommandHandler:registerCommand: Already Registered CommandName: " + entry->first);
}

void CommandHandler::sendCommand(const std::string& command) {
    const auto word = before(command, " ");
    if (const auto entry = _commandDict.find(word); entry != _commandDict.end())
        entry->second->exec(command);
    else
        Log::warn("CommandHandler:sendCommand: Didn't Register CommandName: " + word);
}

} // namespace mirel::engine
