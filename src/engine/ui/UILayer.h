#pragma once

#include "platform/display/Sprite.h"

namespace mirel::engine {

class GameObject;
class UIElement;

/// The engine's UI elements by id.
// TODO: keep, attach, align and delete elements; the console command "uiGraph".
class UILayer : public Tracked {
public:
    UILayer() { _root->setMouseEnabled(false); }

    display::Sprite& sprite() { return *_root; }
    bool active() const { return _root->visible(); }
    void setActive(bool active) { _root->setVisible(active); }

    UIElement* getUIElement(std::uint32_t /*id*/) const { return nullptr; }
    void attachUIE(UIElement&, GameObject* = nullptr, int /*index*/ = -1) {}
    void doUIDelete(std::uint32_t /*id*/, bool /*recursive*/ = true) {}
    void doUIClear() {}
    void clearWorldSpaceUI() {}
    void update(double /*nowMs*/) {}
    void destroy() { clearWorldSpaceUI(); }

private:
    std::shared_ptr<display::Sprite> _root = create<display::Sprite>();
};

} // namespace mirel::engine
