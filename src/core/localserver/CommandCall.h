#pragma once

#include "foundation/ICommandCall.h"

namespace mirel::localserver {

class CommandContext;
class HeldCalls;
class ICommand;
class ServiceResult;

/// A named action that runs on the device. Its changes are on the disk before its success is reported, and
/// are gone from memory before its failure is. A failure that no callback claims stops the local queue.
class CommandCall final : public shell::ICommandCall {
public:
    /// From this many calls on the player counts as engaged, unless the content has a constant of this name.
    static constexpr int ENGAGEMENT_COMMAND_CALL_COUNT = 10;

    /// Throws for an action that the command table lacks.
    explicit CommandCall(shell::ServerApiCall apiCall);
    ~CommandCall() override;

    ICommandCall& addPlayerId() override;
    ICommandCall& addAuthKey() override { return *this; }

    /// A call that needs a network and finds none waits, with those that came before it, until the device has
    /// one again; the player is told once that the game waits.
    ICommandCall& call() override;
    ICommandCall& batch() override { return call(); }

    /// Whether calls wait for a connection.
    static bool waitingForConnection();

private:
    friend class CommandQueue;
    friend class HeldCalls;

    void onCreated() override;
    void enqueue(bool connected);
    void run();
    void onResult(const ServiceResult& response);
    void processSuccess(const ServiceResult& result);
    void processFailure(const ServiceResult& result);
    std::string itemSource() const;
    void trackReceivedItems(const Value& delta) const;

    std::shared_ptr<CommandContext> _context;
    std::unique_ptr<ICommand> _command;
    std::uint32_t _commandId = 0;
    std::string _itemSource;
};

} // namespace mirel::localserver
