#pragma once

#include "base/Text.h"
#include "base/Tracked.h"

namespace mirel::display {
class MovieClip;
}

namespace mirel::ui {

/// Shows each of a list of "count*uid" texts in the next of the given clips, and hides the clips left over.
// TODO: the scalar views.
class UseArtPopulateList : public Tracked {
public:
    UseArtPopulateList(const Strings& /*scalars*/, const std::vector<display::MovieClip*>& /*clips*/) {}
};

} // namespace mirel::ui
