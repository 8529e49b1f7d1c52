#pragma once

#include "base/Callback.h"
#include "core/localserver/service/AbstractService.h"

namespace mirel::localserver {

/// One run of a named action on the device.
class ICommand {
public:
    using ResponseCallback = Callback<void(const ServiceResult&)>;

    virtual ~ICommand() = default;

    /// `context` must be the services' current one, and must live until the command has responded.
    virtual void doCommand(const Value& args, CommandContext& context) = 0;

    /// Where the command's one result goes. A second callback replaces the first.
    virtual void addCommandResponseCallback(ResponseCallback callback) = 0;
};

/// The base of every command. `run` reads the arguments and calls the services; when it returns, the command
/// responds with the context's result.
class AbstractCommand : public ICommand, public AbstractService {
public:
    void doCommand(const Value& args, CommandContext& context) final;
    void addCommandResponseCallback(ResponseCallback callback) final;

protected:
    virtual void run() = 0;

    /// For a command that waits for a file or the remote server: it responds when the answered callback is
    /// called, and no longer when `run` returns.
    Callback<void()> respondLater();

    /// An argument as the caller gave it; null when absent.
    const Value& arg(std::string_view key) const { return _args[key]; }
    std::string textArg(std::string_view key) const { return arg(key).toText(); }

    /// Aborts the command with BAD_INPUT when the argument is absent or empty.
    std::string requiredTextArg(std::string_view key) const;

    /// Always finite: aborts the command with BAD_INPUT when the argument is given and is no such number.
    double numberArg(std::string_view key, double ifAbsent = 0) const;
    bool flagArg(std::string_view key) const;
    ObjectId objectIdArg(std::string_view key) const { return toObjectId(arg(key)); }

    /// Hands the argument "conditionCheck" to `getConditions`.
    void storeConditions();

private:
    void response();

    Value _args;
    CommandContext* _context = nullptr;
    ResponseCallback _callback;
    bool _respondsLater = false;
};

} // namespace mirel::localserver
