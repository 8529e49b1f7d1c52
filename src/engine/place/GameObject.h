#pragma once

#include "engine/place/PropertyStore.h"
#include "engine/tags/TagFields.h"
#include "gpurenderer/world/IsoObject.h"
#include "legacy/EffectInterfaces.h"

namespace mirel::iso {
struct PathWalkData;
}

namespace mirel::engine {

/// The base of every object that the place's registry knows: buildings, characters, scenery, decals, the
/// ghost. Make it with `create`, and show it with `SPlace::addGOB`.
class GameObject : public gpurenderer::IsoObject, public legacy::IGPUEffectsObject, public PropertyStore {
public:
    static constexpr std::string_view OBJ_TYPE = "GameObject";

    /// What an object is made from, in the order of the "O_NEWOBJ" tag's fields.
    struct Setup {
        std::string objectId;
        /// In tiles.
        double x = 0;
        double y = 0;
        double z = 0;
        bool rotated = false;
        std::string templateId;
        /// Anything but 0 blocks the tiles that it stands on.
        int blocking = 0;
        std::string assetName;
        std::string assetURL;
        /// Its art loads with the place's preload batch.
        bool preload = false;
        bool selectable = true;
        bool useCompressedAtlases = false;
    };

    explicit GameObject(Setup setup);
    ~GameObject() override;

    std::string_view objType() const override { return OBJ_TYPE; }

    const std::string& objectId() const { return _objectId; }
    const std::string& templateId() const { return _templateId; }
    /// The uid of the content row that it is made from; for a class without one, the name of its art.
    virtual std::string contentUid() const { return _assetName; }
    bool isBlocking() const { return _blocking != 0; }
    bool selectable() const { return _selectable; }
    bool canInteract() const override { return _selectable && !isPlacement; }

    bool isRotated() const { return isFlipped(); }
    void setIsRotated(bool rotated);

    /// Both tell the place's physics, which `setPosition` does not.
    void moveTo(double x, double y, double z = 0);
    void setIsVisible(bool visible) override;

    /// Objects with the same art name share one asset. Does nothing unless both texts are given.
    virtual void setAsset(const std::string& assetName, const std::string& assetURL);
    const std::string& assetName() const { return _assetName; }
    const std::string& assetURL() const { return _assetURL; }

    /// Only the first filter shows. It survives the object's leaving the screen.
    void setFilters(legacy::FilterSettings filters) override;
    void clearFilters() override { setFilters({}); }
    void addedToView() override;

    /// Runs an operation that the "O_CLIENTEVENT" tag names, and answers whether the class has it.
    virtual bool clientEvent(std::string_view /*operation*/, const TagFields& /*arguments*/) { return false; }

    /// World pixels a second.
    double walkSpeed() const { return _walkSpeed; }
    double runSpeed() const { return _runSpeed; }
    double moveSpeed() const { return useRunSpeed ? _runSpeed : _walkSpeed; }
    /// It runs along paths longer than this many world pixels; NaN for never.
    double runThreshold() const { return _runThreshold; }

    /// Null until `initPathWalkData`.
    iso::PathWalkData* pathWalkData() const { return _pathWalkData.get(); }
    void initPathWalkData();

    /// The path walker turned it to face that direction of world pixels.
    virtual void pathDirectionChange(double /*x*/, double /*y*/) {}

    bool useRunSpeed = false;
    /// It is a placement ghost.
    bool isPlacement = false;
    /// The ids of the UI elements shown over it; 0 for none.
    int bucketIndicatorId = 0;
    int indicatorId = 0;

protected:
    /// Sets the art, the rotation and the position. An override calls this first.
    void onCreated() override;

    /// `setAsset` for art that is anchored elsewhere: the offset is a fraction of its size.
    void bindAsset(const std::string& assetName, const std::string& assetURL, Point offset,
                   std::string_view registration);

    std::string _templateId;
    int _blocking;
    bool _selectable;
    bool _preload;
    bool _useCompressedAtlases;
    double _walkSpeed = 1;
    double _runSpeed = 1;
    double _runThreshold = NOT_A_NUMBER;
    std::string normalIndicatorType;

private:
    void applyFilters();

    std::string _objectId;
    std::string _assetName;
    std::string _assetURL;
    /// Held from construction until `onCreated`.
    std::unique_ptr<Setup> _setup;
    std::unique_ptr<iso::PathWalkData> _pathWalkData;
    legacy::FilterSettings _filters;
};

} // namespace mirel::engine
