/*
 * Keeps the visuals of the current place and, at each update, sees to it that those on screen have
 * a display object in the scene. Visuals enter through addObject and ask for work through
 * queueUpdate; update then takes the queue in scene order and has updateObject refresh, move or
 * hide each one. A refresh either leaves the visual where it stands, through keepsPlaceInOrder and
 * place, or goes through hide and show. The object list, the lookup by type, the queue, the shown
 * list and the animation clock all point at the same visuals, so a removal must settle every one
 * of them before dispose runs.
 */
#include "gpurenderer/world/World.h"

#include "foundation/Log.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/IsoEffect.h"
#include "gpurenderer/world/IsoObject.h"
#include "gpurenderer/world/PoolableImages.h"
#include "gpurenderer/world/SortedLayer.h"
#include "platform/Random.h"
#include "platform/gpu/ParticleSystem.h"
#include "platform/gpu/Scene.h"

namespace mirel::gpurenderer {

namespace {

/// Takes an entry out by moving the last one into its place.
void removeUnordered(Visuals& list, Visuals::iterator entry) {
    // An entry that is already last swaps with itself, and the pop alone takes it out. The list
    // must not be empty.
    std::iter_swap(entry, list.end() - 1);
    list.pop_back();
}

// Null, and a visual that is no IsoObject, count as not flipped, so attachToObject can be passed
// without a test.
bool isFlipped(const IsoVisual* visual) {
    const auto* object = dynamic_cast<const IsoObject*>(visual);
    return object && object->isFlipped();
}

/// Where the art's top left lies in the container that it is drawn in.
Point offsetInContainer(const IsoVisual& object) {
    // With the rectangle at (90, 40) and the projection point at (100, 60) the offset is (-10,
    // -20). Attached at (3, 4), it becomes (-7, -16).
    const auto offset = object.projectionRect.getPoint() - object.projectionPoint;
    return object.attachToObject ? offset + Point(object.x(), object.y()) : offset;
}

// The position of whatever stands in the parent: the container sprite if there is one, else the
// visual itself. A container sprite takes no art offset here, because the visual inside it carries
// that.
Point placedPosition(const IsoVisual& object) {
    if (object.isContained())
        return object.containerSprite ? Point() : offsetInContainer(object);
    return object.containerSprite ? object.projectionPoint : object.projectionRect.getPoint();
}

// The cast holds because isFlipped answers true only for an IsoObject. On a flipped carrier, a
// visual at x 30 goes to -30 when containedAttach is set; otherwise, with the object's x at 10, it
// goes to 30 - 20 = 10.
void applyFlip(IsoVisual& object, gpu::DisplayObject& visual) {
    if (isFlipped(&object))
        static_cast<IsoObject&>(object).updateFlipOffset();
    else if (isFlipped(object.attachToObject))
        visual.setX(object.containedAttach ? -visual.x() : visual.x() - 2 * object.x());
}

// Matching visuals that are no IsoObject, such as effects, are dropped. The pointers own nothing,
// so they hold only while the objects live.
template <class Predicate>
std::vector<IsoObject*> objectsWhere(const Visuals& visuals, Predicate matches) {
    std::vector<IsoObject*> found;
    for (const auto& visual : visuals)
        if (auto* object = matches(*visual) ? dynamic_cast<IsoObject*>(visual.get()) : nullptr)
            found.push_back(object);
    return found;
}

} // namespace

World::World()
    : _containerSprite(std::make_shared<TouchableSprite>()),
      _opaqueObjectsSprite(std::make_shared<SortedLayer>()),
      _translucentObjectsSprite(std::make_shared<SortedLayer>()) {
    // Later children draw over earlier ones, so the translucent layer covers the opaque one.
    _containerSprite->addChild(_opaqueObjectsSprite);
    _containerSprite->addChild(_translucentObjectsSprite);
}

// Visuals are shared and may outlive the world, so none may keep a pointer to it. They are not
// disposed here.
World::~World() {
    for (const auto& object : _objects)
        object->_world = nullptr;
}

// The camera gets its size before INIT goes out, so that listeners find the view already fitted.
void World::init() {
    auto& scene = gpu::Scene::instance();
    _camera.setViewableAreaSize(scene.stageWidth(), scene.stageHeight());
    scene.juggler().add(_worldAnimJuggler);
    _events.dispatchEvent(Event::INIT);
}

// Index 0 pushes the two layers up, so the terrain lies below them whenever it arrives.
void World::setMap(std::shared_ptr<Map> map) {
    if (_map)
        _map->removeFromParent();
    _map = std::move(map);
    _containerSprite->addChildAt(_map, 0);
}

void World::addObject(std::shared_ptr<IsoVisual> object, IsoVisual* attachTo, bool contained) {
    // An object that already has a world is not listed twice; calling again can still attach it.
    if (!object->_world) {
        object->_world = this;
        // Taken before the push: with three objects present the new one gets 3, which is where it
        // lands. removeObject finds the entry by this index without a search.
        object->_sceneIndex = _objects.size();
        _objects.push_back(object);
        _objTypeLookup[std::string(object->objType())].push_back(object);
        object->setNeedsUpdate();
    }

    // Art that is still loading cannot join the clock yet; pendingLoad leaves that to
    // updateObject.
    if (!object->artAssetInstance || !object->artAssetInstance->isLoaded())
        object->pendingLoad = true;
    else if (object->isAnimating())
        _worldAnimJuggler.addObject(*object);

    if (!attachTo)
        return;
    attachTo->attach(*object, contained);
    // Particles cannot write depth, so whatever carries them must be sorted.
    if (contained && dynamic_cast<IsoEffect*>(object.get())) {
        // Climbs to the outermost carrier: for an effect on a lamp on a house, the house is
        // marked.
        while (attachTo->attachToObject)
            attachTo = attachTo->attachToObject;
        attachTo->neverSortByTexture = true;
        attachTo->setNeedsUpdate();
    }
}

void World::removeObject(IsoVisual& object, bool removeAttached) {
    if (removeAttached) {
        // A copy, since removing a child may change the list that is being walked. The last
        // attached goes first.
        const auto children = object.attachedObjects;
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            removeObject(**child, true);
    }
    // Tested after the children, whose disposal may have removed this object as well. They go even
    // if the object is not in this world.
    if (object._world != this)
        return Log::warn("failed to remove world object");

    // The lists are settled first, because disposing runs the subclasses' code.
    const auto entry = _objects.begin() + std::ptrdiff_t(object._sceneIndex);
    // Takes a share before the lists drop theirs; otherwise `object` could be destroyed before the
    // last lines use it.
    releaseAtFrameEnd(*entry);
    // Looked up by the present objType, which therefore must not change while the object is
    // listed.
    auto& ofType = _objTypeLookup.find(object.objType())->second;
    removeUnordered(ofType, std::ranges::find(ofType, *entry));
    // The last object is about to fill the gap, so it takes over the index: of five objects,
    // removing number 1 gives number 4 the index 1.
    _objects.back()->_sceneIndex = object._sceneIndex;
    removeUnordered(_objects, entry);
    // An object that update has already taken is no longer in the queue; there its null _world
    // makes the loop skip it.
    if (std::exchange(object._queued, false))
        std::erase(_queued, &object);
    object._world = nullptr;

    _worldAnimJuggler.removeObject(object);
    takeOutOfScene(object);
    object.dispose();
}

void World::removeAllObjects() {
    // Moved out first, so that anything added while the old objects are disposed lands in a fresh
    // list.
    const auto objects = std::exchange(_objects, {});
    _objTypeLookup.clear();
    _queued.clear();
    _shown.clear();
    _textureGroups.clear();
    _worldAnimJuggler.removeAll();
    // Keys go by the address of a display object, and the pool lets its objects go below, so old
    // keys must not stay.
    for (auto* layer : {_opaqueObjectsSprite.get(), _translucentObjectsSprite.get()}) {
        layer->removeChildren();
        layer->forgetKeys();
    }

    for (const auto& object : objects) {
        releaseAtFrameEnd(object);
        object->_world = nullptr;
        object->_queued = false;
    }
    // A second loop, because by now every object has lost its world: a removeObject called from a
    // dispose ends at its warning instead of using a stale index.
    for (const auto& object : objects)
        object->dispose();
    // Pooled images would keep the place's textures alive.
    _objectPool.clear();
}

// The flag keeps an object in the queue once, however often it asks.
void World::queueUpdate(IsoVisual& object) {
    if (!std::exchange(object._queued, true))
        _queued.push_back(&object);
}

void World::update() {
    _camera.update();
    const auto view = _camera.getViewableArea();
    // Updating one visual may remove others in this list. They live to the end of the frame, so
    // the pointers hold, and the null _world tells them apart.
    for (auto* object : takeObjectsToUpdate()) {
        if (object->_world)
            updateObject(*object, view);
        // Goes into the new queue and not the list being walked, so it waits for the next update.
        if (object->_world && object->_needsUpdate)
            queueUpdate(*object);
    }
}

/// In scene order.
std::vector<IsoVisual*> World::takeObjectsToUpdate() {
    // The flags fall together with the queue, so a request made during the update is queued again
    // and not lost.
    auto due = std::exchange(_queued, {});
    for (auto* object : due)
        object->_queued = false;

    // Every queued visual is also in _objects, so the whole list can replace the queue.
    if (std::exchange(updateAll, false)) {
        due.resize(_objects.size());
        std::ranges::transform(_objects, due.begin(), &std::shared_ptr<IsoVisual>::get);
    } else {
        std::ranges::sort(due, {}, &IsoVisual::_sceneIndex);
    }
    return due;
}

void World::updateObject(IsoVisual& object, const IntRect& view) {
    // Leaving here keeps pendingLoad and artMoved set for a later update.
    if (!object.artAssetInstance || !object.artAssetInstance->isReady())
        return;
    if (object.pendingLoad && object.isAnimating()) {
        _worldAnimJuggler.addObject(object);
        object.pendingLoad = false;
    }

    const bool artMoved = std::exchange(object.artMoved, false);
    object.updateOnScreen(view);
    object.updateSorting(view);
    if (object.onScreen) {
        if (!object.wasOnScreen || object.visibilityChanged || object.stateChanged || object.needsSorting ||
            object.sortingChanged)
            refresh(object);
        else if (artMoved)
            moveWithArt(object);
    } else if (object.wasOnScreen && (object.isVisible() || object.visibilityChanged)) {
        // A visual that is invisible, with no change of that, was hidden by an earlier refresh and
        // does not come here.
        object.visibilityChanged = false;
        hide(object);
    }
}

void World::refresh(IsoVisual& object) {
    if (keepsPlaceInOrder(object)) {
        object.needsSorting = false;
        return place(object);
    }
    // A visual sorted by texture stays in its layer when only its sorting is due, because depth
    // decides there.
    if (object.stateChanged || object.sortingChanged || (object.needsSorting && !object.sortByTexture()) ||
        (object.visibilityChanged && !object.isVisible()))
        hide(object);
    // Hiding calls into the object, which may have left the world by then.
    if (!object._world || !object.artAssetInstance)
        return;
    if (object.stateChanged && object.artAssetInstance->currentFrameAnimated)
        _worldAnimJuggler.addObject(object);

    // Cleared before show, so that a flag raised while showing is left for the next update.
    object.stateChanged = false;
    object.needsSorting = false;
    object.sortingChanged = false;
    object.visibilityChanged = false;
    if (object.isVisible())
        show(object);
}

/// A visual that only moved, and that stands where the layer's order would put it again, changes the layer
/// as little as the order does: a walker moves every frame, and mostly keeps its place.
bool World::keepsPlaceInOrder(IsoVisual& object) {
    if (!object.needsSorting || object.stateChanged || object.sortingChanged || object.visibilityChanged ||
        !object.wasOnScreen || !object.isVisible() || object.sortByTexture() || object.isContained() ||
        !object.keepsVisualWhenSorted() || !object.artAssetInstance)
        return false;
    const auto visual = object.visual();
    if (!visual || !contains(_shown, &object))
        return false;
    // The call to keepPlaceWith comes last because it stores the new key when it succeeds. Among
    // keys 1, 4 and 9 the middle child may go to 7 and stay; at 9 it must be inserted anew, behind
    // its equal.
    const auto& placed = object.containerSprite ? object.containerSprite : visual;
    return placed->parent() == _translucentObjectsSprite.get() &&
           _translucentObjectsSprite->keepPlaceWith(*placed, object.sortIndex);
}

/// Sets what `show` sets of a visual that it finds in its layer.
void World::place(IsoVisual& object) {
    // Last among those shown, as if shown anew: their animations advance in that order.
    std::erase(_shown, &object);
    _shown.push_back(&object);
    const auto visual = object.visual();
    const auto placed = object.containerSprite ? object.containerSprite : visual;
    object.updateVisualScale();
    placed->setPosition(placedPosition(object));
    object.syncDepth();
    if (placed != visual)
        visual->setPosition(offsetInContainer(object));
    applyFlip(object, *visual);
}

// False when the art yields no picture; show then leaves the object out. An animating object
// without a texture list falls back to the single texture.
bool World::makeVisual(IsoVisual& object) {
    const auto& art = *object.artAssetInstance;
    if (dynamic_cast<IsoEffect*>(&object)) {
        object.setVisual(_objectPool.particleSystemFromPool(art));
    } else if (const auto* textures = object.isAnimating() ? art.getTextures() : nullptr) {
        const auto movie = _objectPool.movieFromPool(*textures);
        // Neighbours of one kind should not move in step.
        movie->setCurrentFrame(platform::Random::below(movie->numFrames()));
        object.setVisual(movie);
    } else if (auto texture = art.getTexture()) {
        object.setVisual(_objectPool.imageFromPool(std::move(texture)));
    }

    if (object.hasTintOrAlphaApplied)
        object.syncTintAndAlpha();
    const auto visual = object.visual();
    if (auto* image = dynamic_cast<gpu::Image*>(visual.get()))
        image->setSmoothing(isOffMap(object) ? gpu::Smoothing::NONE : gpu::Smoothing::TRILINEAR);
    return visual != nullptr;
}

// Attached visuals never count as off the map, and without a map nothing does.
bool World::isOffMap(const IsoVisual& object) const {
    return !object.attachToObject && _map &&
           !Rectangle(0, 0, _map->mapWidth(), _map->mapHeight()).contains(Point(object.x(), object.y()));
}

void World::show(IsoVisual& object) {
    if (!object.visual() && !makeVisual(object))
        return;
    const auto visual = object.visual();
    const auto placed = object.containerSprite ? object.containerSprite : visual;
    if (!contains(_shown, &object))
        _shown.push_back(&object);

    object.updateVisualScale();
    placed->setPosition(placedPosition(object));
    object.syncDepth();
    visual->setTouchable(false);
    // Set both ways, since an image from the pool may have served the other layer. In the opaque
    // layer see-through pixels must not write depth.
    if (auto* image = dynamic_cast<gpu::Image*>(visual.get()))
        image->setAlphaTest(object.sortByTexture());

    // In the opaque layer depth decides, so what has moved can stay where it is in the list.
    const gpu::Sprite* home =
        object.isContained() ? object.attachToObject->containerSprite.get() : _opaqueObjectsSprite.get();
    if (!object.sortByTexture() || visual->parent() != home) {
        object.addedToView();
        // addedToView may have removed the object; inserting it now would leave a visual in the
        // layer that nothing takes out.
        if (!object._world)
            return;
        if (placed != visual) {
            object.containerSprite->addChildAt(visual, 0);
            visual->setPosition(offsetInContainer(object));
        }
        insert(object, placed);
    }
    applyFlip(object, *visual);
}

void World::moveWithArt(IsoVisual& object) {
    const auto visual = object.visual();
    if (!visual || !contains(_shown, &object))
        return;
    const auto placed = object.containerSprite ? object.containerSprite : visual;
    placed->setPosition(placedPosition(object));
    applyFlip(object, *visual);
}

void World::insert(IsoVisual& object, const std::shared_ptr<gpu::DisplayObject>& placed) {
    // Contained visuals go on top of the carrier's other children, whatever their sort index.
    if (object.isContained())
        object.attachToObject->containerSprite->addChild(placed);
    else if (object.sortByTexture())
        _opaqueObjectsSprite->insert(placed, textureGroupOf(object));
    else
        _translucentObjectsSprite->insert(placed, object.sortIndex);
}

/// Visuals of one group are one draw call.
double World::textureGroupOf(const IsoVisual& object) {
    const auto texture = object.texture();
    const gpu::BaseTexture* base = texture ? texture->base() : nullptr;
    // Bases are only appended until removeAllObjects, so an index stays valid as a key in the
    // layer. Visuals without a texture share the null entry.
    if (!contains(_textureGroups, base))
        _textureGroups.push_back(base);
    // The third base has index 2 and gives group 4 on the map and 5 off it.
    const auto index = std::ranges::find(_textureGroups, base) - _textureGroups.begin();
    // Off the map the smoothing differs.
    return double(2 * index + (isOffMap(object) ? 1 : 0));
}

void World::hide(IsoVisual& object) {
    // Comes before disposeVisual, after which visual() may no longer lead to what stands in the
    // layer.
    takeOutOfScene(object);
    if (object.visual())
        object.disposeVisual();
    object.removedFromView();
}

void World::takeOutOfScene(IsoVisual& object) {
    std::erase(_shown, &object);
    if (const auto visual = object.visual())
        visual->removeFromParent();
    if (object.containerSprite)
        object.containerSprite->removeFromParent();
}

IsoObject* World::getObjectUnderPoint(Point screen, bool includeNonInteractive) const {
    // With the view's corner at (100, 50) and zoom 2, the screen point (40, 20) is the world point
    // (120, 60).
    const auto point = _camera.getViewableArea().getPoint() + screen / _camera.getZoom();
    const int x = toInt(point.x);
    const int y = toInt(point.y);

    IsoObject* front = nullptr;
    for (auto* object : getObjectsInScreenRect({x, y, x + 1, y + 1})) {
        const bool counts = includeNonInteractive || (object->isVisible() && object->canInteract());
        // The pixel test comes last, for objects that would take the front. On equal sort indices
        // the one found first stays.
        if (counts && (!front || object->sortIndex > front->sortIndex) && object->isOpaqueAt(point))
            front = object;
    }
    return front;
}

std::vector<IsoObject*> World::getObjectsOnScreen() const {
    return objectsWhere(_objects, [](const IsoVisual& visual) { return visual.onScreen; });
}

std::vector<IsoObject*> World::getObjectsInScreenRect(const IntRect& rect) const {
    return objectsWhere(_objects,
                        [&](const IsoVisual& visual) { return visual.projectionRect.doesInterSect(rect); });
}

const Visuals* World::getObjectListByType(std::string_view objType) const {
    const auto found = _objTypeLookup.find(objType);
    // A type whose visuals were all removed singly yields an empty list; null returns after
    // removeAllObjects.
    return found == _objTypeLookup.end() ? nullptr : &found->second;
}

} // namespace mirel::gpurenderer
