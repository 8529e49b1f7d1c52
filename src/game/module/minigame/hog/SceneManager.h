#pragma once

#include "base/Instances.h"
#include "platform/display/DisplayObject.h"

namespace mirel::game::hog {

/// The bar above a hidden-object scene.
// TODO: the other operations.
class ITopUI {
public:
    virtual ~ITopUI() = default;
    virtual void enableCloseButton() = 0;
};

/// Runs the hidden-object scenes.
// TODO: the scenes, and letting their screens set these parts.
class SceneManager : public Singleton<SceneManager> {
public:
    bool isSceneOnScreen() const { return _rootContainerUI && _rootContainerUI->parent(); }
    ITopUI* getTopUI() const { return _topUI; }

private:
    Weak<display::DisplayObject> _rootContainerUI;
    Weak<ITopUI> _topUI;
};

} // namespace mirel::game::hog
