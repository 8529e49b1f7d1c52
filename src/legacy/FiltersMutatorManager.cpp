/*
 * Keeps one mutator for each object id that has effects, and passes tag and pointer events on to
 * it. The entry is made by the first effect and erased when the last one is removed or the object
 * is gone. One switch, shared by all managers, turns the showing of filters off without losing
 * their settings.
 */
#include "legacy/FiltersMutatorManager.h"

#include "base/Instances.h"
#include "engine/place/GameObject.h"

namespace mirel::legacy {
namespace {

struct FilterSwitch : Singleton<FilterSwitch> {
    bool off = false;
};

} // namespace

bool FiltersMutatorManager::disabled() {
    return FilterSwitch::instance().off;
}

FiltersMutator* FiltersMutatorManager::find(std::string_view objectId) {
    const auto found = _mutators.find(objectId);
    return found != _mutators.end() ? &found->second : nullptr;
}

void FiltersMutatorManager::fromOEffect(const std::string& objectId, const WhenTypes& when,
                                        const std::string& kind, const EffectParameters& parameters) {
    auto& mutator = _mutators[objectId];
    // The object is looked up before the filter is added, because adding it shows it at once.
    mutator.setGameObject(objectId);
    mutator.addFilter(when, kind, parameters);
}

void FiltersMutatorManager::fromODelEffect(const std::string& objectId, const WhenTypes& when,
                                           const std::string& kind) {
    auto* mutator = find(objectId);
    if (!mutator)
        return;
    mutator->removeFilter(when, kind);
    // Erasing the entry ends the mutator's life, so `mutator` must not be used after this.
    if (mutator->hasNoFilters())
        fromOGone(objectId);
}

void FiltersMutatorManager::fromOGone(const std::string& objectId) {
    // The filters are taken off the object first; erasing the entry alone would leave them
    // showing.
    if (auto* mutator = find(objectId))
        mutator->removeAllFilters();
    _mutators.erase(objectId);
}

void FiltersMutatorManager::reset() {
    for (auto& [objectId, mutator] : _mutators)
        mutator.removeAllFilters();
    _mutators.clear();
}

bool FiltersMutatorManager::hasHover() const {
    return std::ranges::any_of(_mutators, [](const auto& entry) { return entry.second.hasHover(); });
}

void FiltersMutatorManager::enableHoverEffect(engine::GameObject* object) {
    // An object without effects counts the same as no object.
    FiltersMutator* target = object ? find(object->objectId()) : nullptr;
    // While the pointer stays on one object, the filters are not set again each frame.
    if (target == _hovered.get())
        return;
    disableHoverEffect();
    _hovered = target;
    if (target)
        target->showHover();
}

void FiltersMutatorManager::disableHoverEffect() {
    if (_hovered && !disabled())
        std::exchange(_hovered, nullptr)->hideHover();
}

void FiltersMutatorManager::disableAllFilters() {
    FilterSwitch::instance().off = true;
    for (auto& [objectId, mutator] : _mutators)
        mutator.disableAllFilters();
}

void FiltersMutatorManager::enableAllFilters() {
    // The switch must be on again before the loop, since each mutator reads it and would otherwise
    // show nothing.
    FilterSwitch::instance().off = false;
    for (auto& [objectId, mutator] : _mutators)
        mutator.enableAllFilters();
}

} // namespace mirel::legacy
