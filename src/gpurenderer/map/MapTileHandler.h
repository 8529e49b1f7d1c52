#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "base/Text.h"
#include "platform/gpu/Texture.h"

#include <map>

namespace mirel::gpurenderer {

/// The tile styles of the current place: which art each style id has, and the 64 x 32 cells of its sheet.
class MapTileHandler : public Tracked, public Singleton<MapTileHandler> {
public:
    static constexpr std::string_view TILES_LOADED_AND_REGIONS_ADDED = "tileLoadedAndRegionsAdded";

    /// Takes art ids by style id; empty ones are no style. The sheets are cut after the art directory's next
    /// bake.
    void setTileStyles(const Strings& artIds);
    /// Empty for an id without a style.
    std::string getTileStyleName(int styleId) const;
    std::string getTextureNameById(int styleId) const { return getTileStyleName(styleId); }

    /// Cuts the sheets, says so on `events()`, and lets the map build.
    void addTileRegions();

    /// The style that a block of the map starts with.
    int getRandomTextureId() const { return 0; }
    /// A cell of any style, or null.
    gpu::TexturePtr getFirstTexture() const;
    /// A random cell of that style, or null.
    gpu::TexturePtr getTexture(int styleId) const;

    EventDispatcher& events() { return _events; }

private:
    struct Style {
        std::string artId;
        std::vector<gpu::TexturePtr> cells;
    };

    static void cut(Style& style);

    std::map<int, Style> _styles;
    EventDispatcher _events;
};

} // namespace mirel::gpurenderer
