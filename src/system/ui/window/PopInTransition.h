#pragma once

#include "base/Geometry.h"
#include "base/Tracked.h"
#include "system/ui/ITransition.h"

#include <string_view>

namespace mirel::display {
class Bitmap;
class DisplayObjectContainer;
} // namespace mirel::display

namespace mirel::ui {

class IWindow;

/// Slides or grows a window in, and out again. The first `go` after `setClip` ends by putting the clip back
/// and sending it "transitioncomplete"; the second empties the clip and lets go of it.
class PopInTransition : public Tracked, public ITransition {
public:
    static constexpr std::string_view NONE = "none";
    static constexpr std::string_view SLIDE_LEFT = "slide_left";
    static constexpr std::string_view SLIDE_RIGHT = "slide_right";
    static constexpr std::string_view SLIDE_TOP = "slide_top";
    static constexpr std::string_view SLIDE_BOTTOM = "slide_bottom";
    static constexpr std::string_view SCALE_CENTER = "scale_center";
    static constexpr std::string_view SCALE_TOP_LEFT = "scale_top_left";
    static constexpr std::string_view SCALE_TOP_RIGHT = "scale_top_right";
    static constexpr std::string_view SCALE_BOTTOM_LEFT = "scale_bottom_left";
    static constexpr std::string_view SCALE_BOTTOM_RIGHT = "scale_bottom_right";
    /// A snapshot shows no more of a window than this, each way.
    static constexpr double BITMAP_MAX = 2048;

    /// Comes after `setClip`. An unknown type slides from the left.
    void setType(std::string_view type);

    void setClip(display::DisplayObject& clip) override;
    /// Starts painting the entrance's picture of the clip as it is now, in the time that drawn frames leave,
    /// so that `takeSnapShot` finds it painted. A clip that changes meanwhile is painted whole then, as ever.
    void paintAhead();
    /// False while drawn frames are still painting the entrance's picture ahead.
    bool pictureReady() const;
    /// Once the window is in and stands still, paints its exit's picture in the time that drawn frames
    /// leave, so that closing it need not paint it whole in the frame of the tap. What changes in it later,
    /// as a pressed button, is painted into it again; a window that moves or changes too much to follow lets
    /// go of it and is painted again once it stands still anew, and one that tells that its exit's picture is
    /// not worth painting now lets go of it before its next drawing.
    void paintExitAhead(std::weak_ptr<const IWindow> window);
    void takeSnapShot() override;
    void go() override;
    /// Also lets go of the clip, which is left off the display.
    void clear() override;

    bool inUse() const { return _clip != nullptr; }

private:
    struct Motion;
    struct Picture;
    class Ahead;
    enum class State { STILL, OPENING, CLOSING };

    void step();
    void finish();
    void letGoOfUnwantedExit();
    /// Stops painting ahead, and lets go of what was painted.
    void letGoOfAhead();

    std::shared_ptr<display::DisplayObject> _clip;
    Weak<display::DisplayObjectContainer> _container;
    std::shared_ptr<display::Bitmap> _snapshot;
    std::shared_ptr<Ahead> _ahead;
    /// Where the snapshot lies in the container when it is at rest.
    Rectangle _area;
    /// Null for NONE.
    const Motion* _motion = nullptr;
    State _state = State::STILL;
    bool _revealed = false;
    /// 0 at rest, 1 when gone.
    double _time = 0;
};

} // namespace mirel::ui
