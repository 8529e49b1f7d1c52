/*
 * Plays a symbol on a `MovieClip`, adding, posing and removing its children frame by frame.
 * `instantiate` ties clip and symbol together and enters frame 1; later steps and jumps go through
 * `enter` too, which withdraws, places, poses, connects masks and then runs the frame's script.
 * `_instances` runs parallel to the symbol's placements, and an empty object there means that the
 * child is away. Scripts and listeners can change the frame in the middle of `enter`, so the order
 * of its steps matters.
 */
#include "platform/movie/Timeline.h"

#include "platform/AmbientSteps.h"
#include "platform/Random.h"
#include "platform/display/Bitmap.h"
#include "platform/display/FrameTicker.h"
#include "platform/display/Shape.h"
#include "platform/movie/MovieLibrary.h"

namespace mirel::display {
namespace {

/// Scripts that jump to one another in a ring are cut off after this many.
constexpr int MAX_CHAINED_SCRIPTS = 16;

// Pairs of member pointers let one loop write any property and read back what its setter stored.
struct PoseAccess {
    double (DisplayObject::*get)() const;
    void (DisplayObject::*set)(double);
};

/// In the order of `PoseProperty`.
constexpr PoseAccess POSE_ACCESS[POSE_SIZE] = {
    {&DisplayObject::x, &DisplayObject::setX},
    {&DisplayObject::y, &DisplayObject::setY},
    {&DisplayObject::scaleX, &DisplayObject::setScaleX},
    {&DisplayObject::scaleY, &DisplayObject::setScaleY},
    {&DisplayObject::rotation, &DisplayObject::setRotation},
    {&DisplayObject::alpha, &DisplayObject::setAlpha},
};

// Stands in until `instantiate` sets a symbol, so `_symbol` is never null. With one frame and no
// placements, it can't play and places nothing.
const std::shared_ptr<const Symbol>& emptySymbol() {
    static const auto symbol = std::make_shared<const Symbol>();
    return symbol;
}

// `instantiate` has already entered frame 1 and run its script before the clip is sent to its stop
// frame.
std::shared_ptr<DisplayObject> make(const Placement::Clip& content) {
    auto clip = Timeline::instantiate(content.symbol);
    if (content.stopFrame != 0)
        clip->gotoAndStop(content.stopFrame);
    return clip;
}

std::shared_ptr<DisplayObject> make(const Placement::Art& content) {
    return create<Drawing>(content.art, content.slice);
}

std::shared_ptr<DisplayObject> make(const Placement::Area& content) {
    auto shape = create<Shape>();
    // A fill with an alpha of 0 gives the shape its extent without showing anything.
    shape->graphics().beginFill(0, 0).drawRect(content.box).endFill();
    return shape;
}

std::shared_ptr<DisplayObject> make(const Placement::Picture& content) {
    return create<Bitmap>(content.bitmap);
}

std::shared_ptr<DisplayObject> make(const Placement::Text& content) {
    auto field = create<TextField>();
    field->setSize(content.size.x, content.size.y);
    field->setDefaultTextFormat(content.format);
    field->setEffects(content.effects);
    field->setVerticalAlign(content.verticalAlign);
    field->setWordWrap(content.wrap);
    field->setMultiline(content.wrap);
    field->setInput(content.input);
    field->setDisplayAsPassword(content.password);
    field->setMaxChars(content.maxChars);
    field->setRestrict(content.restrict);
    // The text comes after the format and the limits, so that they are in place when it is set.
    // `place` adds the automatic sizing later.
    field->setHtmlText(content.html);
    return field;
}

// Sets what stays the same on all frames. The pose is left to `writePose`, and the mask to
// `connectMasks`, since it needs the siblings.
std::shared_ptr<DisplayObject> makeChild(const Placement& placement) {
    auto object = std::visit([](const auto& content) { return make(content); }, placement.content);
    object->setName(placement.name);
    object->setVisible(placement.visible);
    object->setColorTransform(placement.color);
    object->setBlendMode(placement.blendMode);
    object->setFilters(placement.filters);
    object->setClipRect(placement.clipRect);
    if (!placement.takesInput) {
        object->setMouseEnabled(false);
        // Turning off the object alone would still let a container's children take the mouse.
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(object.get()))
            container->setMouseChildren(false);
    }
    return object;
}

/// Moves `pose` from where the placement rests by whole pixels of the screen only, as `parent` stands on it
/// now: the picture then lands on the same pixels, shifted, whatever fraction of a pixel its rest lies at.
/// Turned or skewed, it is left as it is.
void toWholePixels(Pose& pose, const Placement& placement, const DisplayObject& parent) {
    const Matrix screen = parent.concatenatedMatrix();
    if (screen.b != 0 || screen.c != 0 || screen.a == 0 || screen.d == 0)
        return;
    const Pose rest = placement.poseAt(placement.spans.empty() ? 1 : placement.spans.front().first);
    // Only the distance from rest is rounded, in screen pixels: at a scale of 2, a rest of 10 and
    // a pose of 10.7 are 1.4 pixels apart, which becomes 1 and gives 10.5. A scale of 0 would
    // divide by 0 and has returned above.
    pose[POSE_X] = rest[POSE_X] + roundHalfUp((pose[POSE_X] - rest[POSE_X]) * screen.a) / screen.a;
    pose[POSE_Y] = rest[POSE_Y] + roundHalfUp((pose[POSE_Y] - rest[POSE_Y]) * screen.d) / screen.d;
}

// Falls back to a plain clip when there is no library or it knows none of the names.
std::shared_ptr<MovieClip> buildDeclaredClip(const Symbol& symbol) {
    const auto* library = MovieLibrary::existing();
    for (const std::string& name : symbol.declarations) {
        if (const auto build = library ? library->declaration(name) : nullptr)
            return build();
    }
    return Factory::build<MovieClip>();
}

} // namespace

Timeline::Timeline(MovieClip& clip) : _clip(clip), _symbol(emptySymbol()) {}

std::shared_ptr<MovieClip> Timeline::instantiate(std::shared_ptr<const Symbol> symbol) {
    auto clip = buildDeclaredClip(*symbol);
    Timeline& timeline = *clip->_timeline;
    timeline._instances.resize(symbol->placements.size());
    timeline._symbol = std::move(symbol);
    // Needs the symbol, whose frame count decides whether it can play, and comes before `enter`,
    // so that a "stop" in the script of frame 1 has the last word.
    timeline.setPlaying(true);
    timeline.enter(1);
    Factory::start(clip.get());
    return clip;
}

// Finds only what the timeline itself has placed. An empty name finds nothing, since unnamed
// placements carry it too.
DisplayObject* Timeline::placedChild(std::string_view name) const {
    for (std::size_t index = 0; index < _instances.size() && !name.empty(); ++index) {
        if (_instances[index].object && _symbol->placements[index].name == name)
            return _instances[index].object.get();
    }
    return nullptr;
}

// A symbol of one frame never plays. The ticker is told only on the change from stopped to
// playing, so a repeated "play" doesn't register the timeline again.
void Timeline::setPlaying(bool playing) {
    playing = playing && _symbol->frameCount > 1 && !Instances::clearing();
    if (!std::exchange(_playing, playing) && playing)
        FrameTicker::instance().animate(*this);
}

void Timeline::jump(int frame, bool playing) {
    // Set before entering, so that the script of the new frame can still stop the clip.
    setPlaying(playing);
    frame = std::clamp(frame, 1, _symbol->frameCount);
    // A jump to the current frame doesn't run its script again.
    if (frame != _frame)
        enter(frame);
}

// Goes on to the next frame and from the last to the first: of 5 frames, 3 leads to 4 and 5 to 1.
// `_advancing` tells `writePose` that this is a step, and is cleared even when something throws.
void Timeline::advance() {
    _advancing = true;
    struct Reset {
        bool& advancing;
        ~Reset() { advancing = false; }
    } reset{_advancing};
    enter(_frame % _symbol->frameCount + 1);
}

void Timeline::enter(int frame) {
    // Children that come and go are heard by listeners, which may drop the clip or send it elsewhere.
    const auto keepAlive = _clip.weak_from_this().lock();
    // Set first, because a listener may jump while the children change. The loops read `_frame`
    // rather than `frame`, and so carry on with the newest one.
    _frame = frame;
    for (std::size_t index = 0; index < _instances.size(); ++index) {
        if (_instances[index].object && !_symbol->placements[index].existsOn(_frame))
            withdraw(index);
    }
    for (std::size_t index = 0; index < _instances.size(); ++index) {
        const Placement& placement = _symbol->placements[index];
        // Children that are already here are posed again only if they have tracks.
        if (!_instances[index].object && placement.existsOn(_frame))
            place(index);
        else if (_instances[index].object && !placement.tracks.empty())
            writePose(_instances[index], placement, _advancing);
    }
    connectMasks();
    // After a jump by a listener, the inner `enter` has dealt with the new frame's script, and the
    // one for this frame is skipped.
    if (_frame == frame)
        runScript();
}

void Timeline::place(std::size_t index) {
    const Placement& placement = _symbol->placements[index];
    const auto object = makeChild(placement);
    // Starts from a fresh record: a child that comes back is a new object, and what code took over
    // on the old one is forgotten.
    Instance& instance = _instances[index] = {object};
    // `writePose` takes any difference from `written` for a change made by code, so the object's
    // own starting values must be recorded first.
    for (int property = 0; property < POSE_SIZE; ++property)
        instance.written[property] = (*object.*POSE_ACCESS[property].get)();
    writePose(instance, placement, false);
    // Last, because taking the text's size moves the field from where it was placed.
    if (const auto* text = std::get_if<Placement::Text>(&placement.content))
        static_cast<TextField&>(*object).setAutoSize(text->autoSize);

    // Just above the nearest earlier placement, and so below whatever code has added on top.
    int depth = 0;
    // Looks backwards for the nearest earlier child that is present: if that one is at index 2,
    // this one goes to 3. With none, it goes to the bottom.
    for (std::size_t earlier = index; earlier-- > 0 && depth == 0;) {
        if (_instances[earlier].object)
            depth = _clip.getChildIndex(_instances[earlier].object) + 1;
    }
    // Added only once it is complete, so listeners find it posed and sized.
    _clip.addChildAt(object, depth);
}

void Timeline::withdraw(std::size_t index) {
    // Emptied before the removal, so a listener that makes the timeline enter another frame finds
    // the child already gone.
    auto object = std::move(_instances[index].object);
    _clip.removeChild(object);
    releaseAtFrameEnd(std::move(object));
}

// Done on every entered frame, since a mask may come or go while the child it masks stays; without
// it the mask is set to null.
void Timeline::connectMasks() {
    for (std::size_t index = 0; index < _instances.size(); ++index) {
        if (const std::string& mask = _symbol->placements[index].mask;
            !mask.empty() && _instances[index].object)
            _instances[index].object->setMask(placedChild(mask));
    }
}

void Timeline::writePose(Instance& instance, const Placement& placement, bool advancing) const {
    Pose pose = placement.poseAt(_frame);
    DisplayObject& object = *instance.object;
    // Between steps it stays where the last one put it.
    const bool stays = placement.pixelSteps && advancing && !platform::AmbientSteps::now();
    // While `place` is at work the object has no parent yet, so the clip it is about to join
    // stands in.
    if (placement.pixelSteps && !stays)
        toWholePixels(pose, placement, object.parent() ? *object.parent() : _clip);
    for (int property = 0; property < POSE_SIZE; ++property) {
        const auto [get, set] = POSE_ACCESS[property];
        if (stays && (property == POSE_X || property == POSE_Y))
            continue;
        // Code has changed this property since the last write. From then on it belongs to the code
        // for as long as the instance lasts, while the other properties go on following the
        // timeline.
        if ((object.*get)() != instance.written[property])
            instance.leftToCode.set(property);
        if (instance.leftToCode[property])
            continue;
        (object.*set)(pose[property]);
        // Read back rather than copied from `pose`, because a setter may store something slightly
        // different, which would then look like a change made by code.
        instance.written[property] = (object.*get)();
    }
}

void Timeline::runScript() {
    const auto script = _symbol->scripts.find(_frame);
    if (script == _symbol->scripts.end())
        return;
    // Scripts run inside one another when they jump. The count starts again with the outermost
    // one, so it limits a single chain, not the clip's whole life; the seventeenth script of a
    // chain is dropped.
    _chainedScripts = _scriptDepth == 0 ? 1 : _chainedScripts + 1;
    if (_chainedScripts > MAX_CHAINED_SCRIPTS)
        return;

    struct Nesting {
        int& depth;
        ~Nesting() { --depth; }
    } nesting{++_scriptDepth};
    // A jump enters its frame at once, and the operations after it still run, now on the new
    // frame.
    for (const FrameOperation& operation : script->second)
        perform(operation);
}

void Timeline::perform(const FrameOperation& operation) {
    using enum FrameOperation::Kind;
    // Looked up anew for each operation, because children come and go with the frames. A glow or a
    // move passes over a child that isn't there.
    DisplayObject* child = _clip.find(operation.child);
    const auto [first, last] = operation.frames;
    switch (operation.kind) {
    case PLAY:
    case STOP:
        return setPlaying(operation.kind == PLAY);
    case JUMP:
        // Both ends can be drawn: frames 3 to 6 ask for a number below 4 and add it to 3. The clip
        // plays on from there.
        return jump(first == last ? first : first + platform::Random::below(last - first + 1), true);
    case BUTTON_MODE:
        return _clip.setButtonMode(operation.flag);
    case MOUSE_CHILDREN:
        return _clip.setMouseChildren(operation.flag);
    case HIT_AREA:
        _clip.setHitArea(child);
        // The child only lends its area to the clip, so it is hidden and takes no mouse input of
        // its own.
        if (child) {
            child->setMouseEnabled(false);
            child->setVisible(false);
        }
        return;
    case GLOW:
        if (child)
            child->setFilters({operation.glow});
        return;
    case MOVE:
        if (child)
            child->setPosition(operation.position);
        return;
    }
}

} // namespace mirel::display
