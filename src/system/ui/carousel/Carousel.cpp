/*
 * Lays out a list as a grid, one page at a time, inside a skin's footprint. The set-up methods
 * measure the footprint, put an item layer in place of its placeholders and end in start(), which
 * builds the index provider and draws the first page. From then on the provider decides which
 * indices are in view, and its CHANGE event leads to redraw(), which takes the old items down and
 * asks the factory for new ones. The set-up must come first, because the other methods use the
 * factory and the layer it stores.
 */
#include "system/ui/carousel/Carousel.h"

#include "platform/display/Sprite.h"

namespace mirel::ui {

using namespace display;

namespace {

int cellsIn(int space, int cell) {
    return cell > 0 ? space / cell : 0;
}

// Shares the leftover space among the cells by whole-number division: a space of 430 with cells of
// 100 holds 4, leaves 30 and gives each 7. Four cells of 107 take 428, so the padding never costs
// a cell.
int paddingFor(int space, int cell) {
    const int cells = cellsIn(space, cell);
    return cells > 0 ? space % cell / cells : 0;
}

} // namespace

IndexProvider::IndexProvider(int numPerPage, int length, int startIndex)
    : previousMinDisplayedIndex(startIndex), _length(length), _numPerPage(numPerPage),
      _startIndex(startIndex), _minDisplayedIndex(startIndex) {
    if (numPerPage < 0 || length < 0 || startIndex < 0)
        throw std::invalid_argument(MUST_BE_POSITIVE_ERROR);
}

void IndexProvider::setLength(int length) {
    if (length < 0)
        throw std::invalid_argument(MUST_BE_POSITIVE_ERROR);
    if (std::exchange(_length, length) == length)
        return;
    // Both indices return to the start, so a transition that compares them sees no page change.
    _minDisplayedIndex = previousMinDisplayedIndex = _startIndex;
    events.dispatchEvent(Event::CHANGE);
}

void IndexProvider::setNumPerPage(int count) {
    if (count <= 0 || std::exchange(_numPerPage, count) == count)
        return;
    gotoIndex(_minDisplayedIndex);
    events.dispatchEvent(Event::CHANGE);
}

// A count below 1 or above the page size is ignored, and the earlier column count stays.
void IndexProvider::setNumColumns(int count) {
    if (count > 0 && count <= _numPerPage && std::exchange(_columnCount, count) != count)
        events.dispatchEvent(Event::CHANGE);
}

// With 10 items and 4 per page, a request for index 9 gives 8 when snapping to pages, which leaves
// a short last page, and 6 otherwise, which keeps the last page full. An empty list ends at 0,
// because the outer max lifts the -1 that comes from length - 1.
void IndexProvider::gotoIndex(int index) {
    index = std::max(0, std::min(index, _length - 1));
    if (snapToPages)
        index = cellsIn(index, _numPerPage) * _numPerPage;
    else
        index = std::max(0, std::min(index, _length - _numPerPage));
    if (index == _minDisplayedIndex)
        return;
    previousMinDisplayedIndex = std::exchange(_minDisplayedIndex, index);
    events.dispatchEvent(Event::CHANGE);
}

void Carousel::setupAuto(DisplayObjectContainer& skin, std::shared_ptr<IItemRenderFactory> factory,
                         bool snapToPages) {
    const auto& cell = skin.require("carouselFootprint_mc.blockingArt");
    takeFootprint(skin);
    _hPadding = paddingFor(_maskWidth, toInt(cell.width()));
    _vPadding = paddingFor(_maskHeight, toInt(cell.height()));
    _itemWidth = toInt(cell.width()) + _hPadding;
    _itemHeight = toInt(cell.height()) + _vPadding;

    const int columns = cellsIn(_maskWidth, _itemWidth);
    start(std::move(factory), columns * cellsIn(_maskHeight, _itemHeight), columns, snapToPages);
}

void Carousel::setupManual(DisplayObjectContainer& skin, int padding, int itemsPerPage,
                           std::shared_ptr<IItemRenderFactory> factory, bool snapToPages, int itemWidth,
                           int itemHeight) {
    takeFootprint(skin);
    _hPadding = _vPadding = padding;
    _itemWidth = itemWidth + padding;
    _itemHeight = itemHeight + padding;
    // The last column needs no padding after it, so one padding is added to the width: 320 with
    // cells of 100 and padding 10 gives 330 / 110 = 3 columns, where 320 / 110 would give 2.
    start(std::move(factory), itemsPerPage, cellsIn(_maskWidth + padding, _itemWidth), snapToPages);
}

DisplayObjectContainer& Carousel::takeFootprint(DisplayObjectContainer& skin) {
    auto& footprint = skin.require<DisplayObjectContainer>("carouselFootprint_mc");
    footprint.setScale(1);
    const auto& area = footprint.require("removeMeArt");
    _maskWidth = toInt(area.width());
    _maskHeight = toInt(area.height());
    for (const auto* placeholder : {"removeMeArt", "blockingArt"})
        footprint.removeChild(footprint.find(placeholder));

    _itemLayer = create<Sprite>();
    // The listener is in place before the layer is added, so the first arrival on the stage is
    // reported too, as is each return after a transition has swapped the layer out.
    _itemLayer->addEventListener(DisplayEvent::ADDED_TO_STAGE, &footprint,
                                 [&footprint] { footprint.dispatchEvent(Event(IN_PLACE, true)); });
    footprint.addChild(_itemLayer);
    return footprint;
}

void Carousel::start(std::shared_ptr<IItemRenderFactory> factory, int itemsPerPage, int columns,
                     bool snapToPages) {
    _factory = std::move(factory);
    _indexProvider = IndexProvider(itemsPerPage, _factory->itemAmount());
    // Columns and snapping are set before redraw() listens, so the set-up draws through the call
    // at its end.
    _indexProvider.setNumColumns(columns);
    _indexProvider.snapToPages = snapToPages;
    _indexProvider.events.addEventListener(Event::CHANGE, this, &Carousel::redraw);
    redraw();
}

void Carousel::setFactory(std::shared_ptr<IItemRenderFactory> factory) {
    if (factory == _factory)
        return;
    // The items go back to the factory that made them, so this must happen before the new one is
    // stored.
    takeDownPage();
    _factory = std::move(factory);
    refresh();
}

void Carousel::setTransition(std::shared_ptr<ICarouselTransition> transition) {
    if (!transition)
        return;
    _transition = std::move(transition);
    _transition->applyToCarousel(*this);
    _transition->setClip(*_itemLayer);
}

void Carousel::refresh() {
    if (_factory->itemAmount() == _indexProvider.length())
        redraw();
    else
        _indexProvider.setLength(_factory->itemAmount());
}

void Carousel::destroy() {
    // The transition ends first, so that it can put the item layer back before the layer is
    // emptied.
    if (_transition)
        _transition->clear();
    takeDownPage();
    _indexProvider.events.removeEventListeners(this);
}

Carousel::Whereabouts Carousel::whereIsItem(int index) const {
    if (index < _indexProvider.minDisplayedIndex())
        return LOWER;
    return index > _indexProvider.maxDisplayedIndex() ? HIGHER : RIGHT_HERE;
}

void Carousel::redraw() {
    if (_transition)
        _transition->takeSnapShot();
    takeDownPage();
    drawPage();
    if (_transition)
        _transition->go();
}

void Carousel::drawPage() {
    const int first = _indexProvider.minDisplayedIndex();
    for (int index = first; index <= _indexProvider.maxDisplayedIndex(); ++index) {
        if (auto item = _factory->create(index)) {
            // The slot follows the number of items drawn so far, not the index, so an item the
            // factory leaves out makes no gap. Each item goes in at depth 0, beneath the ones
            // before it.
            positionItem(*item, first + static_cast<int>(_items.size()));
            _itemLayer->addChildAt(item, 0);
            _items.push_back(std::move(item));
        }
    }
}

void Carousel::positionItem(DisplayObject& item, int index) {
    const int slot = index - _indexProvider.minDisplayedIndex();
    const int columns = _indexProvider.numColumns();
    // Rows fill from left to right: with 3 columns, slot 5 lands in column 2 of row 1.
    item.setPosition(slot % columns * _itemWidth, slot / columns * _itemHeight);
}

void Carousel::takeDownPage() {
    // The list is emptied before the loop, so a factory that calls back into the carousel finds no
    // half-removed page.
    for (const auto& item : std::exchange(_items, {})) {
        _itemLayer->removeChild(item);
        _factory->destroy(*item);
    }
}

} // namespace mirel::ui
