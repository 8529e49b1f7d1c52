#pragma once

#include "base/Tracked.h"
#include "legacy/EffectTypes.h"

namespace mirel::legacy {

/// The filter effects of one world object: those that always show, and those that show under the pointer.
class FiltersMutator : public Tracked {
public:
    /// The kinds that it keeps. The object shows only the first of them that is set.
    static constexpr std::array SettingsNames{Styles::Blur, Styles::Glow, Styles::DropShadow};

    void setGameObject(const std::string& objectId);

    /// Replaces the effect of that trigger and kind. Other kinds are ignored.
    void addFilter(const WhenTypes& when, std::string_view kind, const EffectParameters& parameters);
    void removeFilter(const WhenTypes& when, std::string_view kind);
    /// Also forgets the object.
    void removeAllFilters();

    bool hasNoFilters() const { return _always.empty() && _hover.empty(); }
    bool hasHover() const { return !_hover.empty(); }

    void showHover();
    void hideHover() { show(view(false)); }
    void enableAllFilters();
    void disableAllFilters() { show({}); }

private:
    using Table = StringMap<std::shared_ptr<ICreateGPUFilters>>;

    Table* tableOf(const WhenTypes& when);
    FilterSettings view(bool hovered) const;
    void show(FilterSettings filters);

    Weak<IGPUEffectsObject> _object;
    Table _always;
    Table _hover;
};

} // namespace mirel::legacy
