/*
 * Shows one view at a time in a sprite and places it by a given point or the pointer. Whenever the
 * view reports a new size, it is placed again.
 */
#include "engine/ui/ToolTip.h"

#include "foundation/Log.h"
#include "platform/display/Stage.h"

namespace mirel::engine {

namespace {

constexpr Point TOOLTIP_MARGIN{10, 20};

} // namespace

ToolTip::ToolTip() {
    // Without this the tooltip would catch the mouse events meant for what lies beneath it.
    _sprite->setMouseEnabled(false);
    _sprite->setMouseChildren(false);
}

void ToolTip::showMovieToolTip(std::shared_ptr<IView> view, std::optional<Point> point) {
    if (!view)
        Log::error("swf tool tip init was null", true);
    _point = point;
    // The same view is only moved; removing it first would dispose it.
    if (view == _view)
        return place();
    removeMovieToolTip();
    addView(std::move(view));
}

void ToolTip::removeMovieToolTip() {
    _sprite->removeChildren();
    // The member is cleared before dispose, so a resize reported from there finds no view to
    // place.
    if (const auto view = std::exchange(_view, nullptr))
        view->dispose();
}

void ToolTip::addView(std::shared_ptr<IView> view) {
    _view = std::move(view);
    _view->setParent(*this);
    _sprite->addChild(_view->displayObject());
    place();
}

void ToolTip::place() {
    if (!_view)
        return;
    const auto shown = _view->displayObject();
    const Rectangle box = shown->getBounds(shown.get()).inflated(TOOLTIP_MARGIN.x, TOOLTIP_MARGIN.y);
    const Point wanted = std::exchange(_point, std::nullopt).value_or(_sprite->mousePosition());

    // A view that is too large for the stage keeps its left and top in sight.
    const auto& stage = display::Stage::instance();
    // Bounds from 0 to 100 become -10 to 110 with the margin. On a stage 800 wide, x then stays
    // between 10 and 690.
    shown->setX(std::max(-box.left(), std::min(wanted.x, stage.stageWidth() - box.right())));
    shown->setY(std::max(-box.top(), std::min(wanted.y, stage.stageHeight() - box.bottom())));
}

} // namespace mirel::engine
