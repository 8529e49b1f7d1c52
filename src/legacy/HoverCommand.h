#pragma once

#include <string>

namespace mirel::legacy {

/// What to tell the engine when the pointer comes onto an object, and when this record is removed.
struct HoverCommand {
    std::string oId = "0";
    std::string overCommandText;
    std::string outCommandText;
};

} // namespace mirel::legacy
