/*
 * Turns an effect's text parameters into a decal over a rectangle of cells and keeps it in step
 * with its art and its object. Setup comes first: it reads the settings, looks up the object,
 * creates the art and computes the rectangle. The decal itself is made later, by whichever of show
 * and setDirty first finds rendering allowed and the art loaded. From then on setDirty goes
 * through a queue shared by the effects, whose passes renew pictures within an area budget, while
 * draw moves the rectangle. Hiding or destroying the effect takes the decal out again.
 */
#include "legacy/decals/DecalEffect.h"

#include "base/Instances.h"
#include "base/Numbers.h"
#include "engine/Command.h"
#include "engine/place/GameObjectOld.h"
#include "engine/place/SPlaceOld.h"
#include "legacy/Art.h"
#include "legacy/MediaArtInstance.h"
#include "legacy/iso/decals/DecalManager.h"
#include "platform/display/BitmapData.h"
#include "platform/display/RasterImage.h"

#include <cmath>

namespace mirel::legacy {

/// The effects whose picture changed, each once, and the pass that takes them in turn.
struct DecalEffect::Queue : Singleton<Queue> {
    std::deque<Weak<DecalEffect>> effects;
    // Set while a pass is scheduled, so that effects marked in the meantime share that pass
    // instead of scheduling their own.
    engine::GameTime::Handle pass;
    DecalManager* decals = nullptr;
};

namespace {

Picture pictureOf(MediaArtInstance& art) {
    const auto bitmap = art.bitmapdata();
    return bitmap ? std::make_shared<display::RasterImage>(display::RasterImage::fromBitmap(*bitmap)) : nullptr;
}

} // namespace

void DecalSettings::setup(const EffectParameters& parameters) {
    const auto text = [&](std::string_view key) -> const std::string* {
        const auto found = parameters.find(key);
        return found == parameters.end() || found->second.empty() ? nullptr : &found->second;
    };
    const auto setText = [&](std::string_view key, std::string& field) {
        if (const auto* value = text(key))
            field = *value;
    };
    const auto setReal = [&](std::string_view key, double& field) {
        if (const auto* value = text(key))
            field = toNumber(*value);
    };
    // A value that is present but not "1" clears the flag, so "true" reads as false.
    const auto setFlag = [&](std::string_view key, bool& field) {
        if (const auto* value = text(key))
            field = *value == "1";
    };
    setText("id", id);
    setText("ref", ref);
    setReal("alpha", alpha);
    setReal("scaleX", scaleX);
    setReal("scaleY", scaleY);
    setReal("offsetX", offsetX);
    setReal("offsetY", offsetY);
    setFlag("rotateWithObject", rotateWithObject);
    setFlag("mouseEnabled", mouseEnabled);
    setFlag("moveWithObject", moveWithObject);
    if (const auto* value = text("lifetime")) {
        const int duration = toInt(*value);
        // The length becomes an end time: 5000 read at engine time 12000 is stored as 17000. Zero
        // or less leaves the field alone.
        if (duration > 0)
            lifetime = duration + engine::GameTime::currentTimeMS();
    }
    if (const auto* value = text("zDepth"))
        zDepth = toInt(*value);
}

DecalEffect::DecalEffect() = default;

DecalEffect::~DecalEffect() {
    if (_art)
        _art->destroy();
    dropDecal();
}

void DecalEffect::setDecalManager(DecalManager* manager) {
    Queue::instance().decals = manager;
}

std::size_t DecalEffect::queued() {
    return Queue::instance().effects.size();
}

void DecalEffect::setup(const std::string& objectId, const EffectParameters& parameters) {
    _settings.setup(parameters);
    _object = engine::Command::instance().sPlaceOld().getGOBByID(objectId);
    _art = create<MediaArtInstance>(this);
    _art->setArtIndex(_settings.id);
    const Art* art = _art->src();
    // The size is art scale times effect scale, so 2 and 1.5 give 3 cells. placeRect changes just
    // the position, which is why the size has to be set here.
    _worldRect.width = (art ? art->scaleX : 1) * _settings.scaleX;
    _worldRect.height = (art ? art->scaleY : 1) * _settings.scaleY;
    placeRect();
}

// Adds the scaled art origin and the offset to the object's position: object at 10, origin -0.5,
// art scale 2, effect scale 1 and offset 0.25 give 9.25. Without an object the sum starts from 0.
void DecalEffect::placeRect() {
    const Art* art = _art ? _art->src() : nullptr;
    const Point origin = art ? art->originMode.offset : Point();
    const double scaleX = art ? art->scaleX : 1;
    const double scaleY = art ? art->scaleY : 1;
    const engine::GameObjectOld* object = _object.get();
    const Point at = object ? Point(object->worldLoc.x, object->worldLoc.y) : Point();
    _worldRect.x = at.x + origin.x * scaleX * _settings.scaleX + _settings.offsetX;
    _worldRect.y = at.y + origin.y * scaleY * _settings.scaleY + _settings.offsetY;
}

void DecalEffect::putOnCanvas() {
    if (_added || !_renderAllowed || !_art || !_art->src() || !_art->src()->isLoaded())
        return;
    // The object may have moved while the art was loading. A decal that does not follow keeps the
    // place it got in setup.
    if (_settings.moveWithObject)
        placeRect();
    _decal = std::make_shared<IsoDecal>(pictureOf(*_art), _settings.zDepth, _worldRect, _settings.alpha);
    // Set even when no manager exists; refresh and draw then change the decal directly.
    _added = true;
    if (auto* manager = Queue::instance().decals)
        manager->addDecal(_decal);
}

void DecalEffect::dropDecal() {
    if (_decal && _added) {
        if (auto* manager = Queue::instance().decals)
            manager->removeDecal(_decal);
    }
    _decal = nullptr;
    _added = false;
}

// Until the decal is up, a change is one more chance to put it up, for instance once the art has
// loaded. After that the new picture waits for a queue pass.
void DecalEffect::setDirty(bool) {
    if (!_added)
        putOnCanvas();
    else
        _addToDirtyQueue(*this);
}

void DecalEffect::show() {
    _renderAllowed = true;
    putOnCanvas();
}

void DecalEffect::hide() {
    _renderAllowed = false;
    dropDecal();
}

void DecalEffect::draw() {
    if (!_settings.moveWithObject)
        return;
    const Rectangle before = _worldRect;
    placeRect();
    // An unchanged rectangle is not passed on, as each position update makes the manager reinsert
    // the decal and dirty its tiles.
    if (_added && _worldRect != before) {
        if (auto* manager = Queue::instance().decals)
            manager->updateDecalPosition(_decal, _worldRect);
        else
            _decal->updateWorldRect(_worldRect);
    }
}

std::string DecalEffect::oid() const {
    const engine::GameObjectOld* object = _object.get();
    return object ? object->objectId() : std::string();
}

void DecalEffect::destroy() {
    _renderAllowed = false;
    if (_art)
        _art->destroy();
    _art = nullptr;
    dropDecal();
    _worldRect = {};
}

void DecalEffect::refresh() {
    if (!_decal || !_art)
        return;
    if (auto* manager = Queue::instance().decals)
        manager->updateDecalImage(_decal, pictureOf(*_art), _settings.alpha);
    else
        _decal->setBitmap(pictureOf(*_art), _settings.alpha);
}

void DecalEffect::_addToDirtyQueue(DecalEffect& effect) {
    auto& queue = Queue::instance();
    if (std::ranges::any_of(queue.effects, [&](const Weak<DecalEffect>& queued) { return queued.get() == &effect; }))
        return;
    queue.effects.emplace_back(&effect);
    if (!queue.pass)
        queue.pass = engine::GameTime::push(Callback<>::unowned(&DecalEffect::runPass), Millis(0));
}

// Serves the effects that waited at the start, so one queued again meanwhile is left for a later
// pass. The area is tested before an effect is taken: with three decals of 20 square tiles, two
// are refreshed, which makes 40, and the third waits.
void DecalEffect::runPass() {
    auto& queue = Queue::instance();
    // Cleared first, so that the queue can schedule a new pass from here on.
    queue.pass = nullptr;
    const std::size_t count = queue.effects.size();
    double area = 0;
    for (std::size_t taken = 0; taken < count && area < PASS_AREA && !queue.effects.empty(); ++taken) {
        DecalEffect* effect = queue.effects.front().get();
        queue.effects.pop_front();
        // An effect that died while it waited has nothing left to show.
        if (!effect || !effect->_added)
            continue;
        effect->refresh();
        // The running sum is cut to a whole number, so decals smaller than one square tile add
        // nothing to it while it is whole.
        area = std::trunc(area + effect->_worldRect.width * effect->_worldRect.height);
    }
    if (!queue.effects.empty())
        queue.pass = engine::GameTime::push(Callback<>::unowned(&DecalEffect::runPass), Millis(0));
}

} // namespace mirel::legacy
