#pragma once

#include "engine/CommandHandler.h"

namespace mirel::shell {

/// "use ID X Y": a tap on a world object.
class UseCommand : public engine::IHandleCommand {
public:
    void exec(const std::string& command) override;
};

/// "click_terrain X Y": a tap on the ground.
class ClickTerrainCommand : public engine::IHandleCommand {
public:
    void exec(const std::string& command) override;
};

} // namespace mirel::shell
