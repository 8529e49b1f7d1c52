#pragma once

#include "base/Events.h"
#include "foundation/IntRect.h"
#include "platform/gpu/Texture.h"

#include <memory>
#include <vector>

namespace mirel::gpu {
class DisplayObject;
class Sprite;
} // namespace mirel::gpu

namespace mirel::gpurenderer {

class ArtAssetInstance;
class World;

/// The base of everything that the `World` draws. It knows where it stands and how it looks, and raises the
/// flags from which the world decides, once a frame, to cull, re-sort or re-create its display object.
class IsoVisual : public EventDispatcher, public std::enable_shared_from_this<IsoVisual> {
public:
    static constexpr std::string_view OBJ_TYPE = "IsoVisual";
    /// In a view larger than this, opaque visuals are ordered by the depth buffer instead of by sorting.
    static constexpr int MIN_TEXTURE_SORT_WIDTH = 2048;
    static constexpr int MIN_TEXTURE_SORT_HEIGHT = 1536;
    static constexpr std::uint32_t NO_TINT = 0xFFFFFF;

    IsoVisual() = default;
    IsoVisual(const IsoVisual&) = delete;
    ~IsoVisual() override;

    virtual std::string_view objType() const { return OBJ_TYPE; }
    /// The display object, which the world supplies while the visual is on screen.
    virtual std::shared_ptr<gpu::DisplayObject> visual() const { return nullptr; }
    virtual void setVisual(std::shared_ptr<gpu::DisplayObject>) {}
    virtual gpu::TexturePtr texture() const { return nullptr; }

    /// Tiles; or, when attached, world pixels from the parent's anchor.
    double x() const { return _x; }
    double y() const { return _y; }
    /// `z` only lifts or sinks the sort index. Attached visuals follow.
    virtual void setPosition(double x, double y, double z = 0);
    /// 0 to 1; a greater depth covers a smaller.
    double depth() const { return _z; }

    double imageOffsetX() const { return _imageOffsetX; }
    double imageOffsetY() const { return _imageOffsetY; }
    void setImageOffsets(double x, double y);

    /// Scales, tint and alpha are passed on to attached visuals.
    double scaleX() const { return _scaleX; }
    double scaleY() const { return _scaleY; }
    virtual void setScaleX(double scale);
    virtual void setScaleY(double scale);
    std::uint32_t tint() const { return _tint; }
    virtual void setTint(std::uint32_t rgb);
    double alpha() const { return _alpha; }
    virtual void setAlpha(double alpha);

    bool enableAnimation() const { return _enableAnimation; }
    void setEnableAnimation(bool enable);
    virtual bool isAnimating() const { return _enableAnimation; }
    bool isVisible() const { return _isVisible; }
    virtual void setIsVisible(bool visible);

    /// A contained child is drawn and sorted with this visual; another only follows it.
    virtual void attach(IsoVisual& child, bool contained);
    virtual void detach(IsoVisual& child);
    bool isContained() const { return attachToObject && containedAttach; }

    bool disposed() const { return _disposed; }
    /// Attached visuals stay in the world on their own.
    virtual void dispose();
    /// Gives up the display object, which the world has taken out of its layer.
    virtual void disposeVisual() {}
    /// Whether the display object outlives a sort anew, which `disposeVisual` then keeps: such a visual
    /// that moves and keeps its place in the order of its layer is not taken out of it at all.
    virtual bool keepsVisualWhenSorted() const { return false; }

    bool needsUpdate() const { return _needsUpdate; }
    /// Has the world test this visual again in its next update.
    void setNeedsUpdate();
    /// Has the world make the display object anew, as after a change of art or frame.
    void markStateChanged();

    bool sortByTexture() const { return _sortByTexture; }
    /// `view` is the camera's viewable area.
    virtual void updateSorting(const IntRect& view);
    virtual void updateOnScreen(const IntRect& view);
    virtual void updateVisualScale() {}
    virtual void syncTintAndAlpha() {}
    virtual void syncDepth() {}
    virtual void addedToView() {}
    virtual void removedFromView() {}

    /// Without art a visual is never on screen.
    std::shared_ptr<ArtAssetInstance> artAssetInstance;
    /// The anchor and the rectangle of the art around it, in world pixels.
    Point projectionPoint;
    IntRect projectionRect;
    /// A greater index is drawn in front.
    double sortIndex = 0;

    /// Holds the display object and those of contained children.
    std::shared_ptr<gpu::Sprite> containerSprite;
    IsoVisual* attachToObject = nullptr;
    std::vector<IsoVisual*> attachedObjects;
    bool containedAttach = true;

    bool onScreen = false;
    bool wasOnScreen = false;
    bool neverSortByTexture = false;
    bool hasTintOrAlphaApplied = false;
    /// Added to the world before its art had loaded.
    bool pendingLoad = false;

    /// What the world has yet to act on. It looks at these only after `setNeedsUpdate`.
    bool visibilityChanged = false;
    bool needsSorting = false;
    bool sortingChanged = false;
    bool stateChanged = false;
    /// The art's box moved about the object where it stands: its visual moves with it, and keeps its place
    /// among the others.
    bool artMoved = false;

protected:
    virtual double getSortIndex(double x, double y, double z) const;

    bool _disposed = false;

private:
    friend class World;

    void releaseAttachments();

    double _x = -1;
    double _y = -1;
    double _z = -1;
    double _imageOffsetX = 0;
    double _imageOffsetY = 0;
    double _scaleX = 1;
    double _scaleY = 1;
    double _alpha = 1;
    std::uint32_t _tint = NO_TINT;
    bool _isVisible = true;
    bool _enableAnimation = true;
    bool _sortByTexture = false;
    bool _needsUpdate = true;

    /// The world's bookkeeping.
    World* _world = nullptr;
    std::size_t _sceneIndex = 0;
    bool _queued = false;
};

} // namespace mirel::gpurenderer
