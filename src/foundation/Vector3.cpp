/*
 * Takes lengths by square root and scales a vector to length 1 in place.
 */
#include "foundation/Vector3.h"

#include <cmath>

namespace mirel {

double Vector3::length() const {
    return std::sqrt(lengthSq());
}

void Vector3::normalize() {
    if (const double size = length(); size != 0)
        *this = {x / size, y / size, z / size};
}

} // namespace mirel
