/*
 * Passes dragging on to the stage's input router; starting uses `Stage::instance()`, while
 * stopping does nothing when no stage exists.
 */
#include "platform/display/Sprite.h"

#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"

namespace mirel::display {

void Sprite::startDrag(bool lockCenter, std::optional<Rectangle> bounds) {
    Stage::instance().inputRouter().startDrag(*this, lockCenter, bounds);
}

void Sprite::stopDrag() {
    if (auto* stage = Stage::existing())
        stage->inputRouter().stopDrag();
}

} // namespace mirel::display
