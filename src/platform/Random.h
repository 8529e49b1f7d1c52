#pragma once

#include "base/Callback.h"

#include <cstdint>

namespace mirel::platform {

/// The game's source of chance. Not for secrets.
class Random {
public:
    /// From 0 up to, but not including, 1.
    static double next();

    /// A whole number from 0 up to, but not including, `count`; 0 when there is none.
    static int below(double count);

    static void seed(std::uint64_t seed);

    /// Lets a test decide what `next` answers, for as long as the callback lives.
    static void replace(Callback<double()> source);
};

} // namespace mirel::platform
