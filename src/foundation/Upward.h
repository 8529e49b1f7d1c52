#pragma once

#include "base/Callback.h"
#include "base/Hook.h"
#include "base/Text.h"

#include <memory>
#include <string>
#include <string_view>

namespace mirel::display {
class TextField;
} // namespace mirel::display
namespace mirel::shell {
class ICommandCall;
} // namespace mirel::shell
namespace mirel::vexlin {
class ServerApiCall;
} // namespace mirel::vexlin

/// What the folders at the bottom (`foundation` up to `core`) ask of the folders above them, which they may
/// not include. The folders above lend each of these at start-up, all in `shell::connectLowerFolders`
/// (shell/LowerFolders.cpp); before that a call does nothing and answers its default, such as an empty text.
/// What only the model asks is in `model/Upward.h`, what only the rules ask in `core/Upward.h`.
namespace mirel::Upward {

/// The string of a key in the player's language, from the model's string list.
inline Hook<std::string(std::string_view key)> text{"text"};

/// Shrinks a text field until its text fits, as the interface does.
inline Hook<void(display::TextField& field)> fitText{"fitText"};

/// Plays one of the interface's sounds by its key.
inline Hook<void(std::string_view key)> playSound{"playSound"};

/// Shows the notice that the network is gone ("CONNECTION_LOST" or "CONNECTION_REQUIRED"); `onClose` runs
/// once the player has closed it.
inline Hook<void(const std::string& noticeId, Callback<> onClose)> showConnectionLost{"showConnectionLost"};

/// Adds a developer command without an argument to the console.
inline Hook<void(const std::string& name, Callback<std::string(const std::string&)> command,
                 std::string description)>
    registerDeveloperCommand{"registerDeveloperCommand"};

/// Makes a call of a named command, for the rules on the device or the remote server as the configuration
/// says. Null when neither is configured.
inline Hook<std::shared_ptr<shell::ICommandCall>(const vexlin::ServerApiCall& apiCall)> commandCall{
    "commandCall", AnyHook::REQUIRED};

/// Report to analytics: what the player did, what went wrong, and a change of in-game currency, with one
/// entry of `price` for each, such as "10*GOLD".
inline Hook<void(const std::string& context, const std::string& action, const std::string& message)>
    logGameAction{"logGameAction"};
inline Hook<void(const std::string& context, const std::string& action, const std::string& message)> logError{
    "logError"};
inline Hook<void(const std::string& context, const std::string& type, const std::string& subType,
                 const Strings& price, bool subtract)>
    logInAppCurrencyAction{"logInAppCurrencyAction"};

} // namespace mirel::Upward
