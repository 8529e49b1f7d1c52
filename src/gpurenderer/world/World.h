#pragma once

#include "base/Instances.h"
#include "gpurenderer/camera/Camera.h"
#include "gpurenderer/world/ObjectPool.h"
#include "gpurenderer/world/TouchableSprite.h"
#include "gpurenderer/world/WorldAnimationJuggler.h"

namespace mirel::gpurenderer {

class IsoObject;
class IsoVisual;
class Map;
class SortedLayer;

using Visuals = std::vector<std::shared_ptr<IsoVisual>>;

/// Something that holds visuals and finds them by place.
class IObjectContainment {
public:
    virtual ~IObjectContainment() = default;

    virtual void addObject(std::shared_ptr<IsoVisual> object, IsoVisual* attachTo = nullptr,
                           bool contained = true) = 0;
    /// Disposes the object, which then lives to the end of the frame.
    virtual void removeObject(IsoVisual& object, bool removeAttached = false) = 0;
    virtual void removeAllObjects() = 0;

    /// The frontmost object that has a pixel under that point of the screen. Hidden objects, and those that
    /// cannot be interacted with, count only when asked for.
    virtual IsoObject* getObjectUnderPoint(Point screen, bool includeNonInteractive = false) const = 0;
    virtual std::vector<IsoObject*> getObjectsOnScreen() const = 0;
    /// `rect` is in world pixels.
    virtual std::vector<IsoObject*> getObjectsInScreenRect(const IntRect& rect) const = 0;
    /// The live list: copy it to add or remove while walking it.
    virtual const Visuals& getAllObjects() const = 0;
};

/// The scene of the current place. Once a frame it culls its visuals against the camera's view, and gives
/// those on screen a display object in one of two layers above the terrain: the translucent layer, in the
/// order of the sort index; or, far zoomed out, the opaque layer, grouped by texture and ordered by depth.
///
/// `events()` carries "init" once, "change" after every camera move, and whatever others dispatch there.
class World : public Tracked, public IObjectContainment, public Singleton<World> {
public:
    static constexpr int POOLSIZE = 5000;

    ~World() override;

    /// Fits the camera to the stage and starts the animation clock.
    void init();
    void update();

    void addObject(std::shared_ptr<IsoVisual> object, IsoVisual* attachTo = nullptr,
                   bool contained = true) override;
    void removeObject(IsoVisual& object, bool removeAttached = false) override;
    void removeAllObjects() override;

    IsoObject* getObjectUnderPoint(Point screen, bool includeNonInteractive = false) const override;
    std::vector<IsoObject*> getObjectsOnScreen() const override;
    std::vector<IsoObject*> getObjectsInScreenRect(const IntRect& rect) const override;
    const Visuals& getAllObjects() const override { return _objects; }
    /// The live list of the visuals with that `objType`; null when the place never had one.
    const Visuals* getObjectListByType(std::string_view objType) const;
    /// The visuals whose display object stands in the scene.
    const std::vector<IsoVisual*>& shownObjects() const { return _shown; }

    EventDispatcher& events() { return _events; }
    void dispatchChange() { _events.dispatchEvent(Event::CHANGE); }

    /// The container that the camera moves and scales. Overlays go on top of its children.
    const std::shared_ptr<TouchableSprite>& sprite() const { return _containerSprite; }
    Camera& camera() { return _camera; }
    ObjectPool& objectPool() { return _objectPool; }
    WorldAnimationJuggler& worldAnimJuggler() { return _worldAnimJuggler; }

    /// Null until the GPU stage has started.
    Map* getMap() const { return _map.get(); }
    void setMap(std::shared_ptr<Map> map);

    /// Has the next update test every visual, and not only those that asked.
    bool updateAll = true;
    bool animationsEnabled = true;

private:
    friend class mirel::Factory;
    friend class IsoVisual;
    World();

    void queueUpdate(IsoVisual& object);
    std::vector<IsoVisual*> takeObjectsToUpdate();
    void updateObject(IsoVisual& object, const IntRect& view);
    void refresh(IsoVisual& object);
    bool keepsPlaceInOrder(IsoVisual& object);
    void place(IsoVisual& object);
    void moveWithArt(IsoVisual& object);

    bool makeVisual(IsoVisual& object);
    void show(IsoVisual& object);
    void insert(IsoVisual& object, const std::shared_ptr<gpu::DisplayObject>& placed);
    void hide(IsoVisual& object);
    void takeOutOfScene(IsoVisual& object);
    double textureGroupOf(const IsoVisual& object);
    bool isOffMap(const IsoVisual& object) const;

    EventDispatcher _events;
    std::shared_ptr<TouchableSprite> _containerSprite;
    std::shared_ptr<SortedLayer> _opaqueObjectsSprite;
    std::shared_ptr<SortedLayer> _translucentObjectsSprite;
    std::shared_ptr<Map> _map;
    Camera _camera{*this};
    ObjectPool _objectPool{POOLSIZE};
    WorldAnimationJuggler _worldAnimJuggler{*this};

    Visuals _objects;
    StringMap<Visuals> _objTypeLookup;
    /// These asked for an update, so a still frame never looks at the others.
    std::vector<IsoVisual*> _queued;
    std::vector<IsoVisual*> _shown;
    std::vector<const gpu::BaseTexture*> _textureGroups;
};

} // namespace mirel::gpurenderer
