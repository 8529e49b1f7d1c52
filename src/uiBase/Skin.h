#pragma once

#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"

namespace mirel::ui {

/// A skin declaration is the contract between code and one drawn symbol of the same name: the children that
/// code reads and writes. A symbol may lack some, and those slots are then empty.
struct Skin : display::MovieClip {
protected:
    template <class T = MovieClip>
    using Slot = display::Slot<T>;
    using TextField = display::TextField;
};

/// Makes every declaration known to the movie library, so that its symbols are built as these classes.
void declareSkins();

} // namespace mirel::ui
