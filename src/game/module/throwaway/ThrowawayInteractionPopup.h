#pragma once

#include "model/content/StringList.h"

namespace mirel::game {

// TODO: show the line as a notice.
struct ThrowawayInteractionPopup {
    ThrowawayInteractionPopup(const std::string&, const model::StringValue&, const std::string&) {}
};

} // namespace mirel::game
