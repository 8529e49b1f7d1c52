#pragma once

#include "base/Geometry.h"
#include "base/OrderedMap.h"
#include "base/Tracked.h"
#include "legacy/EffectTypes.h"

namespace mirel::iso {
class DecalObject;
}

namespace mirel::game {

/// The floor decals of the place, and the builder tool's way of moving them.
class DecalObjectManager : public Tracked, public legacy::IManageEffects {
public:
    static constexpr const char* GHOST_DECAL_OID = "decalGhost";

    void fromODecal(const std::string& uid, double x, double y, bool rotated, bool preload = false);
    void fromODelDecal(const std::string& objectId);
    void clear() override;
    std::vector<iso::DecalObject*> getActiveDecals() const;

    // Floor decals lie still, and belong to no object.
    void fromODelEffect(const std::string&, const legacy::WhenTypes&, const std::string&) override {}
    void update(unsigned) override {}
    void showHover(engine::GameObjectOld&) override {}
    void hideHover() override {}

    void startMovingDecalObject(const std::string& objectId, const std::string& uid);
    void startPlacingDecalObject(const std::string& uid);
    void placeDecalobject();
    void rotateDecalObject();
    void cancelPlaceDecal();

    /// The decal that is being moved; empty for none.
    std::string pendingObjId;

private:
    iso::DecalObject* find(std::string_view objectId) const;
    void showGhost(const std::string& uid, Point tile, bool rotated);

    OrderedMap<Weak<iso::DecalObject>> _activeDecals;
    int _decalOidCount = 0;
};

} // namespace mirel::game
