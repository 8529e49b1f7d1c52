#include "Monkey.h"

#include "Session.h"
#include "Targets.h"
#include "platform/display/Display.h"

namespace mirel::drive {

using display::Input;
using display::Stage;

namespace {

constexpr int GESTURE_FRAMES = 12;
constexpr double PINCH_REACH = 100;

struct Stroke {
    Point from;
    Point to;
};

/// One finger to a stroke, all moving together.
void perform(Session& session, const std::vector<Stroke>& strokes, int frames) {
    const auto each = [&](Input (*input)(Point, int), double progress) {
        int finger = 0;
        for (const auto& [from, to] : strokes) {
            const Point at{std::lerp(from.x, to.x, progress), std::lerp(from.y, to.y, progress)};
            Stage::instance().handleInput(input(at, finger++));
        }
        session.step();
    };

    session.launch();
    Stage::instance().handleInput(Input::move(strokes.front().from));
    session.step();
    each(Input::press, 0);
    for (int frame = 1; frame <= frames; ++frame)
        each(Input::move, 1.0 * frame / frames);
    each(Input::release, 1);
}

} // namespace

void tap(Session& session, Point point) {
    perform(session, {{point, point}}, 0);
}

void drag(Session& session, Point from, Point to) {
    perform(session, {{from, to}}, GESTURE_FRAMES);
}

void pinch(Session& session, double factor) {
    session.launch();
    const double x = Stage::instance().stageWidth() / 2.0;
    const double y = Stage::instance().stageHeight() / 2.0;
    perform(session,
            {{{x - PINCH_REACH, y}, {x - PINCH_REACH * factor, y}},
             {{x + PINCH_REACH, y}, {x + PINCH_REACH * factor, y}}},
            GESTURE_FRAMES);
}

void Monkey::act() {
    static constexpr struct {
        std::size_t percent;
        void (Monkey::*action)();
    } HABITS[] = {
        {42, &Monkey::tapInterface}, {25, &Monkey::tapWorldObject}, {10, &Monkey::tapAnywhere},
        {6, &Monkey::dragAnywhere},  {2, &Monkey::pinchAnyhow},     {2, &Monkey::pressBack},
        {9, &Monkey::waitAMoment},   {4, &Monkey::jumpAhead},
    };

    _session.launch();
    std::size_t roll = below(100);
    for (const auto& [percent, action] : HABITS) {
        if (roll < percent)
            return (this->*action)();
        roll -= percent;
    }
}

void Monkey::tapInterface() {
    for (auto candidates = tappables(); !candidates.empty();) {
        const auto candidate = candidates.begin() + below(candidates.size());
        if (const auto point = Stage::instance().reachablePoint(**candidate))
            return tap(_session, *point);
        candidates.erase(candidate);
    }
    tapWorldObject();
}

void Monkey::tapWorldObject() {
    const auto points = worldObjectPoints();
    tap(_session, points.empty() ? anywhere() : points[below(points.size())]);
}

void Monkey::tapAnywhere() {
    tap(_session, anywhere());
}

void Monkey::dragAnywhere() {
    const Point from = anywhere();
    drag(_session, from, anywhere());
}

void Monkey::pinchAnyhow() {
    pinch(_session, 0.5 + below(150) / 100.0);
}

void Monkey::pressBack() {
    Stage::instance().pressKey(display::Keyboard::BACK);
    _session.step();
}

void Monkey::waitAMoment() {
    _session.runFor(Millis(below(1500)));
}

void Monkey::jumpAhead() {
    static constexpr Millis JUMPS[] = {10s, 1min, 10min, 1h, 8h};
    _session.skip(JUMPS[below(std::size(JUMPS))]);
}

Point Monkey::anywhere() {
    const Stage& stage = Stage::instance();
    return {1.0 * below(stage.stageWidth()), 1.0 * below(stage.stageHeight())};
}

} // namespace mirel::drive
