/*
 * Carries one command from arguments to result: `doCommand` stores its input, lets `run` work,
 * then passes the context's result to the callback, unless `respondLater` has put that last step
 * into a callback of its own. Argument readers reject bad input by throwing `CommandAborted`; if
 * `run` lets it through, it leaves `doCommand` before any response.
 */
#include "core/localserver/AbstractCommand.h"

#include "core/localserver/service/PlayerService.h"

#include <cmath>
#include <fmt/core.h>

namespace mirel::localserver {

void AbstractCommand::doCommand(const Value& args, CommandContext& context) {
    _args = args;
    _context = &context;
    if (isPlayerLoaded())
        scalars().windFullClocks();
    run();
    // Tested after `run`, since `run` is what may call `respondLater`.
    if (!_respondsLater)
        response();
}

void AbstractCommand::addCommandResponseCallback(ResponseCallback callback) {
    _callback = std::move(callback);
}

Callback<void()> AbstractCommand::respondLater() {
    _respondsLater = true;
    return {this, &AbstractCommand::response};
}

void AbstractCommand::response() {
    _callback(_context->getResult());
}

std::string AbstractCommand::requiredTextArg(std::string_view key) const {
    std::string text = textArg(key);
    // Null reads as "", so one test catches both an absent and an empty argument.
    if (text.empty())
        throw CommandAborted(GameStatus::BAD_INPUT, fmt::format("argument {} is missing", key));
    return text;
}

double AbstractCommand::numberArg(std::string_view key, double ifAbsent) const {
    const double number = arg(key).toNumber(ifAbsent);
    // Null has already become `ifAbsent`; a list or map reads as NaN and aborts here.
    if (!std::isfinite(number))
        throw CommandAborted(GameStatus::BAD_INPUT, fmt::format("argument {} is not a number", key));
    return number;
}

bool AbstractCommand::flagArg(std::string_view key) const {
    return toFlag(arg(key));
}

void AbstractCommand::storeConditions() {
    _context->setStorageItem(GameConstants::STORAGE_CONDITIONS, arg("conditionCheck"));
}

} // namespace mirel::localserver
