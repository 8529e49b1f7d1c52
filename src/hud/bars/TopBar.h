#pragma once

#include <array>
#include <optional>

#include "base/Events.h"
#include "base/Geometry.h"
#include "system/ui/IModule.h"

namespace mirel::display {
class DisplayObjectContainer;
class MovieClip;
} // namespace mirel::display
namespace mirel::game {
class SaleButton;
}
namespace mirel::ui {
class AutoPopulateEnergy;
class AutoPopulateXP;
} // namespace mirel::ui

namespace mirel::hud {

/// The strip across the top of the screen: where the player is, their level, energy and currencies.
class TopBar : public Tracked, public ui::IReposition {
public:
    static constexpr const char* RESIZE = "resize";

    /// The skin "TopBar_mc"; null until it has arrived.
    const std::shared_ptr<display::MovieClip>& sprite() const { return _sprite; }
    /// Sends RESIZE after each `reposition`.
    EventDispatcher& events() { return _events; }
    /// Other parts of the interface scale themselves to match.
    double getScaleX() const;
    /// Whichever of `home_mc`, `visiting_mc` and `location_mc` is showing; null before the first is.
    display::MovieClip* shownLayout() const { return _shownLayout; }

    /// The strip on the stage, without what hangs below it; empty while it is hidden or off the stage.
    Rectangle stripOnStage() const;
    /// Shows or hides, and opens to taps or shuts, the buttons that hang below the strip. Whenever a marker
    /// over the world, such as a building's timer, lies under one of them, that one gives way: it hides and
    /// lets taps through to the world until the marker has moved off.
    void showHanging(bool shown);

    void reposition(int width, int height) override;

private:
    enum class Layout { HOME, VISITING, LOCATION };

    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void update();
    Layout wantedLayout() const;
    void showLayout(Layout wanted);
    void updateLocationEnergy();
    void showLocationEnergy(bool show);
    /// In the skin's own space.
    Rectangle stripBounds() const;
    /// Hangs below the strip over the play, where the markers over the world's objects come and go as the
    /// camera moves: each frame, a button gives way to those under it.
    void giveWayToMarkers();
    void applyHanging(std::size_t index, display::DisplayObjectContainer& child);

    std::shared_ptr<display::MovieClip> _sprite;
    Weak<display::MovieClip> _shownLayout;
    std::shared_ptr<ui::AutoPopulateXP> _xp;
    std::shared_ptr<ui::AutoPopulateEnergy> _placeEnergy;
    std::shared_ptr<game::SaleButton> _saleButton;
    bool _hangingShown = true;
    /// Whether a marker lies under each button below the strip.
    std::array<bool, 3> _givingWay{};
    /// While a button below the strip is shut to taps: whether it took them, and its children, before.
    std::array<std::optional<std::pair<bool, bool>>, 3> _hangingTaps{};
    EventDispatcher _events;
};

/// Fills one layout of the top bar, whose name says which it is: "home", "visiting" or "location".
class AutoPopulateTownInfo {
public:
    explicit AutoPopulateTownInfo(display::MovieClip& clip);
};

} // namespace mirel::hud
