#pragma once

#include <string>

namespace mirel::display {
class DisplayObject;
class DisplayObjectContainer;
class Sprite;
} // namespace mirel::display

namespace mirel::ui {

/// Tiles the direct children of a skin that are named "PATTERN_" and a bitmap of a UI library.
struct RepeatingBackgroundMaker {
    static constexpr const char* PATTERN_KEYWORD = "PATTERN";

    /// Both do nothing for null.
    static void autoFillPattern(display::DisplayObjectContainer* clip);
    static void clearRepeatingBackground(display::DisplayObjectContainer* clip);

    /// Replaces what `fill` shows by tiles over the area of `reference`, whose scale they do not share.
    static void makeRepeatingBackground(const std::string& className, display::Sprite& fill,
                                        const display::DisplayObject& reference);
};

} // namespace mirel::ui
