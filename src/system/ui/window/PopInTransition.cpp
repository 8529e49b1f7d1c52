#include "system/ui/window/PopInTransition.h"

#include "engine/EngineEvents.h"
#include "foundation/Clock.h"
#include "foundation/Utilities.h"
#include "platform/display/Display.h"

namespace mirel::ui {

using namespace display;

namespace {

constexpr double POP_IN_STEP = 0.14;
/// A window in motion needs no detail, and half its size is a quarter of the work.
constexpr double SNAPSHOT_RESOLUTION = 0.5;

} // namespace

/// Both points are in fractions of the snapshot's size.
struct PopInTransition::Motion {
    std::string_view type;
    /// Where it slides to.
    Point away = {};
    /// What it shrinks towards.
    std::optional<Point> pivot = {};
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
    _revealed = false;
    clip.removeFromParent();
    setType(SLIDE_LEFT);
}

void PopInTransition::takeSnapShot() {
    finish();
    if (!_motion || !_clip)
        return;

    const Rectangle ink = _clip->matrix().apply(_clip->treeInk());
    const auto pixels = [](double side) {
        return toInt(std::min(side, BITMAP_MAX) * SNAPSHOT_RESOLUTION) + 1;
    };
    const Matrix toPicture{
        SNAPSHOT_RESOLUTION,         0, 0, SNAPSHOT_RESOLUTION, -ink.x * SNAPSHOT_RESOLUTION,
        -ink.y * SNAPSHOT_RESOLUTION};
    const auto picture = BitmapData::drawing(*_clip, pixels(ink.width), pixels(ink.height),
                                             {.matrix = _clip->matrix().then(toPicture)});

    _snapshot = create<Bitmap>(picture);
    _area = {ink.x, ink.y, picture->width() / SNAPSHOT_RESOLUTION, picture->height() / SNAPSHOT_RESOLUTION};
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
}

} // namespace mirel::ui
