#pragma once

#include "base/Geometry.h"
#include "gpurenderer/art/ArtAsset.h"

namespace mirel::engine {

/// A piece of world art, and how to load it.
struct WorldArt {
    std::string id;
    std::string address;
    /// A bitmap's anchor, as fractions of its size.
    Point offset;
    std::string_view registration = gpurenderer::ArtAsset::REG_POINT_TRUE_MID;
    bool preload = false;
    bool useCompressedAtlases = false;
};

/// Enters the art in the place's directory, replacing any of that id, and starts its load.
std::shared_ptr<gpurenderer::ArtAsset> registerArt(const WorldArt& art);

/// The same, unless the directory has art of that id.
std::shared_ptr<gpurenderer::ArtAsset> findOrRegisterArt(const WorldArt& art);

} // namespace mirel::engine
