#pragma once

#include "base/Value.h"
#include "core/localserver/config/GameStatus.h"

#include <stdexcept>

namespace mirel::localserver {

/// What a command produces: a status, with the payload of a success or the reason for a failure.
class ServiceResult {
public:
    static ServiceResult build(CommandStatus status = GameStatus::SUCCESS, Value reason = {});

    CommandStatus getStatus() const { return _status; }
    const Value& getReason() const { return _reason; }
    const Value& getData() const { return _data; }
    bool isSuccess() const { return _status.isSuccessful(); }

    ServiceResult& data(Value data);

    /// Replaces status and reason together, and keeps the data.
    ServiceResult& status(CommandStatus status, Value reason = {});

    /// The changes that the client is to apply. Null until the journal has been written.
    Value delta;

private:
    CommandStatus _status = GameStatus::SUCCESS;
    Value _reason;
    Value _data;
};

/// Ends the running command with a failure from any depth, for what no rule can go on after: the database
/// failed, no place is loaded, an argument is unusable. A rule's own refusals are recorded, not thrown.
class CommandAborted : public std::runtime_error {
public:
    CommandAborted(CommandStatus status, const std::string& reason) : runtime_error(reason), status(status) {}

    CommandStatus status;
};

} // namespace mirel::localserver
