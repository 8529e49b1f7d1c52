#pragma once

#include "base/Events.h"
#include "base/Geometry.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace mirel::display {
class DisplayObject;
}
namespace mirel::hud {
class HintWindow;
}

namespace mirel::guided {

/// Makes, fills, places and removes the tutorial's hint window.
class HintControl : public Tracked {
public:
    enum Spot { _HINT_TOP_LEFT = 1, _HINT_TOP_RIGHT, _HINT_BOTTOM_LEFT, _HINT_BOTTOM_RIGHT, _HINT_CENTER };

    /// These open the window if need be. The first two show the guided quest's open step. With a point of the
    /// screen, the window goes to the corner opposite.
    void placeHint(std::optional<Point> point = {});
    void placeHintEnum(Spot spot);
    void placeDooberHint(Point point);
    void removeHint();

    /// These do nothing without a window.
    void setDescText(std::string_view text);
    void setHintGiverImage(const std::string& address);
    void showCloseButton(bool show);
    void advanceHintFrame();

    /// What the step points at besides the pointer and the lifted clip, such as a spot of the world, in the
    /// shade's pixels. The hint keeps clear of it until the next placement.
    void setTarget(const Rectangle& target);
    /// A part of an open window that the step talks about, such as the time left of what it hurries. The hint
    /// keeps clear of it wherever it shows, until the next placement.
    void keepClearOf(const display::DisplayObject& part);
    /// A part of an open window that the player reads as a whole, such as a play's result, around what the
    /// step talks about. The hint keeps clear of it as of those parts wherever it finds room on the screen,
    /// and covers it only where no room is left, until the next placement.
    void preferClearOf(const display::DisplayObject& part);

    void setDimensions(int width, int height);
    void repositionHint(int width, int height, std::optional<Spot> spot = {});
    void setPositionEnum(Spot spot);

    /// Null while none is shown.
    hud::HintWindow* hintWindow() const { return _hintWindow.get(); }
    /// Sends "complete" when the window's OK button is tapped.
    EventDispatcher& events() { return _events; }

private:
    /// Where the hint goes at its spot, and where on the other side.
    struct Corner {
        double top;
        double bottom;
        double x;
        double otherX;
        bool atTop;
    };
    /// What the hint keeps clear of: `kept` always, the texts where it can. `shown` is the part of `kept`
    /// that the step shows the player, beside which the hint may go when no corner is free. `preferred` is
    /// kept too, where that leaves room.
    struct Obstacles {
        std::vector<Rectangle> kept;
        std::vector<Rectangle> shown;
        std::vector<Rectangle> texts;
        std::vector<Rectangle> titles;
        std::vector<Rectangle> preferred;
    };

    hud::HintWindow& openWindow();
    /// Places the hint again when anything on the stage, or the view of the world, moved since it was last
    /// placed. Trying places moves the hint, so placing it every frame would have a still screen drawn anew.
    void followStage();
    void _updatePosition();
    /// Tries the places clear of the obstacles, from those clear of every text to those clear of the kept
    /// alone, at the fitted scale and a little smaller. It answers whether one was free.
    bool placeWithin(const Obstacles& obstacles, double fitted);
    Corner placeAtSpot();
    void forgetTargets();
    Obstacles findObstacles() const;
    bool placeClear(const Obstacles& obstacles, const std::vector<Rectangle>& texts, bool nearTheEdge,
                    bool beside);

    std::shared_ptr<hud::HintWindow> _hintWindow;
    Spot _hintPosition = _HINT_TOP_LEFT;
    std::optional<Rectangle> _target;
    std::vector<Weak<const display::DisplayObject>> _keptParts;
    std::vector<Weak<const display::DisplayObject>> _preferredParts;
    /// The stage's revision once the hint was placed, and the middle of the view then.
    std::optional<std::pair<std::uint64_t, double>> _placedOn;
    int _stageWidth = 0;
    int _stageHeight = 0;
    EventDispatcher _events;
};

} // namespace mirel::guided
