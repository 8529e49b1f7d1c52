#pragma once

#include <string_view>

namespace mirel::engine {

/// The commands of the engine's command line that begin with "$".
class SystemCommands {
public:
    /// Runs the text if it is one of them, and answers whether it was.
    static bool process(std::string_view text);
};

} // namespace mirel::engine
