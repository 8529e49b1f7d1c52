#pragma once

#include "legacy/FiltersMutator.h"

namespace mirel::engine {
class GameObject;
}

namespace mirel::legacy {

/// The filter effects of the current place's objects, by object id.
class FiltersMutatorManager {
public:
    /// While set, effects are kept but not shown. It outlasts `reset`.
    static bool disabled();

    void fromOEffect(const std::string& objectId, const WhenTypes& when, const std::string& kind,
                     const EffectParameters& parameters);
    void fromODelEffect(const std::string& objectId, const WhenTypes& when, const std::string& kind);
    void fromOGone(const std::string& objectId);
    void reset();

    /// Whether any object has an effect for the pointer.
    bool hasHover() const;
    /// Takes the object under the pointer, or null, each frame.
    void enableHoverEffect(engine::GameObject* object);
    void disableHoverEffect();

    void disableAllFilters();
    void enableAllFilters();

private:
    FiltersMutator* find(std::string_view objectId);

    StringMap<FiltersMutator> _mutators;
    Weak<FiltersMutator> _hovered;
};

} // namespace mirel::legacy
