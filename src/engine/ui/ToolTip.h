#pragma once

#include "base/Instances.h"
#include "platform/display/Sprite.h"

namespace mirel::engine {

class IView;

/// Holds views, which tell it when their size changes.
class IViewContainer {
public:
    virtual ~IViewContainer() = default;
    virtual void addView(std::shared_ptr<IView> view) = 0;
    virtual void contentResizeWidth(IView& view) = 0;
    virtual void contentResizeHeight(IView& view) = 0;
};

/// Something that a container shows.
class IView {
public:
    virtual ~IView() = default;
    virtual std::shared_ptr<display::DisplayObject> displayObject() const = 0;
    int width() const { return int(displayObject()->width()); }
    int height() const { return int(displayObject()->height()); }
    void setWidth(int width) { displayObject()->setWidth(width); }
    void setHeight(int height) { displayObject()->setHeight(height); }
    virtual void setParent(IViewContainer&) {}
    /// The container has let go of it.
    virtual void dispose() {}
};

/// The topmost layer, which shows one tooltip at a time and keeps it inside the stage.
class ToolTip : public Tracked, public IViewContainer, public Singleton<ToolTip> {
public:
    ToolTip();

    display::Sprite& sprite() { return *_sprite; }

    /// Without a point it goes to the pointer. Throws for a null view.
    void showMovieToolTip(std::shared_ptr<IView> view, std::optional<Point> point = {});
    void removeMovieToolTip();

    void addView(std::shared_ptr<IView> view) override;
    void contentResizeWidth(IView&) override { place(); }
    void contentResizeHeight(IView&) override { place(); }

private:
    void place();

    std::shared_ptr<display::Sprite> _sprite = create<display::Sprite>();
    std::shared_ptr<IView> _view;
    /// Counts for one placing.
    std::optional<Point> _point;
};

} // namespace mirel::engine
