#pragma once

#include "base/Instances.h"
#include "base/Text.h"

namespace mirel::engine {

/// Carries out one word command.
class IHandleCommand {
public:
    virtual ~IHandleCommand() = default;

    /// `command` is the whole text, its first word included.
    virtual void exec(const std::string& command) = 0;
};

/// The bus of word commands such as "use 17 3.5 4": the first word picks the handler, which runs at once.
class CommandHandler : public Singleton<CommandHandler> {
public:
    /// The first handler of a word stays.
    void registerCommand(std::string_view word, std::shared_ptr<IHandleCommand> handler);
    void sendCommand(const std::string& command);
    /// Whether a handler answers the word, so that a button that sends it is worth showing.
    bool handles(std::string_view word) const { return _commandDict.contains(word); }

private:
    friend class mirel::Factory;
    CommandHandler() = default;

    StringMap<std::shared_ptr<IHandleCommand>> _commandDict;
};

} // namespace mirel::engine
