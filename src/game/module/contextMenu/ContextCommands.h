#pragma once

#include "base/Text.h"
#include "foundation/Quiesce.h"

namespace mirel::game {

class ContextMenuItemType;

/// What a tap on a menu item does.
class IContextCommand {
public:
    virtual ~IContextCommand() = default;

    /// Registers the command under its name.
    virtual void setup() = 0;
    /// `item` is null when the command is not run from the menu.
    virtual void handleCommand(const ContextMenuItemType* item = nullptr) = 0;
};

/// The commands of the menu bar, by the names that content gives in `contextCommand`.
class ContextMenuCommandHandler : public Singleton<ContextMenuCommandHandler> {
public:
    static void setUpCommands();

    /// Replaces a command of the same name.
    void registerCommand(const std::string& name, IContextCommand& command) { _commands[name] = &command; }
    void handleCommand(const ContextMenuItemType& item);

private:
    StringMap<IContextCommand*> _commands;
};

/// The base of a command class, which gives its name as `NAME`.
template <class Command>
class ContextCommand : public IContextCommand, public Singleton<Command> {
public:
    void setup() final { ContextMenuCommandHandler::instance().registerCommand(Command::NAME, *this); }
};

/// Picks the selected building up.
class ContextCommand_Move : public Tracked, public ContextCommand<ContextCommand_Move> {
public:
    static constexpr const char* NAME = "MOVE";
    void handleCommand(const ContextMenuItemType* item = nullptr) override;

private:
    void unlock();

    Quiesce _unlockTimer{this, &ContextCommand_Move::unlock, 250ms};
};

/// Ends a move or a placement, and leaves everything as it was.
class ContextCommand_CancelMove : public ContextCommand<ContextCommand_CancelMove> {
public:
    static constexpr const char* NAME = "CANCEL_MOVE";
    void handleCommand(const ContextMenuItemType* item = nullptr) override;
};

} // namespace mirel::game
