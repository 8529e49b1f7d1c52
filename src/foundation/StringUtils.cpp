/*
 * Reads colours and trims text line by line.
 */
#include "foundation/StringUtils.h"

#include "base/Numbers.h"
#include "base/Text.h"

#include <cmath>

namespace mirel::StringUtils {

std::uint32_t hexToInt(std::string_view color, std::uint32_t fallback) {
    const double number = parseInt(color.starts_with('#') ? color.substr(1) : color, 16);
    // "#FF8000" gives 0xFF8000; "zz" has no hexadecimal digit and gives the fallback.
    return std::isnan(number) ? fallback : toUint(number);
}

std::string trim(std::string_view text) {
    // Outer blank lines go first; those inside remain, emptied.
    Strings lines = split(trimmed(text), "\n");
    for (std::string& line : lines)
        line = mirel::trim(line);
    return join(lines, "\n");
}

} // namespace mirel::StringUtils
