/*
 * Draws numbers from one shared engine, seeded by the system at first use, unless a replacement
 * callback is set.
 */
#include "platform/Random.h"

#include "base/Instances.h"
#include "base/Numbers.h"

#include <random>

namespace mirel::platform {
namespace {

struct Generator : Singleton<Generator> {
    std::mt19937_64 engine{std::random_device()()};
    Callback<double()> replacement;
};

} // namespace

double Random::next() {
    Generator& generator = Generator::instance();
    // The shift keeps 53 bits, as many as a double holds exactly, so the largest result is 1 -
    // 2^-53 and never rounds to 1.
    return generator.replacement ? generator.replacement()
                                 : static_cast<double>(generator.engine() >> 11) * 0x1p-53;
}

int Random::below(double count) {
    return count > 0 ? toInt(next() * count) : 0;
}

void Random::seed(std::uint64_t seed) {
    Generator::instance().engine.seed(seed);
}

void Random::replace(Callback<double()> source) {
    Generator::instance().replacement = std::move(source);
}

} // namespace mirel::platform
