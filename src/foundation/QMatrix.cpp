/*
 * Both changes build a whole new matrix before assigning it, so no field is read after being
 * overwritten.
 */
#include "foundation/QMatrix.h"

#include "base/Numbers.h"

namespace mirel {

void QMatrix::invert() {
    constexpr double NO = NOT_A_NUMBER;
    *this = {determinant() == 0 ? Matrix{NO, NO, NO, NO, NO, NO} : inverted()};
}

void QMatrix::scale(double x, double y) {
    *this = {{a * x, b * x, c * y, d * y, tx * x, ty * y}};
}

} // namespace mirel
