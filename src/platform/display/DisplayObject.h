#pragma once

#include "platform/display/DisplayEvents.h"
#include "platform/display/Filters.h"

#include <memory>
#include <optional>

using cairo_t = struct _cairo;

namespace mirel::display {

class DisplayObjectContainer;
class Stage;

/// Names one state of one picture, across all objects. It is what caches are keyed by.
using Revision = std::uint64_t;
Revision nextRevision();
/// The last revision given out: while it stays, nothing about any display object has changed.
Revision latestRevision();

/// Something that can be shown. Make it with `create<T>()`; its parent then owns it.
///
/// The tree works without a window, and on objects that are not on the stage.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    ~DisplayObject() override;

    /// A further owner of this object, which must be a `T`.
    template <class T = DisplayObject>
    std::shared_ptr<T> shared() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    /// The names from the topmost ancestor down, joined by dots. Unnamed objects are left out.
    std::string namePath() const;

    DisplayObjectContainer* parent() const { return _parent; }
    /// Null while off the stage.
    Stage* stage() const;
    /// Does nothing without a parent. The object lives at least until the frame ends.
    void removeFromParent();

    double x() const { return _position.x; }
    double y() const { return _position.y; }
    Point position() const { return _position; }
    void setX(double x) { setPosition(x, _position.y); }
    void setY(double y) { setPosition(_position.x, y); }
    void setPosition(Point position) { setPosition(position.x, position.y); }
    void setPosition(double x, double y);

    double scaleX() const { return _scale.x; }
    double scaleY() const { return _scale.y; }
    void setScaleX(double scale) { setScale(scale, _scale.y); }
    void setScaleY(double scale) { setScale(_scale.x, scale); }
    void setScale(double scale) { setScale(scale, scale); }
    void setScale(double scaleX, double scaleY);

    /// Degrees clockwise, from -180 to 180.
    double rotation() const { return _rotation; }
    void setRotation(double degrees);

    /// The live bounds in the parent's space, hidden children included. Setting them scales the object, and
    /// does nothing to an empty one.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double width);
    virtual void setHeight(double height);
    void setSize(double width, double height);

    /// Position, scale and rotation as one transform.
    Matrix matrix() const;
    /// From this object's space to its parent's (`matrix()` and the scrolling), and to the stage's.
    Matrix localToParent() const;
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point point) const { return concatenatedMatrix().apply(point); }
    Point globalToLocal(Point point) const { return concatenatedMatrix().inverted().apply(point); }

    /// The bounds in this object's own space, and in another's (null: the stage's).
    Rectangle localBounds() const;
    Rectangle getBounds(const DisplayObject* space) const;

    /// The pointer, in this object's space.
    Point mousePosition() const;
    double mouseX() const { return mousePosition().x; }
    double mouseY() const { return mousePosition().y; }

    /// Tests a point of the stage against the bounds, or against what is drawn.
    bool hitTestPoint(Point point, bool shape = false) const;

    bool visible() const { return _visible; }
    virtual void setVisible(bool visible);
    /// On the stage, and visible along with all its ancestors.
    bool isShowing() const;

    /// The alpha is the colour transform's alpha multiplier. An object of alpha 0 still takes taps.
    double alpha() const { return _colorTransform.alphaMultiplier; }
    void setAlpha(double alpha);
    const ColorTransform& colorTransform() const { return _colorTransform; }
    void setColorTransform(const ColorTransform& transform);

    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode mode);
    const Filters& filters() const { return _filters; }
    void setFilters(Filters filters);

    /// Cuts drawing and hits to the bounds of another object, which is then not drawn itself.
    DisplayObject* mask() const { return _mask.get(); }
    void setMask(DisplayObject* mask);
    bool isMask() const { return _maskUsers > 0; }

    /// Cuts drawing and hits to a rectangle of this object's space. A scroll rectangle also brings its corner
    /// to the object's position. Setting one replaces the other.
    const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rectangle> rectangle);
    std::optional<Rectangle> scrollRect() const { return _scrolls ? _clipRect : std::nullopt; }
    void setScrollRect(std::optional<Rectangle> rectangle);

    /// When false, pointer events pass through the object itself; its children decide for themselves.
    bool mouseEnabled() const { return _mouseEnabled; }
    void setMouseEnabled(bool enabled) { _mouseEnabled = enabled; }
    /// Containers and text fields are the targets of pointer events. A hit on anything else is its parent's.
    virtual bool isInteractive() const { return false; }

    virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
    /// Whether it changes over what the drawing shows before it while that stands, as a shade that fades out
    /// over the game: a kept picture then holds that apart (`gpu::Renderer::markShaded`).
    virtual bool fadesOverWhatLiesBeneath() const { return false; }

    // What follows is for those who draw or hit-test the tree. "Content" is the object without its children.

    virtual Rectangle contentBounds() const { return {}; }
    /// Where the content leaves paint, which may be more or less than its bounds.
    virtual Rectangle contentInk() const { return contentBounds(); }
    virtual void paintContent(cairo_t*) const {}
    virtual bool hitsContent(Point local) const { return contentBounds().contains(local); }
    /// Objects with the same content revision paint the same.
    virtual Revision contentRevision() const { return _contentRevision; }

    /// Changes with the content and with anything about a descendant.
    Revision treeRevision() const { return _treeRevision; }
    /// Where the content and the visible descendants leave paint, this object's filters included.
    Rectangle treeInk() const;
    /// Whether the content or a visible descendant is drawn at a point of this object's space.
    bool hitsTree(Point local) const;
    /// Whether the mask and the clip rectangle let such a point through.
    bool isUnclippedAt(Point local) const;
    /// A point of the parent's space in this one's; none when the object is hidden, a mask or flattened.
    std::optional<Point> pointFromParent(Point point) const;

protected:
    DisplayObject() = default;

    void contentChanged();
    void treeChanged();

    EventDispatcher* eventParent() const override;
    void onListenersChanged(std::string_view type) override;

private:
    friend class BitmapData;
    friend class DisplayObjectContainer;
    friend class Graphics;

    struct CachedBounds {
        Revision revision = 0;
        Rectangle bounds;
    };

    void placementChanged();
    void setClipping(std::optional<Rectangle> rectangle, bool scrolls);
    Matrix matrixTo(const DisplayObject* space) const;

    std::string _name;
    DisplayObjectContainer* _parent = nullptr;
    Point _position;
    Point _scale{1, 1};
    double _rotation = 0;
    ColorTransform _colorTransform;
    Filters _filters;
    std::shared_ptr<DisplayObject> _mask;
    std::optional<Rectangle> _clipRect;
    Revision _contentRevision = nextRevision();
    Revision _treeRevision = nextRevision();
    mutable CachedBounds _cachedBounds;
    mutable CachedBounds _cachedInk;
    int _maskUsers = 0;
    BlendMode _blendMode = BlendMode::NORMAL;
    bool _visible = true;
    bool _scrolls = false;
    bool _mouseEnabled = true;
    /// Between its "addedToStage" and its "removedFromStage".
    bool _announced = false;
    bool _leavingParent = false;
};

} // namespace mirel::display
