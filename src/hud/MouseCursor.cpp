/*
 * Draws the cursor by stopping one skin clip on the frame labelled with the state, and keeps the
 * last state asked for until that skin has arrived.
 */
#include "hud/MouseCursor.h"

#include "model/Model.h"
#include "platform/display/TextField.h"
#include "system/ui/UIRegistry.h"

namespace mirel::hud {

void MouseCursor::onCreated() {
    ui::UIRegistry::instance().autoRetryGetSkin("MouseCursor_mc", {this, &MouseCursor::onSkin});
}

void MouseCursor::onSkin(const std::shared_ptr<display::DisplayObject>& skin) {
    addChild(skin);
    _sprite = dynamic_cast<display::MovieClip*>(skin.get());
    // Handed over only after _sprite is set, as setCursorState would otherwise queue it again.
    if (!_queuedState.empty())
        setCursorState(std::exchange(_queuedState, {}));
}

void MouseCursor::setCursorState(const std::string& state, bool) {
    if (!_sprite) {
        _queuedState = state;
        return;
    }
    _sprite->gotoAndStop(state);
    if (auto* oilLeft = _sprite->getChildByName<display::TextField>("oilLeft_txt"))
        oilLeft->setText(toText(model::Model::instance().playerData().getScalar("LANTERN_OIL")));
}

} // namespace mirel::hud
