#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mirel::StringUtils {

/// Reads a colour in hexadecimal digits, with or without a leading "#".
std::uint32_t hexToInt(std::string_view color, std::uint32_t fallback = 0xFFFFFF);

/// Trims the text, and also each line inside it.
std::string trim(std::string_view text);

} // namespace mirel::StringUtils
