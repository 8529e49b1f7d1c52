/*
 * Stands between the rest of the game and the menu bar's view, and keeps what outlasts a single
 * menu: the selected building, the visibility flag and the stack of menus shown. The view made by
 * `createMenu` does the drawing and the animation. `changeMenuSet` counts on the selection having
 * been set beforehand, since it takes the name and the forced update from it. Without a view the
 * calls pass nothing on, or give an empty answer.
 */
#include "game/module/contextMenu/ContextMenuModule.h"

#include "game/module/contextMenu/ContextCommands.h"
#include "game/module/contextMenu/ContextMenuView.h"
#include "game/module/social/SocialConnectionManager.h"
#include "iso/world/BuildableObject.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/content/LocalizationModel.h"
#include "platform/display/Sprite.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

namespace {

constexpr std::uint32_t SELECTION_TINT = 0x5DFFD9;

} // namespace

void ContextMenuModule::setup() {
    auto& model = model::Model::instance();
    model.setCastingRule("ContextMenuSet", _contextMenuSetCodec);
    model.setCastingRule("ContextMenuItem", _contextMenuItemCodec);
    // A change of localization also drops the selection and the menu stack, because
    // `showDefaultMenu` clears both.
    model.localization().addEventListener(Event::CHANGE, this, [this] { showDefaultMenu(); });
    ContextMenuCommandHandler::setUpCommands();
    ui::UIRegistry::instance().layoutNotifier().registerUI(this);
}

ContextMenuView& ContextMenuModule::createMenu(display::DisplayObjectContainer* layer, int index) {
    _view = create<ContextMenuView>();
    if (layer)
        layer->addChildAt(_view->container(), index == -1 ? layer->numChildren() : index);
    // `showMenu` may have been called before the bar existed, so the remembered flag is applied
    // here.
    _view->container().setVisible(_visible);
    return *_view;
}

display::Sprite* ContextMenuModule::container() const {
    return _view ? &_view->container() : nullptr;
}

Rectangle ContextMenuModule::contextStripBounds() const {
    return _view ? _view->contextStripBounds() : Rectangle();
}

double ContextMenuModule::defaultStripOpenWidth() const {
    return _view ? _view->defaultStripOpenWidth() : 0;
}

void ContextMenuModule::showMenu(bool show) {
    _visible = show;
    if (_view)
        _view->container().setVisible(show);
}

void ContextMenuModule::enableMenu(bool enable) {
    // Unlike visibility this is not remembered: a call before `createMenu` has no effect.
    if (_view)
        _view->enableInput(enable);
}

void ContextMenuModule::reposition(int width, int height) {
    if (_view)
        _view->reposition(width, height);
}

void ContextMenuModule::toggleEditMode() {
    if (_view)
        _view->toggleEditMode();
}

iso::BuildableObject* ContextMenuModule::selectedBuildable() const {
    return _selected && !_selected->disposed() ? _selected.get() : nullptr;
}

void ContextMenuModule::setSelectedBuildable(iso::BuildableObject* building) {
    // A disposed building comes back as null here, so its tint is left alone. Selecting the same
    // building again takes the tint off and puts it back, and does not count as a change.
    auto* previous = selectedBuildable();
    if (previous)
        previous->setTint(iso::BuildableObject::NO_TINT);
    _selectionChanged = building != previous;
    _selected = building;
    if (building && building->getBuildableType().menu)
        building->setTint(SELECTION_TINT);
}

void ContextMenuModule::changeMenuSet(const ContextMenuSetType& set, const Buildable* buildableType) {
    if (!_view)
        return;
    if (auto* selected = selectedBuildable())
        buildableType = &selected->getBuildableType();
    if (buildableType)
        _view->displayInfo(buildableType->label->toString());
    // The flag is used up here, so only the first menu after a new selection asks for a forced
    // update. The stack keeps the address of the set, which must therefore live as long as its
    // entry.
    _view->displayMenu(set, std::exchange(_selectionChanged, false));
    _menuStack.push_back(&set);
}

void ContextMenuModule::showPreviousMenu() {
    if (!_view)
        return;
    if (_menuStack.size() < 2)
        return showDefaultMenu();
    // With A and B on the stack, B is on display: it goes, and A is shown again but stays on the
    // stack. The next call finds a single entry and falls back to the default menu.
    _menuStack.pop_back();
    _view->displayMenu(*_menuStack.back());
}

void ContextMenuModule::showDefaultMenu(bool forceOpen) {
    setSelectedBuildable(nullptr);
    _menuStack.clear();
    if (_view)
        _view->showDefault(forceOpen);
}

bool ContextMenuModule::defaultMenuOpen() const {
    return _view && _view->defaultMenuOpen();
}

void ContextMenuModule::addMenuAnimFinishCallback(Callback<> callback) {
    if (_view)
        _view->addMenuAnimFinishCallback(std::move(callback));
}

display::MovieClip* ContextMenuModule::getLastMenuItem() const {
    return _view ? _view->getLastMenuItem() : nullptr;
}

display::MovieClip* ContextMenuModule::getDefaultMenuItemByCommand(std::string_view command) const {
    return _view ? _view->getDefaultMenuItemByCommand(command) : nullptr;
}

ContextMenuItems ContextMenuModule::filterDefaultMenu(ContextMenuItems items) {
    if (SocialConnectionManager::instance().socialFeaturesEnabled &&
        nativebridge::NativeBridge::instance().isBrowserAvailable)
        return items;
    const auto social = std::find_if(items.rbegin(), items.rend(),
                                     [](const auto* item) { return item->contextCommand == "SOCIAL"; });
    // A reverse iterator's `base()` points one place further on than its element, hence the
    // `std::next`. In {A, SOCIAL, B} the plain `base()` would be B, and the stepped one is SOCIAL.
    // Of several such items only the last is erased.
    if (social != items.rend())
        items.erase(std::next(social).base());
    return items;
}

} // namespace mirel::game
