/*
 * Switches taps off for held objects, waits until all of them show, then switches taps on again
 * after SETTLE_TIME. Each hold restarts that wait for the whole group: a frame callback polls the
 * display first, and only then does the timer run.
 */
#include "system/ui/HeldTaps.h"

#include "model/player/MonetizationModel.h"
#include "platform/display/DisplayObjectContainer.h"
#include "system/ui/ModalWindowManager.h"

#include <algorithm>

namespace mirel::ui {

namespace {

void takeTaps(display::DisplayObject& object, bool takes) {
    // A container's children take taps on their own, so they are switched along with it.
    object.setMouseEnabled(takes);
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(&object))
        container->setMouseChildren(takes);
}

/// On the stage, and not in a window that has its turn but is still waiting for its pictures or its entrance.
bool shows(const display::DisplayObject& object) {
    if (!object.stage())
        return false;
    // Walks up from the object through its parents; meeting the clip of an active window that is
    // not open yet means it does not show.
    return std::ranges::none_of(ModalWindowManager::all(), [&](const ModalWindowManager* manager) {
        IWindow* window = manager->activeWindow();
        const auto clip = window && !manager->isOpen() ? window->getSprite() : nullptr;
        for (const display::DisplayObject* level = &object; clip && level; level = level->parent())
            if (level == clip.get())
                return true;
        return false;
    });
}

} // namespace

bool HeldTaps::asksForGems(const Strings& cost) {
    return std::ranges::any_of(
        cost, [](const std::string& entry) { return after(entry, "*") == model::MonetizationModel::HARD_CURRENCY; });
}

void HeldTaps::hold(display::DisplayObject& object) {
    std::erase_if(_objects, [](const auto& held) { return !held; });
    // Holding an object twice keeps one entry but still restarts the wait.
    if (std::ranges::none_of(_objects, [&](const auto& held) { return held.get() == &object; }))
        _objects.emplace_back(&object);
    takeTaps(object, false);
    // With the timer running, a second hold 300 ms after the first moves the release from 500 ms
    // to 800 ms at the earliest.
    Clock::cancel(std::exchange(_timer, 0));
    if (!std::exchange(_waitingForStage, true))
        Clock::addEnterFrameCallBack({this, &HeldTaps::watchStage});
    // Checks at once, so objects that already show start their timer without waiting for a frame.
    // The callback must be registered before this, as the check may remove it.
    watchStage();
}

void HeldTaps::watchStage() {
    // Objects that are gone do not delay the others.
    if (std::ranges::any_of(_objects, [](const auto& held) { return held && !shows(*held); }))
        return;
    Clock::removeEnterFrameCallBack({this, &HeldTaps::watchStage});
    _waitingForStage = false;
    _timer = Clock::schedule({this, &HeldTaps::release}, SETTLE_TIME);
}

void HeldTaps::release() {
    _timer = 0;
    for (const auto& held : std::exchange(_objects, {})) {
        if (auto* object = held.get())
            takeTaps(*object, true);
    }
}

} // namespace mirel::ui
