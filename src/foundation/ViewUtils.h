#pragma once

#include <memory>

namespace mirel::display {
class BitmapData;
class DisplayObject;
} // namespace mirel::display

/// Fits pictures into the boxes that skins leave for them. A box's size is taken without its own scale, and a
/// side of no size counts as 20.
namespace mirel::ViewUtils {

/// A new picture of the box's size, with the source scaled to its width.
std::shared_ptr<display::BitmapData> resampleBitmapData(const std::shared_ptr<display::BitmapData>& source,
                                                        const display::DisplayObject& box);

/// Clears `target` and draws the source at its corner, scaled to the box's longer side. Answers `target`.
std::shared_ptr<display::BitmapData> redrawBitmapData(const std::shared_ptr<display::BitmapData>& source,
                                                      std::shared_ptr<display::BitmapData> target,
                                                      const display::DisplayObject& box);

} // namespace mirel::ViewUtils
