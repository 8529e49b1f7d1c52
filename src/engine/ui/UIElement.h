#pragma once

#include "engine/ui/VisibilityStack.h"
#include "platform/Time.h"

namespace mirel::engine {

class GameObject;
class UILayer;

/// A piece of interface that tags address by id: on the screen, or following a world object. It may have
/// another element as its hover window. The `UILayer` owns it.
class UIElement : public VisibilityStack {
public:
    enum AttachType { AT_NONE, AT_OBJECT, AT_CURSOR };
    enum HoverHint { HW_NONE, HW_ABOVE, HW_BELOW, HW_LEFT, HW_RIGHT };

    /// The `worldSpace` of an element that follows no object.
    static constexpr const char* NOT_ATTACHED = "0";

    explicit UIElement(std::uint32_t id) : _id(id) {}

    std::uint32_t id() const { return _id; }
    bool disposed() const { return _disposed; }
    std::string toString() const;

    /// From the parent's corner, or from the top of the object's art.
    void setOffset(int dx, int dy);
    void reposition() { setOffset(_dx, _dy); }

    AttachType attachType() const { return _attachType; }
    void setAttachType(AttachType type) { _attachType = type; }

    /// The id of the object that it follows.
    const std::string& worldSpace() const { return _worldSpace; }
    void attachToGOB(GameObject& object);
    void detachFromGob();

    /// Follows the object, and deletes the element once that is gone.
    void alignWithGOB();
    GameObject* object() const { return _object.get(); }
    /// A marker over an object ("rBar", "pDial") that the layer keeps clear of the other markers.
    bool isMarker() const;
    /// How far it stands above the place that its object and offsets give it, to keep clear of others.
    double lift() const { return _lift; }
    void setLift(double lift);
    void alignToGobHover(HoverHint hint);

    void setHover(std::uint32_t hoverId, int delay, HoverHint hint);
    void showHover();

    /// Where a hover window goes: on the side hinted at, or else on the next one that keeps it within
    /// `bounds`.
    static Point getHoverOffset(const Rectangle& parent, const Rectangle& window, HoverHint hint,
                                std::optional<Point> bounds = std::nullopt);

    void setIsPickable(bool pickable);
    void zoomTo(Point size, Millis duration);

    /// Hands the size of the view on to the children.
    virtual void setViewSize(int viewWidth, int viewHeight);

    /// A plain element cannot show text, and says so.
    virtual void setText(const std::string& text);

    void dispose() override;

    /// The nominal size, which nothing is laid out by.
    int w = 10;
    int h = 10;
    /// 0 stands for the HUD's stack.
    std::uint32_t parentId = 0;
    /// The element whose hover window this one is.
    std::optional<std::uint32_t> hoverParentId;
    double hoverStartTime = 0;

private:
    static UILayer& layer();
    UIElement* hoverWindow() const;
    void placeHover();

    std::uint32_t _id;
    int _dx = 0;
    int _dy = 0;
    double _lift = 0;
    AttachType _attachType = AT_NONE;
    std::string _worldSpace = NOT_ATTACHED;
    Weak<GameObject> _object;
    std::optional<std::uint32_t> _hoverId;
    HoverHint _hoverHint = HW_NONE;
    int _hoverDelay = 0;
    bool _showingHover = false;
    bool _disposed = false;
};

} // namespace mirel::engine
