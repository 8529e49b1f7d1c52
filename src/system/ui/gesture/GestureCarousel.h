#pragma once

#include "base/Geometry.h"
#include "base/Tracked.h"
#include "platform/Timer.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace mirel::display {
class DisplayObjectContainer;
class MouseEvent;
class Sprite;
} // namespace mirel::display

namespace mirel::ui {

/// One cell of a gesture carousel. It is reused for other rows as the list moves.
class IGestureCarouselItem {
public:
    virtual ~IGestureCarouselItem() = default;

    /// The row that it shows; -1 in the pool.
    virtual int index() const = 0;
    virtual void setIndex(int index) = 0;
    virtual display::Sprite& getSprite() const = 0;
    /// It returns to the pool.
    virtual void reset() = 0;
    /// Redraws it when the carousel is refreshed.
    virtual void update() = 0;
    /// Items take no taps while the list moves.
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual void destroy() = 0;
};

/// Holds a carousel's rows and lends it items that show them. See `PooledItemFactory`.
class IGestureItemFactory {
public:
    virtual ~IGestureItemFactory() = default;

    virtual int itemCount() const = 0;
    /// The number of items on a page, for a factory that builds them ahead.
    virtual void setPoolSize(int /*size*/) {}
    virtual void fillPool() {}
    virtual std::shared_ptr<IGestureCarouselItem> getItemFromPool(int index) = 0;
    virtual void returnItemToPool(std::shared_ptr<IGestureCarouselItem> item) = 0;
    virtual void destroy() = 0;
};

/// A list that the player drags and flings, in which only the items near the visible area exist.
///
/// Its clip holds two placeholders at its origin: `removeMeArt`, the visible area, and `blockingArt`, one
/// cell. To change the list, give the factory the new rows and call `resetData`.
class GestureCarousel : public Tracked {
public:
    static constexpr std::string_view HORIZONTAL_MODE = "horizontal";
    static constexpr std::string_view VERTICAL_MODE = "vertical";
    static constexpr double FRICTION = 0.88;
    static constexpr double DRAG_ACCELERATION = 0.75;
    /// How many items beyond the window stay around, hidden, before they return to the pool.
    static constexpr int ITEM_BUFFER = 5;

    /// Vertical when the skin's `bar_mc` is taller than wide.
    static std::string_view modeOfScrollBar(const display::DisplayObjectContainer& skin);

    void setup(display::Sprite& sprite, std::shared_ptr<IGestureItemFactory> factory,
               std::string_view mode = HORIZONTAL_MODE);
    /// Does nothing unless the clip has `slider_mc` and `bar_mc`. They are hidden while the list fits.
    void setupScrollBar(display::DisplayObjectContainer& clip);
    void destroy();

    /// Gives every item back and moves a horizontal list to its start; `update` then draws it.
    void setData();
    /// Both of those, and the scroll bar follows the new length.
    void resetData();
    /// Makes the items for the present position, and recycles the others.
    void update();
    /// Has every item redraw itself.
    void refresh();
    void gotoIndex(int index);

    /// Null when that row has no item.
    IGestureCarouselItem* getItemOnScreenByIndex(int index) const;

private:
    double along(Point point) const { return _vertical ? point.y : point.x; }
    double offset() const;
    void scrollTo(double offset);
    void measure();
    void returnAllItems();
    void addItem(int index);
    void setItemsEnabled(bool enabled);

    void attachToStage();
    void onPress();
    void onMove(display::MouseEvent& event);
    void onRelease();
    void onWheel(display::MouseEvent& event);
    void sampleSpeed();
    void onFrame();
    void fling();

    void initScrollBar();
    void onSliderPress();
    void followSlider();
    void placeSlider();

    Weak<display::Sprite> _sprite;
    std::shared_ptr<display::Sprite> _objectContainer;
    std::shared_ptr<IGestureItemFactory> _itemFactory;
    std::vector<std::shared_ptr<IGestureCarouselItem>> _objectsOnscreen;

    bool _vertical = false;
    Point _cell;
    /// Cells across the direction of travel, and visible cells along it.
    int _lanes = 1;
    int _visibleLines = 1;
    int _count = 0;
    /// The offset at the end of the list: 0 or less.
    double _endCutOff = 0;

    Weak<display::Sprite> _slider;
    Weak<display::Sprite> _sliderBar;
    Rectangle _scrollBarScrollRect;

    bool _isMouseDown = false;
    bool _isDragging = false;
    bool _scrollBarSelected = false;
    Point _pressPoint;
    double _lastSample = 0;
    double _speed = 0;
    /// What a fling moves in the next frame.
    double _distance = 0;
    platform::Timer _sampler{{this, &GestureCarousel::sampleSpeed}, Millis(50)};
};

} // namespace mirel::ui
