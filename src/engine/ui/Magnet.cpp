/*
 * Aligns a child rectangle to a parent by matching a point of each, both stored as fractions from
 * 0 (left or top) to 1 (right or bottom).
 */
#include "engine/ui/Magnet.h"

#include "base/Numbers.h"
#include "base/Text.h"

namespace mirel::engine {
namespace {

// Any letter but B, R and C counts as 0, which covers "T", "L" and a missing letter.
double fractionOf(std::string_view letter) {
    if (equalsIgnoreCase(letter, "B") || equalsIgnoreCase(letter, "R"))
        return 1;
    return equalsIgnoreCase(letter, "C") ? 0.5 : 0;
}

} // namespace

void MagnetDefinition::fromString(std::string_view code) {
    if (code.empty())
        return;
    parentOffestY = fractionOf(slice(code, 0, 1));
    parentOffestX = fractionOf(slice(code, 1, 1));
    childOffestY = fractionOf(slice(code, 2, 1));
    childOffestX = fractionOf(slice(code, 3, 1));
}

// An unknown word leaves the fractions unchanged.
void MagnetDefinition::setHorizontal(std::string_view word) {
    if (word == "left" || word == "right" || word == "center")
        parentOffestX = childOffestX = fractionOf(word.substr(0, 1));
}

void MagnetDefinition::setVertical(std::string_view word) {
    if (word == "top" || word == "bottom" || word == "center")
        parentOffestY = childOffestY = fractionOf(word.substr(0, 1));
}

// With "TCBC", a parent at (100, 80) that is 200 wide and a 50 by 30 child give x = 100 + 100 - 25
// = 175 and y = 80 + 0 - 30 = 50.
Point Magnet::getMagnetPosition(const MagnetDefinition& magnet, const Rectangle& parent,
                                const Rectangle& child) {
    const double x = parent.x + parent.width * magnet.parentOffestX - child.width * magnet.childOffestX;
    const double y = parent.y + parent.height * magnet.parentOffestY - child.height * magnet.childOffestY;
    return Point(toInt(x + magnet.offSet.x), toInt(y + magnet.offSet.y));
}

} // namespace mirel::engine
