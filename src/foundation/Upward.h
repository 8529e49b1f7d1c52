#pragma once

#include "base/Callback.h"

#include <string>
#include <string_view>

namespace mirel::display {
class TextField;
} // namespace mirel::display

/// What `foundation` and `loading` ask of the folders above them, which they may not include. The folders
/// above lend each of these at start-up, all in `shell::connectLowerFolders` (shell/LowerFolders.cpp); before
/// that a call finds nobody, and a text is empty.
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

} // namespace mirel::Upward
