/*
 * Draws a tree of display objects, steps an animation clock once per frame and turns pointer input
 * into touch events. Drawing first tries to replay the previous frame's calls and walks the tree
 * only when that fails. Either way it ends by storing a snapshot of the change counters, which the
 * next frame compares with the current ones to decide what may be reused. Input is first recorded
 * in the list of touches, and the resulting event goes to the object that the touch first hit.
 */
#include "platform/gpu/Scene.h"

#include "platform/FrameLoop.h"
#include "platform/Window.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Renderer.h"

namespace mirel::gpu {

namespace {

/// Outside the range of the fingers' ids.
constexpr int MOUSE_ID = -1;
constexpr int MIRRORED_ID = -2;

/// After a suspension, animations go on from about where they were.
constexpr double MAX_STEP_SECONDS = 1;

class Stage : public Sprite {
    bool isStage() const override { return true; }
};

} // namespace

Scene::Scene() : _stage(std::make_shared<Stage>()) {}

void Scene::onCreated() {
    const auto& window = platform::Window::instance();
    setStageSize(window.width(), window.height());
    _lastFrameMs = platform::Time::uptimeMs();
    platform::FrameLoop::instance().add(platform::Phase::ExitFrame, {this, &Scene::advance});
}

void Scene::setStageSize(int width, int height) {
    _stageWidth = width;
    _stageHeight = height;
}

void Scene::advance() {
    const double now = platform::Time::uptimeMs();
    // Stores the new time while yielding the old one: a gap of 16 ms gives 0.016 s, and one of
    // 5000 ms gives 5, cut to 1 below.
    const double seconds = (now - std::exchange(_lastFrameMs, now)) / 1000;
    _juggler.advanceTime(std::min(seconds, MAX_STEP_SECONDS));
}

void Scene::render(Renderer& renderer) {
    if (!repeat(renderer)) {
        renderer.clear(0xFF000000 | (visible() ? _backgroundColor : 0));
        if (visible()) {
            // The walk number rises only here, so the objects asked for their calls anew are given
            // the number of the last real walk.
            Painter painter(renderer, ++_walks);
            _stage->render(painter, {});
        }
    }
    DisplayObject::forgetChangedAlone();
    DisplayObject::forgetChangedOwn();
    renderer.markRepeatable();
    // Read after drawing, so changes counted during the walk belong to this frame and do not make
    // the next one look changed.
    _rendered = renderedNow(renderer);
}

Scene::Rendered Scene::renderedNow(const Renderer& renderer) const {
    return {DisplayObject::changeCount(), DisplayObject::aloneChangeCount(), DisplayObject::ownChangeCount(),
            renderer.targetWidth(), renderer.targetHeight()};
}

std::uint64_t Scene::Rendered::others() const {
    // With 10 changes, 3 made alone and 2 own, 5 are left. A later 12, 3 and 4 also leaves 5, so
    // only own changes came in between.
    return changes - aloneChanges - ownChanges;
}

// With no change at all it answers false too, leaving that case to `render`. A single object
// without a held call is enough to give up.
bool Scene::keepHeldOut(Renderer& renderer) {
    const Rendered now = renderedNow(renderer);
    if (!_rendered || now.width != _rendered->width || now.height != _rendered->height ||
        now.changes == _rendered->changes || now.aloneChanges != _rendered->aloneChanges ||
        now.others() != _rendered->others() || !visible())
        return false;
    std::vector<RedrawnCall> held;
    const Painter painter(renderer);
    for (const DisplayObject* object : DisplayObject::changedOwn()) {
        auto call = object->heldAnew(painter, _walks);
        if (!call)
            return false;
        held.push_back(std::move(*call));
    }
    if (held.empty() || !renderer.keepFrame(held))
        return false;
    DisplayObject::forgetChangedOwn();
    // Moves the snapshot on, so the next `render` does not count these changes again. The list of
    // objects changed alone needs no clearing, as their count has not moved.
    _rendered = now;
    return true;
}

// Leaves the snapshot and the lists of changed objects as they are; `render` resets them whatever
// the answer. False means a full walk, as on the first frame, when there is no snapshot.
bool Scene::repeat(Renderer& renderer) const {
    const Rendered now = renderedNow(renderer);
    if (!_rendered || now.width != _rendered->width || now.height != _rendered->height)
        return false;
    if (now.changes == _rendered->changes)
        return renderer.repeatMarked();
    if (now.others() != _rendered->others() || !visible())
        return false;
    // Only objects that change alone changed, and objects whose one call a window hid: each makes its call
    // again where it stood among the others, or held out where it was.
    std::vector<RedrawnCall> redrawn;
    const Painter painter(renderer);
    for (const DisplayObject* object : DisplayObject::changedAlone()) {
        auto call = object->redrawnAlone(painter, _walks);
        if (!call)
            return false;
        redrawn.push_back(std::move(*call));
    }
    // The others make theirs anew too, each once: a container's include those of the images in it.
    std::vector<RedrawnCall> held;
    const auto& changed = DisplayObject::changedOwn();
    const auto movedWithParent = [&](const DisplayObject* object) {
        return object->parent() && std::ranges::find(changed, object->parent()) != changed.end();
    };
    // Marks where the calls from `movedAnew` begin: after 2 objects changed alone, only calls from
    // index 2 on are tested with `wouldHold`.
    const std::size_t alone = redrawn.size();
    for (const DisplayObject* object : changed) {
        if (auto call = object->heldAnew(painter, _walks))
            held.push_back(std::move(*call));
        else if (!movedWithParent(object) && !object->movedAnew(painter, _walks, redrawn))
            return false;
    }
    // One gone under a window is held out by a walk, and then made anew held out.
    if (std::any_of(redrawn.begin() + std::ptrdiff_t(alone), redrawn.end(),
                    [&](const RedrawnCall& call) { return renderer.wouldHold(call); }))
        return false;
    return renderer.repeatMarked(redrawn, held);
}

void Scene::touch(int id, TouchPhase phase, Point position) {
    if (const auto* changed = record(id, phase, position))
        dispatchTouches(changed->target);
}

void Scene::mouse(TouchPhase phase, Point position, bool ctrlDown) {
    // On a stage of 800 by 600, (100, 50) mirrors to (700, 550).
    const Point mirrored = Point(_stageWidth, _stageHeight) - position;
    // Like real fingers, the two land and lift one after the other, but move together.
    if (phase == TouchPhase::MOVED)
        record(MIRRORED_ID, phase, mirrored);
    if (phase == TouchPhase::ENDED)
        touch(MIRRORED_ID, phase, mirrored);
    touch(MOUSE_ID, phase, position);
    if (phase == TouchPhase::BEGAN && ctrlDown && _simulateMultitouch)
        touch(MIRRORED_ID, phase, mirrored);
}

// The answer points into `_touches`, so it holds only until that list next changes.
Touch* Scene::record(int id, TouchPhase phase, Point position) {
    if (phase == TouchPhase::BEGAN || phase == TouchPhase::HOVER) {
        std::erase_if(_touches, [id](const Touch& touch) { return touch.id == id; });
        // A hover would count as one more finger.
        if (phase == TouchPhase::HOVER && !_touches.empty())
            return nullptr;
        auto* target = _stage->hitTest(position);
        // A press that hits nothing leaves no record, so later moves and its end are ignored. The
        // target found here stays for the whole touch, wherever it moves.
        return target ? &_touches.emplace_back(Touch{id, phase, position, position, target}) : nullptr;
    }

    const auto touch = std::ranges::find(_touches, id, &Touch::id);
    if (touch == _touches.end() || (phase == TouchPhase::MOVED && touch->global == position))
        return nullptr;
    touch->phase = phase;
    touch->global = position;
    return &*touch;
}

// Takes the target by value, since the record it came from may be erased below.
void Scene::dispatchTouches(Weak<DisplayObject> target) {
    TouchEvent event(_touches);
    std::erase_if(_touches, [](const Touch& touch) {
        return touch.phase == TouchPhase::ENDED || touch.phase == TouchPhase::HOVER;
    });
    for (auto& touch : _touches) {
        touch.phase = TouchPhase::STATIONARY;
        // The next move is measured from here: a touch begun at (10, 10) and moved to (14, 10)
        // reports both points, then starts from (14, 10).
        touch.previousGlobal = touch.global;
    }
    // The list is already settled for the next input, even when the target no longer exists and
    // nobody is told.
    if (target)
        target->dispatchEvent(event);
}

} // namespace mirel::gpu
