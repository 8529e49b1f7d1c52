#include "system/ui/HeldTaps.h"

#include "model/player/MonetizationModel.h"
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

namespace mirel::ui {

namespace {

void takeTaps(display::DisplayObject& object, bool takes) {
    object.setMouseEnabled(takes);
    if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(&object))
        container->setMouseChildren(takes);
}

} // namespace

bool HeldTaps::asksForGems(const Strings& cost) {
    return std::ranges::any_of(
        cost, [](const std::string& entry) { return after(entry, "*") == model::MonetizationModel::HARD_CURRENCY; });
}

void HeldTaps::hold(display::DisplayObject& object) {
    std::erase_if(_objects, [](const auto& held) { return !held; });
    if (std::ranges::none_of(_objects, [&](const auto& held) { return held.get() == &object; }))
        _objects.emplace_back(&object);
    takeTaps(object, false);
    _timer = Clock::reschedule(_timer, {this, &HeldTaps::release}, SETTLE_TIME);
}

void HeldTaps::release() {
    _timer = 0;
    for (const auto& held : std::exchange(_objects, {})) {
        if (auto* object = held.get())
            takeTaps(*object, true);
    }
}

} // namespace mirel::ui
