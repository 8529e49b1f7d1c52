/*
 * Takes the place of the command executor, so that a test can read what was sent and play the
 * server's answer. The executor makes a Call for each command, but it enters `_calls` only once it
 * is called or batched; sent() and succeed() then find it there by its action.
 */
#include "support/RecordedCommands.h"

#include "core/CommandCallManager.h"

#include <ranges>

namespace mirel {

class RecordedCommands::Call : public shell::ICommandCall {
public:
    Call(RecordedCommands& recorder, const shell::ServerApiCall& apiCall)
        : ICommandCall(apiCall), _recorder(recorder) {}

    ICommandCall& addPlayerId() override { return param("playerId", "player"); }
    // Adds nothing, so the recorded arguments gain no key from it.
    ICommandCall& addAuthKey() override { return *this; }
    ICommandCall& batch() override { return call(); }
    ICommandCall& call() override { return *_recorder._calls.emplace_back(shared_from_this()); }

private:
    RecordedCommands& _recorder;
};

RecordedCommands::RecordedCommands() {
    shell::CommandCallManager::instance().setExecutor(
        {this, [this](const shell::ServerApiCall& apiCall) { return create<Call>(*this, apiCall); }});
}

std::vector<Value> RecordedCommands::sent(std::string_view action) const {
    std::vector<Value> arguments;
    for (const auto& call : _calls)
        if (call->getAction() == action)
            arguments.push_back(call->args());
    return arguments;
}

Strings RecordedCommands::sent(std::string_view action, std::string_view argument) const {
    Strings values;
    for (const auto& arguments : sent(action))
        values.push_back(arguments[argument].toText());
    return values;
}

void RecordedCommands::succeed(std::string_view action, Value result) {
    // The copied pointer keeps the call alive while its callbacks run, as these may record further
    // calls and so move the vector's storage.
    for (auto call : std::views::reverse(_calls))
        if (call->getAction() == action)
            return call->successWrapper({0, std::move(result)});
    throw std::logic_error(fmt::format("{} has not been sent", action));
}

} // namespace mirel
