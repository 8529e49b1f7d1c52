#pragma once

#include "base/Callback.h"
#include "engine/ui/UIElement.h"

#include <map>
#include <optional>

namespace mirel::engine {

/// The engine's UI elements by id. Those on the screen form a tree under the HUD's stack; those that follow a
/// world object lie in the overlay layer, and so move and scale with the world.
class UILayer : public Tracked {
public:
    using Elements = std::map<std::uint32_t, std::shared_ptr<UIElement>>;

    display::Sprite& sprite() { return *_root; }
    VisibilityStack& hoverWindowLayer() { return *_hoverWindowLayer; }

    /// Whether the screen's elements show. Those of the world do either way.
    bool active() const { return _root->visible(); }
    void setActive(bool active) { _root->setVisible(active); }

    const Elements& uiElements() const { return _elements; }
    UIElement* getUIElement(std::uint32_t id) const;

    /// Replaces whatever had that id, without disposing of it.
    void pushUIE(std::uint32_t id, std::shared_ptr<UIElement> element);
    void attachUIE(UIElement& element, GameObject* object = nullptr, int index = -1);
    VisibilityStack* getParent(const UIElement& element) const;

    void doUIDelete(std::uint32_t id, bool recursive = true);
    void doUIClear();
    void doSendUiMovieData(std::uint32_t id, const std::string& method, const std::string& data);
    void doUISize(std::uint32_t id, double width, double height);
    void doUIPosition(std::uint32_t id, int x, int y);
    void doUIZoom(std::uint32_t id, double width, double height, Millis duration);
    void setPickable(std::uint32_t id, bool pickable);

    void addWorldSpaceUI(UIElement& element);
    void removeWorldSpaceUI(UIElement& element);
    void clearWorldSpaceUI();

    void setHover(UIElement& parent, std::uint32_t hoverId, int delay, UIElement::HoverHint hint);
    void resetHover(UIElement& window, std::uint32_t hoverParentId);
    void addHoverParent(UIElement& element) { _hoverParents.emplace_back(&element); }
    void removeHoverParent(UIElement& element);

    /// Where a world element's object stands in `ISO_OVERLAYS` while another view than the world's draws the
    /// place; the object's own projection point when it answers nothing.
    using AnchorSource = Callback<std::optional<Point>(const GameObject&)>;
    void setAnchorSource(AnchorSource source) { _anchorSource = std::move(source); }
    Point anchorOf(const GameObject& object) const;

    /// Moves the world's elements along with their objects, keeps their markers apart, then shows the hover
    /// windows that are due.
    void update(double nowMs);
    /// Those that follow world objects, in the order attached.
    const std::vector<std::shared_ptr<UIElement>>& worldSpaceElements() const { return _worldSpace; }
    /// Whether a marker that shows over an object, such as a building's timer, meets the rectangle of the
    /// stage.
    bool marksWithin(const Rectangle& onStage) const;
    void destroy() { clearWorldSpaceUI(); }

    /// The bounds of hover windows.
    int viewWidth = 0;
    int viewHeight = 0;

private:
    void onCreated() override;
    UIElement* findOrWarn(std::uint32_t id, std::string_view verb) const;
    std::string uiGraph() const;
    void keepMarkersApart();

    std::shared_ptr<display::Sprite> _root = create<display::Sprite>();
    std::shared_ptr<VisibilityStack> _hudStack = create<VisibilityStack>();
    std::shared_ptr<VisibilityStack> _hoverWindowLayer = create<VisibilityStack>();
    Elements _elements;
    std::vector<std::shared_ptr<UIElement>> _worldSpace;
    std::vector<Weak<UIElement>> _hoverParents;
    /// Room for the copies that each frame's update walks.
    std::vector<std::shared_ptr<UIElement>> _aligning;
    std::vector<Weak<UIElement>> _hovering;
    AnchorSource _anchorSource;
};

} // namespace mirel::engine
