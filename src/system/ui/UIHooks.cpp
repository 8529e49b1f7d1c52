/*
 * Connects modules with interface parts that appear later or elsewhere. Modules register under a
 * name, and a skin that is searched or a window that is asked for is matched against those names.
 * Modules that need the stage are served at once or kept until it arrives. The notifier holds its
 * items weakly and passes on a resize as soon as it knows both the stage and the HUD.
 */
#include "system/ui/UIHooks.h"

#include "foundation/Log.h"
#include "platform/display/Stage.h"

#include <fmt/format.h>

namespace mirel::ui {

void UIHooks::registerSkin(std::string_view childName, IModule& module) {
    _skinnables.insert_or_assign(std::string(childName), &module);
}

void UIHooks::setSkin(display::DisplayObjectContainer* container) {
    if (!container)
        return;
    // A module may take its child out of the container.
    for (const auto& child : std::vector(container->children())) {
        const auto registered = _skinnables.find(child->name());
        // An unclaimed child is searched in turn. One that is not a container casts to null, which
        // ends the descent.
        if (registered == _skinnables.end())
            setSkin(dynamic_cast<display::DisplayObjectContainer*>(child.get()));
        else if (auto* module = dynamic_cast<ISkinnable*>(registered->second))
            module->setSkin(*child);
    }
}

void UIHooks::registerWindowed(std::string_view windowName, IWindowed& module) {
    if (!_windowed.emplace(windowName, &module).second)
        Log::warn(fmt::format("FrontController::registerWindowedModule - {} already registered", windowName));
}

IWindowed* UIHooks::getWindowed(std::string_view windowName) const {
    const auto found = _windowed.find(windowName);
    return found == _windowed.end() ? nullptr : found->second;
}

Strings UIHooks::windowNames() const {
    Strings names;
    for (const auto& [name, module] : _windowed)
        names.push_back(name);
    return names;
}

std::shared_ptr<IWindow> UIHooks::createWindow(std::string_view windowName,
                                               const std::string& gotoUid) const {
    IWindowed* module = getWindowed(windowName);
    return module ? module->createWindow(gotoUid) : nullptr;
}

void UIHooks::setStage(display::Stage& stage) {
    _stage = &stage;
    // `_stage` is already set and the list already emptied, so a module that registers another
    // from its `setStage` has it served directly instead of changing the list during the loop.
    for (IStageAware* module : std::exchange(_stageWaiters, {}))
        module->setStage(stage);
}

void UIHooks::registerForStage(IStageAware& module) {
    if (_stage)
        module.setStage(*_stage);
    else
        _stageWaiters.push_back(&module);
}

void UIRepositionNotifier::setup(display::Stage* stage, display::DisplayObject* hud) {
    if (stage) {
        _stage = stage;
        stage->addEventListener(display::DisplayEvent::RESIZE, this, &UIRepositionNotifier::reposition);
    }
    if (hud)
        _hud = hud;
}

void UIRepositionNotifier::registerUI(IReposition* item) {
    if (!item)
        throw std::invalid_argument("UIRepositionNotifier - object is null");
    // Registering an item twice leaves one entry, now the last in order, so it is told of a resize
    // once.
    unregisterUI(item);
    _items.emplace_back(item);
}

void UIRepositionNotifier::unregisterUI(const IReposition* item) {
    std::erase_if(_items, [item](const Weak<IReposition>& held) { return !held || held.get() == item; });
}

void UIRepositionNotifier::reposition() {
    if (!_stage || !_hud)
        return;

    const Point layout = _stage->layoutSize();
    // The height that remains below the HUD's origin: a layout 600 high with that origin at y 50
    // leaves 550.
    const int height = toInt(layout.y - _hud->localToGlobal({}).y);
    // Loops over a copy, because an item may register or unregister others while it is
    // repositioned. The copy is weak as well, so an item that dies during the loop is skipped.
    for (const auto& item : std::vector(_items)) {
        if (item)
            item->reposition(toInt(layout.x), height);
    }
}

} // namespace mirel::ui
