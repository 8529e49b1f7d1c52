#pragma once

#include "base/Instances.h"
#include "engine/place/GameObject.h"

namespace mirel::iso {

/// One picture, stretched over the whole map and multiplied into the ground. It also carries the
/// `ExploreGrid`, which thereby lies on the ground and under every object.
class ShadowMapObject : public engine::GameObject {
public:
    static constexpr std::string_view OBJ_TYPE = "ShadowMapObject";

    using GameObject::GameObject;

    std::string_view objType() const override { return OBJ_TYPE; }

    void addDebugGrid();
    /// It never leaves the screen.
    void updateOnScreen(const IntRect& view) override;
    void addedToView() override;
    void disposeVisual() override;

private:
    void onCreated() override;
};

/// Lays the place's shadow picture over the ground.
class ShadowMapHandler : public Singleton<ShadowMapHandler> {
public:
    /// Takes a file under "defaults/". No name, or "null", darkens nothing.
    void loadShadowMap(const std::string& fileName);
};

} // namespace mirel::iso
