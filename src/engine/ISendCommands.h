#pragma once

#include <string_view>

namespace mirel::engine {

/// Takes lines of the engine's command language.
class ISendCommands {
public:
    virtual ~ISendCommands() = default;
    virtual void sendCommand(std::string_view text, bool droppable = false) = 0;
};

} // namespace mirel::engine
