#pragma once

#include "base/Callback.h"

#include <string>

namespace mirel {

/// Reports a problem from the layers below the game's log. It goes to standard error until a sink is set.
void warn(const std::string& message);

void setWarningSink(Callback<void(const std::string&)> sink);

} // namespace mirel
