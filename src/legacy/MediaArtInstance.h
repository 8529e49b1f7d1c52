#pragma once

#include "base/Geometry.h"
#include "base/Tracked.h"
#include <string>

namespace mirel::display {
class BitmapData;
}

namespace mirel::legacy {

/// What shows a piece of legacy art.
class IDisplay {
public:
    virtual ~IDisplay() = default;

    /// The art changed; with `shape` its size or origin may have too.
    virtual void setDirty(bool shape = false) = 0;
};

// TODO: the presets and custom modes, the rest of `Art`, and binding an instance to art of the media library.
struct ArtOriginMode {
    Point offset;
    bool preset = true;
};

struct Art {
    ArtOriginMode originMode;
    double scaleY = 1;
};

/// One consumer's view of a piece of legacy art.
class MediaArtInstance : public Tracked {
public:
    explicit MediaArtInstance(IDisplay* /*consumer*/) {}

    const std::string& artIndex() const { return _artIndex; }
    void setArtIndex(std::string spriteId) { _artIndex = std::move(spriteId); }
    void spriteRef(const std::string& spriteId, const std::string& /*url*/) { _artIndex = spriteId; }
    const Art* src() const { return nullptr; }
    std::shared_ptr<display::BitmapData> bitmapdata() const { return nullptr; }
    void setZoom(double /*zoom*/) {}

    /// Fills in the art's rectangle, and answers whether the art may be sliced.
    bool getLocalRect(Rectangle&) { return false; }
    double getSortOffset() const { return 0.5; }
    int getArtNumCols() const { return 1; }
    void destroy() {}

private:
    std::string _artIndex;
};

} // namespace mirel::legacy
