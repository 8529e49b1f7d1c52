#pragma once

#include "base/Geometry.h"
#include "base/Text.h"
#include <memory>

namespace mirel::gpu {
class Filter;
}

namespace mirel::legacy {

/// When an effect shows.
/// The three values below are the only ones, and are told apart by their addresses.
struct WhenTypes {
    static const WhenTypes AlwaysWhenType, HoverWhenType, unknownWhenType;

    static const WhenTypes& fromString(std::string_view text) {
        return text == AlwaysWhenType.value  ? AlwaysWhenType
               : text == HoverWhenType.value ? HoverWhenType
                                             : unknownWhenType;
    }

    std::string_view value;
};

inline constexpr WhenTypes WhenTypes::AlwaysWhenType{"always"};
inline constexpr WhenTypes WhenTypes::HoverWhenType{"hover"};
inline constexpr WhenTypes WhenTypes::unknownWhenType{"unknown"};

using EffectParameters = StringMap<std::string>;

/// The settings of a GPU filter.
class ICreateGPUFilters {
public:
    virtual ~ICreateGPUFilters() = default;
    virtual std::shared_ptr<gpu::Filter> getFilter() const = 0;
    virtual std::shared_ptr<ICreateGPUFilters> clone() const = 0;
    /// How far the filter reaches beyond its object.
    virtual Point getInflationPoint() const = 0;
};

using FilterSettings = std::vector<std::shared_ptr<ICreateGPUFilters>>;

/// A world object that shows GPU filters.
class IGPUEffectsObject {
public:
    virtual ~IGPUEffectsObject() = default;
    virtual void setFilters(FilterSettings filters) = 0;
    virtual void clearFilters() = 0;
};

} // namespace mirel::legacy
