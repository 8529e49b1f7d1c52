/*
 * Draws one toon as a stick figure and steers it by text verbs. clientEvent looks a verb up in a
 * table and passes the argument text to the matching method, which changes the display itself or
 * works through FigureConstructor on the character, its equipment or its mount. onFrame carries
 * time: it ends timed loops, starts chance idle events and, on every second frame, poses and
 * renders the scene unless the figure is stopped. A motion that ends leads to the idle stance, and
 * the end of that stance stops the drawing until a new motion or turn. Once a mount has loaded, it
 * takes the character's place in the scene and carries it.
 */
#include "game/module/toons/StickAvatar.h"

#include "game/module/toons/FigureConstructor.h"
#include "platform/Random.h"
#include "skeleton/stickPeople/lineStyles/LineStyles.h"
#include "skeleton/stickPeople/scene/StickView.h"

#include <cmath>

namespace mirel::game {

using namespace skeleton;

namespace {

using Verb = void (StickAvatar::*)(const std::string&);

// clientEvent reaches just the methods listed here, so a new verb needs an entry and has to take
// the argument text as its one parameter.
constexpr std::pair<std::string_view, Verb> VERBS[] = {
    {"setId", &StickAvatar::setId},
    {"doOutline", &StickAvatar::doOutline},
    {"setTexture", &StickAvatar::setTexture},
    {"setZoom", &StickAvatar::setZoom},
    {"setModel", &StickAvatar::setModel},
    {"setAnimDir", &StickAvatar::setAnimDir},
    {"setAnimPack", &StickAvatar::setAnimPack},
    {"setHeadFeature", &StickAvatar::setHeadFeature},
    {"attachEquipable", &StickAvatar::attachEquipable},
    {"removeEquipable", &StickAvatar::removeEquipable},
    {"fatten", &StickAvatar::fatten},
    {"scale", &StickAvatar::scale},
    {"setFacing", &StickAvatar::setFacing},
    {"playAnimation", &StickAvatar::playAnimation},
    {"setIdle", &StickAvatar::setIdle},
    {"playPalAnim", &StickAvatar::playPalAnim},
    {"playGunFlare", &StickAvatar::playGunFlare},
    {"mountFigure", &StickAvatar::mountFigure},
    {"unmountFigure", &StickAvatar::unmountFigure},
};

double now() {
    return Clock::currentTimeMS();
}

} // namespace

NodeFlicker::NodeFlicker(std::shared_ptr<Figure> figure, std::uint32_t duration, std::uint32_t flicks)
    : _figure(figure) {
    // No flicks would divide by zero.
    if (flicks == 0)
        return;
    flicks = std::min(flicks, MAX_FLICKS);
    // A duration of 1000 with 5 flicks gives a half of 100 and ten rounds: on at 0, 200, up to
    // 1800, and off 100 later each time. The start is reckoned in double, as 2 * half could
    // overflow 32 bits.
    const auto half = std::uint32_t(std::ceil(double(duration) / flicks / 2));
    for (std::uint32_t i = 0; i < 2 * flicks; ++i) {
        const double start = 2.0 * half * i;
        Clock::schedule({this, [this] { set(true); }}, Millis(start));
        Clock::schedule({this, [this] { set(false); }}, Millis(start + half));
    }
}

void NodeFlicker::set(bool on) {
    const auto figure = _figure.lock();
    if (!figure || figure->lines().empty())
        return;
    // The style is picked at the first blink and kept, so a line added later does not move the
    // blinking to itself or leave the first one switched off.
    if (!_style)
        _style = figure->lines().back()->style;
    if (_style)
        _style->show = on;
}

StickAvatar::StickAvatar() : _character(std::make_shared<FigureConstructor>("root")) {}

StickAvatar::~StickAvatar() {
    Clock::removeEnterFrameCallBack({this, &StickAvatar::onFrame});
}

void StickAvatar::onCreated() {
    MovieClip::onCreated();
    _canvas = create<display::Sprite>();
    _scene = std::make_unique<StickScene>();
    _view = std::make_unique<StickView>(*_canvas, *_scene);
    _view->setSize(10, 10);
    _view->camera().usePerpective = false;
    addChild(_canvas);
    Clock::addEnterFrameCallBack({this, &StickAvatar::onFrame});

    const double theta = std::atan2(1, 2);
    // theta is about 0.464, which puts the eye near (89.4, 44.7, 89.4), its height half of its x
    // and z.
    _view->camera().eye = {100 * std::cos(theta), 100 * std::sin(theta), 100 * std::cos(theta)};
    _scene->addFigure(_character->figure());
    _character->figure()->animCompleteCallback = {this, &StickAvatar::onAnimationDone};
}

// The registry keeps ownership of the display. A destroyed one is still answered until its id is
// taken over or the registry is cleared.
StickAvatar* StickAvatar::getAvatarInstance(const std::string& objectId) {
    auto& displays = StickAvatarRegistry::instance().displays;
    const auto found = displays.find(objectId);
    return found != displays.end() ? found->second.get() : nullptr;
}

void StickAvatar::clearInstances() {
    StickAvatarRegistry::instance().displays.clear();
}

bool StickAvatar::clientEvent(std::string_view verb, const std::string& arguments) {
    const auto found = std::ranges::find(VERBS, verb, &std::pair<std::string_view, Verb>::first);
    if (found == std::end(VERBS))
        return false;
    // A known verb still answers true on a destroyed display, so the caller does not take it for
    // unknown.
    if (!_destroyed)
        (this->*found->second)(arguments);
    return true;
}

void StickAvatar::setUpdateCallback(Callback<> callback) {
    _updateCallback = std::move(callback);
    if (!_updateCallback)
        destroy();
}

void StickAvatar::destroy() {
    if (_destroyed)
        return;
    _destroyed = true;
    Clock::removeEnterFrameCallBack({this, &StickAvatar::onFrame});
    _lastTexture.clear();
    _updateCallback = nullptr;
    _canvas->removeFromParent();
    _character->destroy();
    if (_horse)
        _horse->destroy();
    _scene->destroy();
    _view->destroy();
    _flickers.clear();
}

void StickAvatar::onFrame() {
    auto& animated = _mounted && _horse ? *_horse : *_character;
    // A deadline of 0 means none. The last request is cleared first, because playAnimation would
    // ignore goIdle's "idleStance,0" if that were already the last text.
    if (_idleDeadline != 0 && now() > _idleDeadline) {
        _lastAnimation.clear();
        _idleDeadline = 0;
        goIdle();
    }
    // Drawn on each frame, ahead of the stopped check, so that a figure at rest can start moving
    // again. playAnimation clears _idle, so no second event begins until this one has ended and
    // the figure is idle again.
    if (_idle && platform::Random::next() < _idleEventChance) {
        const double heading = animated.figure()->currentFacing() + platform::Random::next() - 0.5;
        _character->figure()->setFacing(heading, 350);
        playAnimation("idleEvent,0");
    }
    // The count comes first in the condition, so it also runs on while the figure is stopped.
    if (++_frameCount % DRAWING_DIVISOR != 0 || _stopped)
        return;
    // On the frames' beat, as its clips start: a figure at work shows the same poses swing after swing, whose
    // pictures are kept.
    animated.figure()->root().updateAnimation(Clock::frameDueMS());
    _view->render();
    _updateCallback();
}

void StickAvatar::turnSlightly() {
    const auto& figure = *_character->figure();
    _character->figure()->setFacing(figure.currentFacing() + platform::Random::next() - 0.5, 350);
}

void StickAvatar::setId(const std::string& id) {
    StickAvatarRegistry::instance().displays[id] = std::static_pointer_cast<StickAvatar>(shared_from_this());
}

void StickAvatar::doOutline(const std::string& on) {
    if (on == "true")
        setFilters({display::GlowFilter{.color = 0, .alpha = 1, .blurX = 2, .blurY = 2, .strength = 6, .quality = 1}});
    else
        setFilters({});
}

void StickAvatar::setTexture(const std::string& addresses) {
    if (addresses == _lastTexture)
        return;
    _lastTexture = addresses;
    const Strings parts = split(addresses, ",");
    _character->setHeadURL(pieceAt(parts, 0));
    _character->setMaterialUrn(pieceAt(parts, 1));
}

void StickAvatar::setZoom(const std::string& zoom) {
    _view->camera().zoom = toNumber(zoom);
}

void StickAvatar::setModel(const std::string& address) {
    if (_loadedCallback)
        _character->events.addEventListener(Event::COMPLETE, this, [callback = _loadedCallback] { callback(); });
    _character->setModelUrn(address);
}

void StickAvatar::setAnimDir(const std::string& dir) {
    _character->setAnimDir(dir);
}

void StickAvatar::setAnimPack(const std::string& pack) {
    _character->setAnimPack(pack);
}

void StickAvatar::setHeadFeature(const std::string& layerAndFile) {
    const Strings parts = split(layerAndFile, ",");
    _character->setHeadFeature(pieceAt(parts, 0), pieceAt(parts, 1));
}

// "sword.bvh,hand,steel.png" hangs a model from the body's node "hand" with that texture; a fifth
// part names a figure of the body to hang it from instead, and an unknown name attaches nothing.
// The piece is hung before its mesh has loaded, and _equipment keeps its constructor for the loads
// to come.
void StickAvatar::attachEquipable(const std::string& arguments) {
    const Strings parts = split(arguments, ",");
    if (parts.size() < 3)
        return;
    auto& body = *_character->figure();
    Figure* parent = parts.size() >= 5 ? body.getFigure(parts[4]) : &body;
    if (!parent)
        return;
    auto equipment = std::make_shared<FigureConstructor>(parts[0]);
    equipment->setModelUrn(parts[0]);
    equipment->setMaterialUrn(parts[2]);
    equipment->attachTo(*parent, parts[1]);
    _equipment.push_back(std::move(equipment));
}

void StickAvatar::removeEquipable(const std::string& arguments) {
    const Strings parts = split(arguments, ",");
    const auto& model = pieceAt(parts, 0);
    const auto& vertex = pieceAt(parts, 1);
    _character->figure()->removeChildFigureAt(vertex, model);
    // What is no longer hung anywhere is no longer loaded nor kept.
    std::erase_if(_equipment, [&](const auto& equipment) {
        const auto& figure = *equipment->figure();
        if (figure.modelLabel != model || figure.targetNodeName != vertex)
            return false;
        equipment->destroy();
        return true;
    });
}

void StickAvatar::fatten(const std::string& factor) {
    _character->figure()->fatten(toNumber(factor));
}

void StickAvatar::scale(const std::string& factor) {
    _character->figure()->scale(toNumber(factor));
}

void StickAvatar::setFacing(const std::string& headingAndTime) {
    const Strings parts = split(headingAndTime, ",");
    _stopped = false;
    _character->figure()->setFacing(toNumber(pieceAt(parts, 0)), toInt(pieceAt(parts, 1)));
}

void StickAvatar::playAnimation(const std::string& arguments) {
    const Strings parts = split(arguments, ",");
    _stopped = false;
    const bool repeat = pieceAt(parts, 1) == "1";
    // The deadline is renewed even when the same text comes again. "wave,1,5000" sent at 0 and at
    // 3000 loops on without a restart and ends after 8000.
    if (repeat && parts.size() > 2)
        _idleDeadline = now() + toInt(parts[2]);
    if (arguments == _lastAnimation)
        return;
    _lastAnimation = arguments;
    _character->figure()->setLooping(repeat);
    _idle = false;
    playOn(*_character, pieceAt(parts, 0));
}

std::string StickAvatar::motion() const {
    return before(_lastAnimation, ",");
}

void StickAvatar::playOn(FigureConstructor& constructor, const std::string& key) {
    FileControlsClass::instance().loadBVHAnim(constructor.figure(), constructor.getOneAnimOrRandom(key));
}

void StickAvatar::goIdle(std::optional<double> chance) {
    turnSlightly();
    if (chance)
        _idleEventChance = *chance;
    playAnimation("idleStance,0");
    // Raised after playAnimation, which clears it.
    _idle = true;
    _stopped = false;
}

void StickAvatar::setIdle(const std::string& chance) {
    const double value = toNumber(chance);
    goIdle(chance.empty() || std::isnan(value) ? std::nullopt : std::optional(value));
}

// When a "wave" ends, the figure goes to its idle stance; when the stance ends, _idle is already
// set and drawing stops on the last pose.
void StickAvatar::onAnimationDone() {
    if (!_idle)
        goIdle();
    else
        _stopped = true;
}

// Goes round playAnimation, so the last request, the idle flag and the deadline stay as they were.
void StickAvatar::playPalAnim(const std::string& key) {
    _character->figure()->setLooping(true);
    playOn(*_character, key);
}

void StickAvatar::playGunFlare(const std::string& arguments) {
    const Strings parts = split(arguments, " ");
    std::shared_ptr<Figure> reached = _character->figure();
    for (const auto& label : split(pieceAt(parts, 0), ",")) {
        auto* next = reached->getFigure(label);
        if (!next)
            return;
        // NodeFlicker takes a shared pointer while getFigure gives a raw one, so the owner is
        // looked up among the children. A label that is not found ends the call without a blink.
        const auto& children = reached->figures();
        reached = *std::ranges::find_if(children, [&](const auto& child) { return child.get() == next; });
    }
    _flickers.push_back(
        std::make_unique<NodeFlicker>(reached, toUint(pieceAt(parts, 1)), toUint(pieceAt(parts, 2))));
}

void StickAvatar::mountFigure(const std::string& arguments) {
    if (_mounted)
        return;
    const Strings parts = split(arguments, ",");
    _mountVertex = pieceAt(parts, 1);
    _horse = std::make_shared<FigureConstructor>(pieceAt(parts, 0));
    _horse->events.once(Event::COMPLETE, this, &StickAvatar::onMountLoaded);
    _horse->setModelUrn(pieceAt(parts, 0));
    _horse->setMaterialUrn(pieceAt(parts, 2));
    // Commas already part the arguments, so the pack comes with spaces: "walk=a.bvh run=b.bvh"
    // becomes "walk=a.bvh,run=b.bvh", the form that setAnimPack reads.
    if (parts.size() > 3)
        _horse->setAnimPack(replaceAll(parts[3], " ", ","));
    _mounted = true;
}

// The character leaves the scene's own list before the mount enters it, because from here on it is
// drawn as a part of the mount and would otherwise be listed twice.
void StickAvatar::onMountLoaded() {
    _mountLoaded = true;
    _scene->removeFigure(*_character->figure());
    _character->attachTo(*_horse->figure(), _mountVertex);
    _scene->addFigure(_horse->figure());
    playPalAnim("shoot");
}

void StickAvatar::unmountFigure(const std::string&) {
    if (!_mounted)
        return;
    _mounted = false;
    // _mountLoaded tells whether onMountLoaded has already changed the scene. If it has not, the
    // character is still listed and there is nothing to swap back.
    if (!std::exchange(_mountLoaded, false)) {
        // A mount still loading is dropped, so that it neither lists the character twice nor mounts later.
        _horse->events.removeEventListeners(this);
        _horse->destroy();
        _horse = nullptr;
        return;
    }
    _scene->removeFigure(*_horse->figure());
    _scene->addFigure(_character->figure());
}

} // namespace mirel::game
