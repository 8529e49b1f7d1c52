#include "game/module/contextMenu/ContextMenuModule.h"

#include "model/Model.h"

namespace mirel::game {

void ContextMenuModule::setup() {
    model::Model::instance().setCastingRule("ContextMenuSet", _contextMenuSetCodec);
    model::Model::instance().setCastingRule("ContextMenuItem", _contextMenuItemCodec);
    // TODO: add the view, the selection, the menu stack and the commands.
}

void ContextMenuModule::reposition(int, int) {}

} // namespace mirel::game
