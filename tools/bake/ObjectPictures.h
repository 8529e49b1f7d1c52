#pragma once

#include "platform/gpu/Pixels.h"

#include <string>
#include <vector>

namespace mirel::bake {

class ObjectSource;

/// Texels to a world pixel in the atlases: enough for the nearest zoom.
inline constexpr int TEXELS_PER_PIXEL = 2;

/// One drawn picture of an object, ready to be put on a sheet.
struct Picture {
    /// World pixels, measured from the object's anchor.
    gpu::PixelRect area;
    /// Both compressed, as the atlas files hold them.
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
