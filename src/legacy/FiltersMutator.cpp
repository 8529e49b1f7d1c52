/*
 * Keeps two tables of filter settings for one object, by kind, and hands the object a list made
 * from them. Adding or removing an effect changes a table and then shows the result again. Nothing
 * is shown while the manager's switch is off, but the tables still change, so the effects can come
 * back later.
 */
#include "legacy/FiltersMutator.h"

#include "engine/Command.h"
#include "engine/place/GameObject.h"
#include "engine/place/SPlace.h"
#include "legacy/FiltersMutatorManager.h"
#include "legacy/GPUFilterSettings.h"

namespace mirel::legacy {
namespace {

// Answers null for a kind that has no GPU filter here, such as bevel, and `addFilter` then leaves
// everything as it was.
std::shared_ptr<GPUFilterSettings> newSettings(std::string_view kind) {
    if (kind == Styles::Blur)
        return std::make_shared<BlurSettings>();
    if (kind == Styles::Glow)
        return std::make_shared<GlowSettings>();
    if (kind == Styles::DropShadow)
        return std::make_shared<DropShadowSettings>();
    return nullptr;
}

} // namespace

void FiltersMutator::setGameObject(const std::string& objectId) {
    _object = engine::Command::instance().sPlace().getGOBByID(objectId);
}

// Compares addresses, not texts. An unknown trigger has no table, so effects for it are dropped.
FiltersMutator::Table* FiltersMutator::tableOf(const WhenTypes& when) {
    if (&when == &WhenTypes::AlwaysWhenType)
        return &_always;
    return &when == &WhenTypes::HoverWhenType ? &_hover : nullptr;
}

void FiltersMutator::addFilter(const WhenTypes& when, std::string_view kind,
                               const EffectParameters& parameters) {
    const auto settings = newSettings(kind);
    if (!settings)
        return;
    if (Table* table = tableOf(when)) {
        settings->setup(parameters);
        (*table)[std::string(kind)] = settings;
    }
    enableAllFilters();
}

void FiltersMutator::removeFilter(const WhenTypes& when, std::string_view kind) {
    if (Table* table = tableOf(when))
        table->erase(std::string(kind));
    // With no lasting effect left, `enableAllFilters` would do nothing and the removed filter
    // would stay on the object.
    if (_always.empty())
        disableAllFilters();
    else
        enableAllFilters();
}

void FiltersMutator::removeAllFilters() {
    _always.clear();
    _hover.clear();
    // The object must be told before it is forgotten, since `show` does nothing without one.
    disableAllFilters();
    _object = nullptr;
}

void FiltersMutator::showHover() {
    if (!FiltersMutatorManager::disabled())
        show(view(true));
}

void FiltersMutator::enableAllFilters() {
    if (!_always.empty() && !FiltersMutatorManager::disabled())
        show(view(false));
}

FilterSettings FiltersMutator::view(bool hovered) const {
    FilterSettings filters;
    // The order of `SettingsNames` decides the order of the list. A hover effect takes the place
    // of the lasting one of its kind: lasting blur and glow with a hover glow give the lasting
    // blur, then the hover glow.
    for (const auto kind : SettingsNames) {
        const Table& table = hovered && _hover.contains(kind) ? _hover : _always;
        if (const auto found = table.find(kind); found != table.end())
            filters.push_back(found->second);
    }
    return filters;
}

void FiltersMutator::show(FilterSettings filters) {
    if (_object)
        _object->setFilters(std::move(filters));
}

} // namespace mirel::legacy
