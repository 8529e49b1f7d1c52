#pragma once

#include "base/Instances.h"
#include "legacy/IsoObj.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace mirel::display {
class RasterView;
}

namespace mirel::engine {
class GameObject;
class ViewModeEnum;
}

namespace mirel::gpurenderer {
class IsoVisual;
}

namespace mirel::gpu {
class Texture;
}

namespace mirel::legacy {

class IsoDecal;
class IsoView;

/// The developer's window onto the software view: the console command "isoview" lays it over the stage in
/// one of its view modes, drawing the current place (its ground, heights, decals, buildings, scenery and
/// lamps) while it pans and zooms with the camera, and takes it away again.
class IsoViewOverlay : public Tracked, public Singleton<IsoViewOverlay> {
public:
    /// Ground this many height units up is level.
    static constexpr std::uint32_t LEVEL_HEIGHT = 128;
    /// Screen pixels of one height unit, in 64ths.
    static constexpr double HEIGHT_SCALE = 0.0625;

    static void registerConsoleCommand();

    /// "", "flat", "stepped", "sloped", "top", "side", "rotated", "off", "dirty", "pick X Y", "lit".
    std::string command(const std::string& argument);
    bool shown() const { return _view != nullptr; }
    IsoView* view() const { return _view.get(); }
    /// The place's own name of the object under a view-local point, or "".
    std::string pick(Point point);
    /// The place's own name of the object that is lit under the pointer, or "".
    std::string lit() const;

    ~IsoViewOverlay() override;

private:
    friend class mirel::Factory;
    IsoViewOverlay() = default;

    /// A place object as the software view draws it.
    struct Blit : IsoObj {
        std::weak_ptr<gpurenderer::IsoVisual> source;
        std::string name;
        const gpu::Texture* texture = nullptr;
        /// What `plain` was drawn for: the texture at this scale, mirrored or not.
        double scale = 0;
        bool mirrored = false;
        std::shared_ptr<display::BitmapData> plain;
        bool highlighted = false;
        bool seen = false;

        double sortShift() const { return _sortShift; }
        /// Seen from above, or from the side, the rows further down the screen lie in front.
        void calcTopViewModeIdx() override { sortIndex = worldLoc.y + worldLoc.x / 1000; }
        void calcSideViewModeIdx() override { sortIndex = worldLoc.y - worldLoc.x / 1000; }
    };

    void show(const engine::ViewModeEnum& mode);
    void hide();
    void build();
    void onHeights(const std::string& text);
    void onFrame();
    void followCamera();
    void syncObjects();
    void syncDecals();
    void syncHover();
    /// Where the markers over a place object go, so that they stay over it as this view draws it.
    std::optional<Point> markerAnchor(const engine::GameObject& object) const;
    /// Where a place object stands in the software view, and where it sorts.
    struct Place {
        Vector3 world;
        Point anchor;
        double sortIndex = 0;
    };

    void updateBlit(Blit& blit, gpurenderer::IsoVisual& visual);
    Place placeOf(const gpurenderer::IsoVisual& visual) const;
    void placeLight(const Blit& lamp);

    std::shared_ptr<display::RasterView> _canvas;
    std::unique_ptr<IsoView> _view;
    std::optional<Tracked> _heightsRequest;
    /// The place that the view shows; another one is drawn anew once its ground is in.
    std::string _placeId;
    std::map<const gpurenderer::IsoVisual*, std::unique_ptr<Blit>> _blits;
    std::map<const gpurenderer::IsoVisual*, std::shared_ptr<IsoDecal>> _decals;
    std::vector<std::unique_ptr<IsoObj>> _lights;
    std::shared_ptr<display::BitmapData> _glow;
    double _glowZoom = 0;
    Blit* _hovered = nullptr;
};

} // namespace mirel::legacy
