/*
 * Holds the names of the effect kinds and triggers, and the interfaces through which effects are
 * stored and shown. The names are plain texts that are matched against the kind a caller passes
 * in, so changing one changes which effects are recognised. Triggers, by contrast, are matched by
 * address.
 */
#pragma once

#include "legacy/EffectInterfaces.h"
#include "platform/display/Filters.h"

#include <array>

namespace mirel::engine {
class GameObjectOld;
}

namespace mirel::legacy {

// Holds pointers, since a copy of a trigger would have another address and match nothing.
// `unknownWhenType` is left out.
inline constexpr std::array WhenTypesArray{&WhenTypes::AlwaysWhenType, &WhenTypes::HoverWhenType};
inline constexpr auto UIWhenTypesArray = WhenTypesArray;

/// The kinds of effect that change how an object is drawn.
struct Styles {
    static constexpr std::string_view Alpha = "alpha";
    static constexpr std::string_view Bevel = "bevel";
    static constexpr std::string_view Blur = "blur";
    static constexpr std::string_view Glow = "glow";
    static constexpr std::string_view DropShadow = "dropshadow";
    static constexpr std::string_view BlendMode = "blendmode";

    // `Alpha` has a name above but is not in this list, nor in `VisualEffectTypesArray`, which
    // copies it.
    static constexpr std::array StylesArray{Bevel, Blur, Glow, DropShadow, BlendMode};
};

/// All kinds of effect.
struct EffectTypes : Styles {
    // These kinds do not change how an object is drawn, so they stay out of
    // `VisualEffectTypesArray`.
    static constexpr std::string_view Animation = "animation";
    static constexpr std::string_view Sound = "sound";
    static constexpr std::string_view Decal = "decal";
    static constexpr std::string_view SendCommand = "sendcommand";

    static constexpr auto VisualEffectTypesArray = StylesArray;
};

/// An object of the software renderer that shows display effects.
class IEffectsObject {
public:
    virtual ~IEffectsObject() = default;

    virtual void setBlendMode(std::string mode) = 0;
    virtual void clearFilters() = 0;
    virtual void clearExtents() = 0;
    /// `expansion` is how far the filters reach beyond the art.
    virtual void setFilters(display::Filters filters, Point expansion = {}) = 0;
    virtual const std::string& getBlendMode() const = 0;
    virtual const std::string& getId() const = 0;
};

/// Keeps effects by object.
class IManageEffects {
public:
    virtual ~IManageEffects() = default;

    virtual void fromODelEffect(const std::string& objectId, const WhenTypes& when,
                                const std::string& kind) = 0;
    virtual void update(unsigned elapsedMs) = 0;
    virtual void showHover(engine::GameObjectOld& object) = 0;
    virtual void hideHover() = 0;
    virtual void clear() = 0;
};

// Takes settings as pairs of name and text; turning the texts into numbers is left to the
// implementation.
class IStoreEffectSettings {
public:
    virtual ~IStoreEffectSettings() = default;

    virtual void setup(const EffectParameters& parameters) = 0;
};

} // namespace mirel::legacy
