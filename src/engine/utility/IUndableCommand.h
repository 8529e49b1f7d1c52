#pragma once

namespace mirel::engine {

/// A change that can be taken back. Both operations answer whether they succeeded.
class IUndableCommand {
public:
    virtual ~IUndableCommand() = default;
    virtual bool execute() = 0;
    virtual bool undo() = 0;
};

} // namespace mirel::engine
