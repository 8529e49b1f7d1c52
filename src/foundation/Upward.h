#pragma once

#include "base/Callback.h"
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
/// (shell/LowerFolders.cpp); before that a call finds nobody, and a text is empty. What only the rules ask is
/// in `core/Upward.h`.
namespace mirel::Upward {

/// The string of a key in the player's language, from the model's string list.
inline std::string (*text)(std::string_view key) = nullptr;

/// Shrinks a text field until its text fits, as the interface does.
inline void (*fitText)(display::TextField& field) = nullptr;

/// Plays one of the interface's sounds by its key.
inline void (*playSound)(std::string_view key) = nullptr;

/// Shows the notice that the network is gone ("CONNECTION_LOST" or "CONNECTION_REQUIRED"); `onClose` runs
/// once the player has closed it.
inline void (*showConnectionLost)(const std::string& noticeId, Callback<> onClose) = nullptr;

/// Adds a developer command without an argument to the console.
inline void (*registerDeveloperCommand)(const std::string& name,
                                        Callback<std::string(const std::string&)> command,
                                        std::string description) = nullptr;

/// Makes a call of a named command, for the rules on the device or the remote server as the configuration
/// says. Null when neither is configured.
inline std::shared_ptr<shell::ICommandCall> (*commandCall)(const vexlin::ServerApiCall& apiCall) = nullptr;

/// Report to analytics: what the player did, what went wrong, and a change of in-game currency, with one
/// entry of `price` for each, such as "10*GOLD".
inline void (*logGameAction)(const std::string& context, const std::string& action,
                             const std::string& message) = nullptr;
inline void (*logError)(const std::string& context, const std::string& action,
                        const std::string& message) = nullptr;
inline void (*logInAppCurrencyAction)(const std::string& context, const std::string& type,
                                      const std::string& subType, const Strings& price,
                                      bool subtract) = nullptr;

} // namespace mirel::Upward
