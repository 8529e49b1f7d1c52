#pragma once

#include "base/Instances.h"
#include "game/module/contextMenu/ContextMenuSetType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The menu bar, which offers the commands of the game or of the selected building.
class ContextMenuModule : public ui::IModule, public Singleton<ContextMenuModule> {
public:
    void setup() override;

    // TODO: clear the selection and show the default menu.
    void showDefaultMenu() {}

    /// Shows or hides the whole menu bar.
    void showMenu(bool show) { _visible = show; }

    ContextMenuSetCodec& contextMenuSetCodec() { return _contextMenuSetCodec; }
    ContextMenuItemCodec& contextMenuItemCodec() { return _contextMenuItemCodec; }

private:
    bool _visible = true;
    ContextMenuSetCodec _contextMenuSetCodec;
    ContextMenuItemCodec _contextMenuItemCodec;
};

} // namespace mirel::game
