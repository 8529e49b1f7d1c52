#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "model/content/ContextMenuSetType.h"
#include "system/ui/IModule.h"

namespace mirel::display {
class DisplayObjectContainer;
class MovieClip;
class Sprite;
} // namespace mirel::display
namespace mirel::iso {
class BuildableObject;
}

namespace mirel::game {

class Buildable;
class ContextMenuView;

/// The menu bar, which offers the commands of the game or of the selected building. Until `createMenu` it
/// shows nothing, and keeps no menus.
class ContextMenuModule : public Tracked,
                          public ui::IModule,
                          public ui::IReposition,
                          public Singleton<ContextMenuModule> {
public:
    /// The default strip has finished sliding open.
    static constexpr const char* MENU_OPENED = "MENU_OPENED";

    void setup() override;

    /// Makes the bar and adds it to `layer`; at index -1 on top.
    ContextMenuView& createMenu(display::DisplayObjectContainer* layer = nullptr, int index = -1);
    /// The display object of the whole bar; null before `createMenu`.
    display::Sprite* container() const;
    /// Where the buttons of a building's commands rest, in stage pixels; empty before `createMenu`.
    Rectangle contextStripBounds() const;
    /// How far the default strip reaches in from the right edge while it is open, in stage pixels; 0 before
    /// `createMenu`. What stands beside it at the foot of the screen keeps clear of it.
    double defaultStripOpenWidth() const;

    /// Shows or hides the whole bar.
    void showMenu(bool show);
    void enableMenu(bool enable);
    void reposition(int width, int height) override;
    /// Follows the HUD's edit bar, which has just come or gone.
    void toggleEditMode();

    /// Null also once the building has left the world.
    iso::BuildableObject* selectedBuildable() const;
    void setSelectedBuildable(iso::BuildableObject* building);

    /// Shows a menu under the name of the selected building, or else of `buildableType`.
    void changeMenuSet(const ContextMenuSetType& set, const Buildable* buildableType = nullptr);
    void showPreviousMenu();
    /// Also drops the selection.
    void showDefaultMenu(bool forceOpen = false);
    bool defaultMenuOpen() const;
    /// Runs once, when the next menu has come in.
    void addMenuAnimFinishCallback(Callback<> callback);

    /// These answer a slot's clip, or null.
    display::MovieClip* getLastMenuItem() const;
    display::MovieClip* getDefaultMenuItemByCommand(std::string_view command) const;

    /// Leaves out what this device cannot offer.
    static ContextMenuItems filterDefaultMenu(ContextMenuItems items);

    EventDispatcher& dispatcher() { return _dispatcher; }
    ContextMenuSetCodec& contextMenuSetCodec() { return _contextMenuSetCodec; }
    ContextMenuItemCodec& contextMenuItemCodec() { return _contextMenuItemCodec; }

private:
    Weak<iso::BuildableObject> _selected;
    bool _selectionChanged = false;
    bool _visible = true;
    ContextMenuSetCodec _contextMenuSetCodec;
    ContextMenuItemCodec _contextMenuItemCodec;
    EventDispatcher _dispatcher;
    std::shared_ptr<ContextMenuView> _view;
    /// The menus shown since the default strip, the one on display last.
    std::vector<const ContextMenuSetType*> _menuStack;
};

} // namespace mirel::game
