#include "system/ui/window/PopInTransition.h"

#include "engine/EngineEvents.h"
#include "foundation/Clock.h"
#include "foundation/Utilities.h"
#include "platform/FrameLoop.h"
#include "platform/display/Display.h"
#include "platform/display/DrawingInParts.h"
#include "system/ui/IWindow.h"

namespace mirel::ui {

using namespace display;

namespace {

constexpr double POP_IN_STEP = 0.14;
/// A window in motion needs no detail, and half its size is a quarter of the work.
constexpr double SNAPSHOT_RESOLUTION = 0.5;
/// What a frame must have left, in milliseconds of the processor, to paint the first part of an entrance's
/// picture, whose cost is not known yet.
constexpr double ROOM_FOR_THE_FIRST_PART_MS = 8;
/// An open window must stand still for this many drawn frames before its exit's picture is painted: one that
/// moves, or plays a scene, would only have it painted again and again, and hold its pixels meanwhile.
constexpr int STILL_FRAMES_BEFORE_EXIT = 10;

} // namespace

/// Both points are in fractions of the snapshot's size.
struct PopInTransition::Motion {
    std::string_view type;
    /// Where it slides to.
    Point away = {};
    /// What it shrinks towards.
    std::optional<Point> pivot = {};
};

/// The snapshot of a clip: its pixels, and how the clip's space maps onto them.
struct PopInTransition::Picture {
    Rectangle ink;
    int width = 0;
    int height = 0;
    Matrix matrix;

    explicit Picture(const DisplayObject& clip) : ink(clip.matrix().apply(clip.treeInk())) {
        const auto pixels = [](double side) {
            return toInt(std::min(side, BITMAP_MAX) * SNAPSHOT_RESOLUTION) + 1;
        };
        width = pixels(ink.width);
        height = pixels(ink.height);
        matrix = clip.matrix().then(Matrix{SNAPSHOT_RESOLUTION, 0, 0, SNAPSHOT_RESOLUTION,
                                           -ink.x * SNAPSHOT_RESOLUTION, -ink.y * SNAPSHOT_RESOLUTION});
    }

    bool operator==(const Picture& other) const {
        return width == other.width && height == other.height && matrix == other.matrix;
    }
};

/// The entrance's picture, painted in the time that drawn frames leave. Its pixels and parts are taken only
/// in the first frame with room for its first part, not in the one that built the window. The exit's begins
/// once the window is in and stands still, follows what changes in it as a pressed button, and lets go of
/// what it painted when the window changes too much to follow or no longer wants it.
class PopInTransition::Ahead : public WorkAhead {
public:
    enum class Of { ENTRANCE, EXIT };

    Ahead(const std::shared_ptr<DisplayObject>& clip, Of of, std::weak_ptr<const IWindow> window = {})
        : _clip(clip), _of(of), _window(std::move(window)) {}

    /// Whether it has begun and still paints the clip at the place and size that it has now.
    bool fits() const {
        const auto clip = _clip.lock();
        return clip && _picture && Picture(*clip) == _picture;
    }
    /// Whether it is under way: the last frame was drawn and so gave it a turn (frames that are not drawn
    /// paint none), and did not have to start it over (a clip that changes throughout from frame to frame is
    /// painted whole as it opens).
    bool painting() const {
        return !_restarted && !(_drawing && _drawing->done()) &&
               _lastTurn + 1 == platform::FrameLoop::instance().frame();
    }
    std::shared_ptr<BitmapData> finish() { return _drawing->finish(); }
    /// Lets go of the exit's picture if the window is no longer in or no longer wants it, as before a frame
    /// that might make the pictures of what it plays now. Answers whether it is still wanted.
    bool letGoIfUnwanted() {
        const auto clip = _clip.lock();
        const auto window = _window.lock();
        if (clip && clip->parent() && window && window->exitPaintedAhead())
            return true;
        letGo();
        return false;
    }

    bool workFor(const std::function<double()>& msLeft) override {
        _lastTurn = platform::FrameLoop::instance().frame();
        const auto clip = _clip.lock();
        if (!clip)
            return true;
        if (_of == Of::EXIT && !exitWanted(*clip))
            return false;
        if (!_drawing && msLeft() < ROOM_FOR_THE_FIRST_PART_MS)
            return false;
        _restarted = _drawing && !fits();
        if (!_drawing || _restarted)
            restart(*clip);
        else
            _restarted = _drawing->update();
        // A part that is expected to take longer than is left waits for the next frame, unless it would be
        // the frame's first. Before any part is painted what one costs is not known: the first waits for a
        // frame with room to spare, not one that building the window has filled.
        for (bool first = true; !_drawing->done(); first = false) {
            const double left = msLeft();
            const double pixels = _drawing->nextPixels();
            if (left <= 0 || (!first && pixels * msPerPixel() > left) ||
                (_paintedPixels == 0 && left < ROOM_FOR_THE_FIRST_PART_MS))
                break;
            _drawing->paintNext();
            _paintedMs += left - msLeft();
            _paintedPixels += pixels;
        }
        return false;
    }

private:
    /// Whether the exit's picture is to be painted or brought up to the window now: begun, once the window
    /// has stood still for a while; what was painted goes where the window moved or changed too much.
    bool exitWanted(const DisplayObject& clip) {
        if (!letGoIfUnwanted())
            return false;
        if (!_picture) {
            const Revision now = clip.treeRevision();
            if (now != std::exchange(_seen, now)) {
                _stillFrames = 0;
                return false;
            }
            return ++_stillFrames >= STILL_FRAMES_BEFORE_EXIT;
        }
        if (!fits() || _drawing->update()) {
            letGo();
            return false;
        }
        return true;
    }

    void letGo() {
        _drawing = nullptr;
        _picture = std::nullopt;
        _paintedMs = 0;
        _paintedPixels = 0;
        _stillFrames = 0;
    }

    void restart(const DisplayObject& clip) {
        _picture = Picture(clip);
        _drawing = std::make_unique<DrawingInParts>(clip, _picture->width, _picture->height,
                                                    DrawOptions{.matrix = _picture->matrix});
    }

    double msPerPixel() const { return _paintedPixels > 0 ? _paintedMs / _paintedPixels : 0; }

    std::weak_ptr<DisplayObject> _clip;
    Of _of;
    std::weak_ptr<const IWindow> _window;
    Revision _seen = 0;
    int _stillFrames = 0;
    std::optional<Picture> _picture;
    std::unique_ptr<DrawingInParts> _drawing;
    std::uint64_t _lastTurn = 0;
    bool _restarted = false;
    /// What the parts painted so far have cost.
    double _paintedMs = 0;
    double _paintedPixels = 0;
};

void PopInTransition::setType(std::string_view type) {
    static const Motion MOTIONS[] = {
        {SLIDE_LEFT, {-1, 0}},
        {SLIDE_RIGHT, {1, 0}},
        {SLIDE_TOP, {0, -1}},
        {SLIDE_BOTTOM, {0, 1}},
        {SCALE_CENTER, {}, Point{0.5, 0.5}},
        {SCALE_TOP_LEFT, {}, Point{0, 0}},
        {SCALE_TOP_RIGHT, {}, Point{1, 0}},
        {SCALE_BOTTOM_LEFT, {}, Point{0, 1}},
        {SCALE_BOTTOM_RIGHT, {}, Point{1, 1}},
    };
    const Motion* known = std::ranges::find(MOTIONS, type, &Motion::type);
    _motion = type == NONE ? nullptr : known == std::end(MOTIONS) ? MOTIONS : known;
}

void PopInTransition::setClip(DisplayObject& clip) {
    finish();
    _clip = clip.shared();
    _container = clip.parent();
    letGoOfAhead();
    _revealed = false;
    clip.removeFromParent();
    setType(SLIDE_LEFT);
}

void PopInTransition::paintAhead() {
    letGoOfAhead();
    if (!_motion || !_clip || _revealed)
        return;
    _ahead = std::make_shared<Ahead>(_clip, Ahead::Of::ENTRANCE);
    Stage::instance().workAhead(_ahead);
}

void PopInTransition::paintExitAhead(std::weak_ptr<const IWindow> window) {
    letGoOfAhead();
    if (!_motion || !_clip || !_revealed)
        return;
    _ahead = std::make_shared<Ahead>(_clip, Ahead::Of::EXIT, std::move(window));
    Stage::instance().workAhead(_ahead);
    // A scene that starts in the window makes its pictures in the next drawing: the exit's go first.
    Stage::instance().addEventListener(DisplayEvent::RENDER, this, &PopInTransition::letGoOfUnwantedExit);
}

void PopInTransition::letGoOfUnwantedExit() {
    if (_ahead)
        _ahead->letGoIfUnwanted();
}

void PopInTransition::letGoOfAhead() {
    Stage::instance().removeEventListener(DisplayEvent::RENDER, this, &PopInTransition::letGoOfUnwantedExit);
    _ahead = nullptr;
}

bool PopInTransition::pictureReady() const {
    return !_ahead || !_ahead->painting();
}

void PopInTransition::takeSnapShot() {
    finish();
    const auto ahead = _ahead;
    letGoOfAhead();
    if (!_motion || !_clip)
        return;

    const Picture wanted(*_clip);
    const auto picture = ahead && ahead->fits()
                             ? ahead->finish()
                             : BitmapData::drawing(*_clip, wanted.width, wanted.height, {.matrix = wanted.matrix});
    _snapshot = create<Bitmap>(picture);
    _area = {wanted.ink.x, wanted.ink.y, picture->width() / SNAPSHOT_RESOLUTION,
             picture->height() / SNAPSHOT_RESOLUTION};
}

void PopInTransition::go() {
    finish();
    if (!_clip)
        return;

    _state = std::exchange(_revealed, true) ? State::CLOSING : State::OPENING;
    _time = _state == State::OPENING ? 1 : 0;
    if (_state == State::CLOSING) {
        const auto clip = std::exchange(_clip, nullptr);
        clip->removeFromParent();
        if (auto* contents = dynamic_cast<DisplayObjectContainer*>(clip.get()))
            Utilities::breakUpMovie(*contents);
    }
    if (!_snapshot || !_container)
        return finish();

    // While the picture plays, the window's own pictures are made, so that the frame that shows it is quick.
    if (_state == State::OPENING)
        Stage::instance().prepare(*_clip, *_container);
    _container->addChild(_snapshot);
    Clock::addEnterFrameCallBack({this, &PopInTransition::step});
    step();
}

void PopInTransition::step() {
    _time += _state == State::OPENING ? -POP_IN_STEP : POP_IN_STEP;
    if (_time <= 0 || _time >= 1)
        return finish();

    const double shrink = _motion->pivot ? 0.9 * _time : 0;
    const Point pivot = _motion->pivot.value_or(Point());
    _snapshot->setScale((1 - shrink) / SNAPSHOT_RESOLUTION);
    _snapshot->setPosition(_area.x + _area.width * (_motion->away.x * _time + pivot.x * shrink),
                           _area.y + _area.height * (_motion->away.y * _time + pivot.y * shrink));
}

void PopInTransition::finish() {
    const State ended = std::exchange(_state, State::STILL);
    if (ended == State::STILL)
        return;

    Clock::removeEnterFrameCallBack({this, &PopInTransition::step});
    if (const auto snapshot = std::exchange(_snapshot, nullptr))
        snapshot->removeFromParent();
    if (const auto clip = _clip; clip && _container && ended == State::OPENING) {
        _container->addChild(clip);
        clip->dispatchEvent(engine::TransitionCompleteEvent());
    }
}

void PopInTransition::clear() {
    if (const auto clip = std::exchange(_clip, nullptr))
        clip->removeFromParent();
    finish();
    _snapshot = nullptr;
    letGoOfAhead();
}

} // namespace mirel::ui
