#pragma once

#include "loading/LoadPriority.h"

#include <algorithm>
#include <array>

/// The codes by which a sprite tag may name how soon its art loads.
namespace mirel::engine::SpritePriority {

/// In the order of their codes, which start at 1.
inline constexpr std::array BY_CODE{loading::LoadPriority::PRELOAD_600, loading::LoadPriority::IMMEDIATE_1000,
                                    loading::LoadPriority::LAZY_400, loading::LoadPriority::ON_DEMAND_500};

/// What an unknown code, or a priority without a code, counts as.
inline constexpr int LAZY_CODE = 3;

constexpr loading::LoadPriority fromCode(int code) {
    return BY_CODE[(code >= 1 && code <= std::ssize(BY_CODE) ? code : LAZY_CODE) - 1];
}

constexpr int toCode(loading::LoadPriority priority) {
    const auto found = std::ranges::find(BY_CODE, priority);
    return found != BY_CODE.end() ? static_cast<int>(found - BY_CODE.begin()) + 1 : LAZY_CODE;
}

} // namespace mirel::engine::SpritePriority
