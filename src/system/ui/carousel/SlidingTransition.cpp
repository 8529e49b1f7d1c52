/*
 * Animates a page change with two bitmaps instead of the live items. The carousel calls
 * takeSnapShot() while the old page is still drawn and go() once the new one is; go() then swaps
 * the item layer for a clipped cover, and scroll() moves the pictures each frame until clear()
 * swaps the layer back. A redraw that leaves the first index alone starts no slide.
 */
#include "system/ui/carousel/SlidingTransition.h"

#include "foundation/Clock.h"
#include "platform/display/Display.h"

#include <cmath>

namespace mirel::ui {

using namespace display;

namespace {

// The newcomer takes the same child index, so the stacking among the siblings stays as it was.
// Nothing happens when the leaving object has no parent.
void takePlaceOf(DisplayObject& leaving, DisplayObject& coming) {
    if (auto* parent = leaving.parent()) {
        parent->addChildAt(coming, parent->getChildIndex(leaving));
        leaving.removeFromParent();
    }
}

} // namespace

void SlidingTransition::setClip(DisplayObject& clip) {
    _target = clip.shared();
}

bool SlidingTransition::hasMoved() const {
    const auto& provider = _carousel->indexProvider();
    return provider.previousMinDisplayedIndex != provider.minDisplayedIndex();
}

std::shared_ptr<BitmapData> SlidingTransition::snapshot() const {
    const int height = _carousel->maskHeight() + _carousel->vPadding();
    const auto page = std::make_shared<BitmapData>(std::max(1, pageWidth()), std::max(1, height), true, 0);
    page->draw(*_target);
    return page;
}

void SlidingTransition::takeSnapShot() {
    _oldPage = hasMoved() ? snapshot() : nullptr;
}

void SlidingTransition::go() {
    if (!_oldPage)
        return;
    auto& provider = _carousel->indexProvider();
    _direction = provider.minDisplayedIndex() > provider.previousMinDisplayedIndex ? -1 : 1;
    // Marks the move as handled, so a later redraw of the same page does not slide again.
    provider.previousMinDisplayedIndex = provider.minDisplayedIndex();
    _startMs = Clock::currentTimeMS();

    // A page change during a slide reuses the cover, which already stands in for the layer and has
    // its frame callback.
    if (!_cover) {
        _cover = create<Sprite>();
        _cover->setClipRect(Rectangle{0, 0, double(_carousel->maskWidth()), double(_carousel->maskHeight())});
        takePlaceOf(*_target, *_cover);
        Clock::addEnterFrameCallBack({this, &SlidingTransition::scroll});
    }
    _cover->removeChildren();
    auto& strip = _cover->addNew<Sprite>();
    strip.addNew<Bitmap>(std::exchange(_oldPage, nullptr));
    // Going forward, the direction is -1: with a page width of 400 the new page waits at x = 400
    // while the strip moves from 0 towards -400.
    strip.addNew<Bitmap>(snapshot()).setX(-_direction * pageWidth());
}

void SlidingTransition::scroll() {
    // A window that closes in the middle of a slide is emptied.
    const double move = std::trunc((Clock::currentTimeMS() - _startMs) * _pixelsPerSecond / 1000);
    if (!_carousel || !_cover->parent() || move >= pageWidth())
        return clear();

    const double share = move / pageWidth();
    // Runs from 0 at both ends to 1 halfway, where the blur reaches 64 by 8 and the alpha falls to
    // 0.7.
    const double haste = 4 * share * (1 - share);
    auto& strip = *_cover->getChildAt(0);
    strip.setX(_direction * move);
    strip.setFilters({BlurFilter{.blurX = 64 * haste, .blurY = 8 * haste}});
    strip.setAlpha(1 - 0.3 * haste);
}

void SlidingTransition::clear() {
    Clock::removeEnterFrameCallBack({this, &SlidingTransition::scroll});
    if (const auto cover = std::exchange(_cover, nullptr))
        takePlaceOf(*cover, *_target);
}

} // namespace mirel::ui
