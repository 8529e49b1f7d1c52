#pragma once

#include "base/Events.h"
#include "base/Geometry.h"
#include "system/ui/ITransition.h"

namespace mirel::display {
class DisplayObject;
class DisplayObjectContainer;
class Sprite;
} // namespace mirel::display

namespace mirel::ui {

class Carousel;

/// Makes the items of a paged carousel as they come into view.
class IItemRenderFactory {
public:
    virtual ~IItemRenderFactory() = default;
    virtual int itemAmount() const = 0;
    /// Null leaves the item out.
    virtual std::shared_ptr<display::DisplayObject> create(int index) = 0;
    /// The item has been taken down.
    virtual void destroy(display::DisplayObject& /*item*/) {}
};

/// Animates a carousel's change of page. Its clip is the layer that holds the items, and the new page is
/// drawn between `takeSnapShot` and `go`.
class ICarouselTransition : public ITransition {
public:
    virtual void applyToCarousel(Carousel& carousel) = 0;
};

/// Which part of a list a carousel shows.
class IndexProvider {
public:
    static constexpr const char* MUST_BE_POSITIVE_ERROR =
        "numPerPage, length and startIndex must be positive";

    /// Throws for a negative argument.
    IndexProvider(int numPerPage, int length, int startIndex = 0);

    int length() const { return _length; }
    /// A new length starts over from the first page.
    void setLength(int length);
    int numPerPage() const { return _numPerPage; }
    void setNumPerPage(int count);
    int numColumns() const { return _columnCount; }
    void setNumColumns(int count);

    int minDisplayedIndex() const { return _minDisplayedIndex; }
    int maxDisplayedIndex() const { return std::min(_length, _minDisplayedIndex + _numPerPage) - 1; }
    int currentPage() const { return pagesFor(_minDisplayedIndex) + 1; }
    int maxPages() const { return pagesFor(_length); }
    bool nextPageable() const { return _length > _minDisplayedIndex + _numPerPage; }
    bool nextItemable() const { return nextPageable(); }
    bool prevPageable() const { return _minDisplayedIndex >= _startIndex + _numPerPage; }
    bool prevItemable() const { return _minDisplayedIndex > _startIndex; }

    void gotoIndex(int index);
    void center(int index) { gotoIndex(index - _numPerPage / 2); }
    void next() { gotoIndex(_minDisplayedIndex + 1); }
    void prev() { gotoIndex(_minDisplayedIndex - 1); }
    void nextPage() { gotoIndex(_minDisplayedIndex + _numPerPage); }
    void prevPage() { gotoIndex(_minDisplayedIndex - _numPerPage); }
    void gotoStart() { gotoIndex(_startIndex); }
    void gotoEnd() { gotoIndex(_length - 1); }

    int previousMinDisplayedIndex = 0;
    bool snapToPages = false;
    /// Sends "change".
    EventDispatcher events;

private:
    int pagesFor(int count) const { return _numPerPage > 0 ? (count + _numPerPage - 1) / _numPerPage : 0; }

    int _length;
    int _numPerPage;
    int _startIndex;
    int _minDisplayedIndex;
    int _columnCount = 1;
};

/// Shows a grid of items, a page at a time, in a skin's `carouselFootprint_mc`. That clip holds two
/// placeholders: `removeMeArt` is the visible area, and `blockingArt` one cell.
class Carousel : public Tracked {
public:
    enum Whereabouts { RIGHT_HERE = 0, LOWER = 3, HIGHER = 4 };
    /// Bubbles from the footprint whenever the items have come to rest on the stage.
    static constexpr const char* IN_PLACE = "inPlace";

    /// As many cells as fit, with the space that is left shared out between them.
    void setupAuto(display::DisplayObjectContainer& skin, std::shared_ptr<IItemRenderFactory> factory,
                   bool snapToPages = false);
    void setupManual(display::DisplayObjectContainer& skin, int padding, int itemsPerPage,
                     std::shared_ptr<IItemRenderFactory> factory, bool snapToPages = false,
                     int itemWidth = 100, int itemHeight = 100);
    // These come after the set-up.
    void setFactory(std::shared_ptr<IItemRenderFactory> factory);
    void setTransition(std::shared_ptr<ICarouselTransition> transition);
    /// Draws the page anew; the first page when the number of items has changed.
    void refresh();
    void destroy();

    IndexProvider& indexProvider() { return _indexProvider; }
    Whereabouts whereIsItem(int index) const;
    const std::vector<std::shared_ptr<display::DisplayObject>>& items() const { return _items; }
    int maskWidth() const { return _maskWidth; }
    int maskHeight() const { return _maskHeight; }
    int hPadding() const { return _hPadding; }
    int vPadding() const { return _vPadding; }

protected:
    virtual void positionItem(display::DisplayObject& item, int index);

private:
    display::DisplayObjectContainer& takeFootprint(display::DisplayObjectContainer& skin);
    void start(std::shared_ptr<IItemRenderFactory> factory, int itemsPerPage, int columns, bool snapToPages);
    void redraw();
    void drawPage();
    void takeDownPage();

    IndexProvider _indexProvider{0, 0};
    std::shared_ptr<IItemRenderFactory> _factory;
    std::shared_ptr<ICarouselTransition> _transition;
    std::shared_ptr<display::Sprite> _itemLayer;
    std::vector<std::shared_ptr<display::DisplayObject>> _items;
    /// A cell, padding included.
    int _itemWidth = 0;
    int _itemHeight = 0;
    int _maskWidth = 0;
    int _maskHeight = 0;
    int _hPadding = 0;
    int _vPadding = 0;
};

} // namespace mirel::ui
