/*
 * Scrolls a grid of cells along one axis by moving a container under a clip rectangle, with items
 * lent for the lines near the window. The container's position is the offset: 0 at the list's
 * start and negative further on, down to `_endCutOff`, which `measure` derives from the row count.
 * Drag, wheel, fling, slider and `gotoIndex` pass through `scrollTo`, which clamps the offset, has
 * `update` lend and return items, and places the slider. `setData`, `gotoIndex` and `update` do
 * nothing until `setup` supplies the factory, or after `destroy`.
 */
#include "system/ui/gesture/GestureCarousel.h"

#include "base/Numbers.h"
#include "platform/display/Display.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace mirel::ui {

using namespace display;

namespace {

/// How far before the start a jump may stop.
constexpr double SCROLL_BOUNDS = 50;
/// In stage pixels: a hand that trembles this much is still tapping.
constexpr double TAP_SLOP = 4;

// At least 1, because `_lanes` is a divisor and a cell larger than the area would otherwise give
// 0.
int cellsThatFit(double length, double cell) {
    return std::max(toInt(length / cell), 1);
}

} // namespace

// A skin without `bar_mc`, or with a square one, counts as horizontal.
std::string_view GestureCarousel::modeOfScrollBar(const DisplayObjectContainer& skin) {
    const auto* bar = skin.find("bar_mc");
    return bar && bar->width() < bar->height() ? VERTICAL_MODE : HORIZONTAL_MODE;
}

void GestureCarousel::setup(Sprite& sprite, std::shared_ptr<IGestureItemFactory> factory,
                            std::string_view mode) {
    auto& cell = sprite.require("blockingArt");
    auto& area = sprite.require("removeMeArt");
    _sprite = &sprite;
    _itemFactory = std::move(factory);
    _vertical = mode == VERTICAL_MODE;
    _cell = {cell.width(), cell.height()};
    _lanes = cellsThatFit(area.height(), _cell.y);
    _visibleLines = cellsThatFit(area.width(), _cell.x);
    // Lanes were counted down the height, which is right for a horizontal list. An area of 300 by
    // 200 with cells of 100 by 100 has 2 lanes and 3 visible lines; a vertical list there has 3
    // lanes and 2 lines.
    if (_vertical)
        std::swap(_lanes, _visibleLines);

    cell.setVisible(false);
    // Left in place, unseen, it lets a drag begin between two items.
    area.setAlpha(0);
    sprite.setClipRect(Rectangle{0, 0, area.width(), area.height()});
    _objectContainer = create<Sprite>();
    sprite.addChild(_objectContainer);

    // The order matters: `measure` tells the factory its pool size before `fillPool`, and `update`
    // then borrows items.
    measure();
    _itemFactory->fillPool();
    update();

    sprite.addEventListener(MouseEvent::MOUSE_DOWN, this, &GestureCarousel::onPress);
    sprite.addEventListener(MouseEvent::MOUSE_WHEEL, this, &GestureCarousel::onWheel);
    sprite.addEventListener(DisplayEvent::ENTER_FRAME, this, &GestureCarousel::onFrame);
    if (sprite.stage())
        attachToStage();
    else
        sprite.once(DisplayEvent::ADDED_TO_STAGE, this, &GestureCarousel::attachToStage);
}

void GestureCarousel::destroy() {
    if (!_itemFactory)
        return;
    // Ends a drag in progress while the factory is still there, since `onRelease` can reach
    // `update`, which borrows and returns items.
    onRelease();
    expire();
    returnAllItems();
    _objectContainer->removeChildren();
    // The member is emptied before the call, so a second `destroy` stops at the check above.
    std::exchange(_itemFactory, nullptr)->destroy();
}

void GestureCarousel::setData() {
    if (!_itemFactory)
        return;
    measure();
    returnAllItems();
    _objectContainer->setX(0);
    _distance = 0;
}

void GestureCarousel::resetData() {
    if (!_itemFactory)
        return;
    const int oldCount = _count;
    setData();
    // Brings a kept offset inside the new, perhaps shorter, range and makes the items that
    // `setData` gave back.
    scrollTo(offset());
    if (_count != oldCount)
        initScrollBar();
}

void GestureCarousel::gotoIndex(int index) {
    if (!_itemFactory)
        return;
    returnAllItems();
    // Without this an earlier fling would carry the list on from the new place.
    _distance = 0;
    scrollTo(-along(_cell) * index / _lanes);
}

// Works on whole lines, with one spare before the window and one after it. At offset -250 with
// cells of 100, 2 lanes and 3 visible lines, the nearest line is 3, so items 4 to 13 show. Those
// from -1 to 18 may stay borrowed, hidden outside the window, and are shown again without a trip
// to the pool.
void GestureCarousel::update() {
    if (!_itemFactory)
        return;
    const int nearestLine = toInt(std::abs(offset() / along(_cell) - 0.5));
    const int start = (nearestLine - 1) * _lanes;
    const int end = start + (_visibleLines + 2) * _lanes;

    // Loops over a copy because the body erases from the list.
    for (const auto& item : std::vector(_objectsOnscreen)) {
        const int index = item->index();
        item->getSprite().setVisible(index >= start && index < end);
        if (index < start - ITEM_BUFFER || index >= end + ITEM_BUFFER) {
            std::erase(_objectsOnscreen, item);
            _itemFactory->returnItemToPool(item);
        }
    }
    for (int index = std::max(start, 0); index < std::min(end, _count); ++index) {
        if (!getItemOnScreenByIndex(index))
            addItem(index);
    }
}

void GestureCarousel::refresh() {
    for (const auto& item : std::vector(_objectsOnscreen))
        item->update();
}

// Also finds the hidden items of the buffer. The pointer does not own the item, which can go back
// to the pool at the next `update`.
IGestureCarouselItem* GestureCarousel::getItemOnScreenByIndex(int index) const {
    const auto found = std::ranges::find(_objectsOnscreen, index, &IGestureCarouselItem::index);
    return found == _objectsOnscreen.end() ? nullptr : found->get();
}

double GestureCarousel::offset() const {
    return along(_objectContainer->position());
}

// The lower bound never exceeds the upper, as `_endCutOff` is 0 or less. While the slider is held
// it leads and the list follows, so it is not placed from here.
void GestureCarousel::scrollTo(double offset) {
    offset = std::clamp(offset, _endCutOff, SCROLL_BOUNDS);
    _objectContainer->setPosition(_vertical ? Point{0, offset} : Point{offset, 0});
    update();
    if (!_scrollBarSelected)
        placeSlider();
}

void GestureCarousel::measure() {
    _count = _itemFactory->itemCount();
    _itemFactory->setPoolSize(_lanes * _visibleLines);
    // Rounds up, so a part-filled last line counts. With 7 items, 2 lanes, 3 visible lines and
    // cells of 100 there are 4 lines and the end lies at -100; a list that fits gives 0.
    const int lines = (_count + _lanes - 1) / _lanes;
    _endCutOff = -along(_cell) * std::max(lines - _visibleLines, 0);
}

void GestureCarousel::returnAllItems() {
    for (const auto& item : std::exchange(_objectsOnscreen, {})) {
        item->getSprite().setVisible(false);
        _itemFactory->returnItemToPool(item);
    }
}

void GestureCarousel::addItem(int index) {
    const auto item = _itemFactory->getItemFromPool(index);
    _objectsOnscreen.push_back(item);

    const int line = index / _lanes;
    const int lane = index % _lanes;
    Sprite& sprite = item->getSprite();
    sprite.setPosition(_cell.x * (_vertical ? lane : line), _cell.y * (_vertical ? line : lane));
    sprite.setVisible(true);
    if (sprite.parent() != _objectContainer.get())
        _objectContainer->addChild(sprite);
    // An item borrowed in mid-drag must start disabled like its neighbours, since
    // `setItemsEnabled` acts only on a change.
    if (_objectContainer->mouseChildren())
        item->enable();
    else
        item->disable();
}

void GestureCarousel::setItemsEnabled(bool enabled) {
    // The container's `mouseChildren` is the stored state, which makes the call from each frame
    // cheap.
    if (_objectContainer->mouseChildren() == enabled)
        return;
    _objectContainer->setMouseChildren(enabled);
    for (const auto& item : std::vector(_objectsOnscreen)) {
        if (enabled)
            item->enable();
        else
            item->disable();
    }
}

// Listens on the stage because the hand may leave the clip before it lets go. The sprite must
// already be on a stage, hence the wait in `setup`.
void GestureCarousel::attachToStage() {
    _sprite->stage()->addEventListener(MouseEvent::MOUSE_UP, this, &GestureCarousel::onRelease);
    _sprite->stage()->addEventListener(MouseEvent::MOUSE_MOVE, this, &GestureCarousel::onMove);
}

void GestureCarousel::onPress() {
    _isMouseDown = true;
    _pressPoint = _sprite->localToGlobal(_sprite->mousePosition());
    _lastSample = offset();
    // A press also halts a running fling.
    _speed = _distance = 0;
    // A rectangle with no extent across the travel locks that axis. With the end at -100, a
    // horizontal container can be dragged from x -100 to 0.
    _objectContainer->startDrag(false, _vertical ? Rectangle{0, _endCutOff, 0, -_endCutOff}
                                                 : Rectangle{_endCutOff, 0, -_endCutOff, 0});
    _sampler.start();
}

void GestureCarousel::onMove(MouseEvent& event) {
    if (!_isMouseDown || !event.buttonDown)
        return;
    if (std::hypot(event.stageX - _pressPoint.x, event.stageY - _pressPoint.y) > TAP_SLOP) {
        // Stays set until the release, so returning to the press point does not turn a drag back
        // into a tap.
        _isDragging = true;
        setItemsEnabled(false);
    }
    update();
    event.stopImmediatePropagation();
}

void GestureCarousel::onRelease() {
    if (_isMouseDown) {
        _objectContainer->stopDrag();
        // A tap leaves no fling. A last sample of 20 pixels starts one at 15 pixels a frame.
        _distance = _isDragging ? DRAG_ACCELERATION * _speed : 0;
        scrollTo(offset());
    } else if (_scrollBarSelected && _slider) {
        _slider->stopDrag();
        followSlider();
    }
    // Cleared last, since the steps above read these flags, `scrollTo` among them. Items disabled
    // by a drag stay so until the next `onFrame`, after this release has been handled.
    _isMouseDown = _isDragging = _scrollBarSelected = false;
    _sampler.stop();
}

void GestureCarousel::onWheel(MouseEvent& event) {
    // A list that fits returns before the event is stopped, so the wheel can still act elsewhere.
    if (_endCutOff == 0 || _isMouseDown || _scrollBarSelected || event.delta == 0)
        return;
    // The wheel moves the list and nothing below it, such as the world's zoom.
    event.stopPropagation();
    _distance = 0;
    // A step away from the player moves back towards the list's start, a line at a time.
    scrollTo(std::clamp(offset() + event.delta * along(_cell), _endCutOff, 0.0));
}

void GestureCarousel::sampleSpeed() {
    // The movement since the previous sample: from -100 to -120 gives -20.
    _speed = offset() - std::exchange(_lastSample, offset());
}

// One source moves the list in a frame: a held slider first, then a held list, then a fling. A
// fling counts as over once its step is 1 pixel or less, and items take taps again.
void GestureCarousel::onFrame() {
    if (_scrollBarSelected)
        followSlider();
    else if (_isMouseDown)
        scrollTo(offset());
    else if (std::abs(_distance) > 1)
        fling();
    setItemsEnabled(!_isDragging && std::abs(_distance) <= 1);
}

void GestureCarousel::fling() {
    const double wanted = offset() + _distance;
    const double reached = std::clamp(wanted, _endCutOff, 0.0);
    // Slows by `FRICTION` in open space and stops dead at either end. From -90 with a step of -20
    // and the end at -100, the list lands on -100 and the step becomes 0.
    _distance = reached == wanted ? _distance * FRICTION : 0;
    scrollTo(reached);
}

void GestureCarousel::setupScrollBar(DisplayObjectContainer& clip) {
    auto* slider = clip.find<Sprite>("slider_mc");
    auto* bar = clip.find<Sprite>("bar_mc");
    if (!slider || !bar)
        return;
    // The former slider must no longer steer this list.
    if (_slider)
        _slider->removeEventListeners(this);
    _slider = slider;
    _sliderBar = bar;
    initScrollBar();
}

void GestureCarousel::initScrollBar() {
    if (!_slider || !_sliderBar)
        return;
    const bool scrolls = _endCutOff < 0;
    _slider->setVisible(scrolls);
    _sliderBar->setVisible(scrolls);
    // The thumb is as long, along its track, as the share of the list that shows.
    if (const int lines = (_count + _lanes - 1) / _lanes; scrolls && lines > 0) {
        const double track = along({_sliderBar->width(), _sliderBar->height()});
        const double across = _vertical ? _slider->width() : _slider->height();
        // A track of 300 with 3 of 10 lines visible gives a thumb of 90. It is kept at least twice
        // as long as it is wide, and the inner `min` keeps the lower limit from passing the
        // track's length.
        const double thumb = std::clamp(track * _visibleLines / lines, std::min(2 * across, track), track);
        if (_vertical)
            _slider->setHeight(thumb);
        else
            _slider->setWidth(thumb);
    }
    // The range of the thumb's origin, so it is taken after the resize: 300 less 90 leaves 210.
    _scrollBarScrollRect = {_sliderBar->x(), _sliderBar->y(),
                            _vertical ? 0 : _sliderBar->width() - _slider->width(),
                            _vertical ? _sliderBar->height() - _slider->height() : 0};
    _slider->addEventListener(MouseEvent::MOUSE_DOWN, this, &GestureCarousel::onSliderPress);
    placeSlider();
}

void GestureCarousel::onSliderPress() {
    // Two carousels may share a scroll bar; it belongs to the one that shows.
    if (!_sprite || !_sprite->isShowing() || _endCutOff == 0)
        return;
    _scrollBarSelected = true;
    _distance = 0;
    _slider->startDrag(false, _scrollBarScrollRect);
}

// The reverse of `placeSlider`. With 210 to travel and an end at -700, a thumb 105 along puts the
// list at -350. A thumb that fills its track leaves no length to divide by and moves nothing.
void GestureCarousel::followSlider() {
    const Rectangle& track = _scrollBarScrollRect;
    const double length = along({track.width, track.height});
    if (_slider && length > 0)
        scrollTo((along(_slider->position()) - along({track.x, track.y})) / length * _endCutOff);
}

void GestureCarousel::placeSlider() {
    if (!_slider)
        return;
    const Rectangle& track = _scrollBarScrollRect;
    // The clamp holds the thumb at the start when the offset is above 0, and a list that fits
    // avoids a division by 0.
    const double ratio = _endCutOff < 0 ? std::clamp(offset() / _endCutOff, 0.0, 1.0) : 0;
    // One of width and height is 0, so the same sum serves both directions.
    _slider->setPosition(track.x + track.width * ratio, track.y + track.height * ratio);
}

} // namespace mirel::ui
