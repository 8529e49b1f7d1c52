#pragma once

#include "platform/gpu/Pixels.h"

#include <cstddef>
#include <string>
#include <vector>

namespace mirel::bake {

class ObjectSource;

/// Texels to a world pixel in the atlases: enough for the nearest zoom.
inline constexpr int TEXELS_PER_PIXEL = 2;
/// The same for the pictures of an animation. They are most of the art and show while they move, so they keep
/// a quarter of the texels, which leaves the whole on a software GPU within the game's memory.
inline constexpr int ANIMATION_TEXELS_PER_PIXEL = 1;
static_assert(TEXELS_PER_PIXEL % ANIMATION_TEXELS_PER_PIXEL == 0);

/// Of the pictures of a frame of so many ticks.
constexpr int texelsPerPixel(std::size_t ticks) {
    return ticks > 1 ? ANIMATION_TEXELS_PER_PIXEL : TEXELS_PER_PIXEL;
}

/// One drawn picture of an object, ready to be put on a sheet.
struct Picture {
    /// World pixels, measured from the object's anchor.
    gpu::PixelRect area;
    /// Both compressed, as the atlas files hold them: the texels at the density of their frame, the mask at
    /// one bit a world pixel.
    std::string texels;
    std::string mask;
};

/// Every picture of every frame, in order, as bytes for the cache. A particle keeps its whole canvas, so that
/// it turns about the middle.
std::string drawPictures(const ObjectSource& source, bool trim);
std::vector<Picture> readPictures(std::string_view bytes);

/// The PNG of the object's icon frame, fitted into a square.
std::string drawIcon(const ObjectSource& source);

} // namespace mirel::bake
