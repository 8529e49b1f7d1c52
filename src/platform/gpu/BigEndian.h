/*
 * Writes and reads 32-bit numbers with the highest byte first, and blocks of bytes that follow
 * their length as such a number.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The numbers and length-prefixed blocks of the atlas files. Readers take them off the front of `bytes`.
namespace mirel::gpu {

inline void appendUint32(std::string& bytes, std::uint32_t value) {
    for (int shift : {24, 16, 8, 0})
        bytes.push_back(char(value >> shift & 0xFF));
}

inline void appendBlock(std::string& bytes, std::string_view block) {
    appendUint32(bytes, std::uint32_t(block.size()));
    bytes += block;
}

inline std::optional<std::uint32_t> takeUint32(std::string_view& bytes) {
    if (bytes.size() < 4)
        return std::nullopt;
    std::uint32_t value = 0;
    // Without the cast, a byte from 0x80 up could be negative as a `char` and set all the higher
    // bits.
    for (char byte : bytes.substr(0, 4))
        value = value << 8 | static_cast<unsigned char>(byte);
    bytes.remove_prefix(4);
    return value;
}

inline std::optional<std::string_view> takeBlock(std::string_view& bytes) {
    const auto length = takeUint32(bytes);
    // When the block is cut short, its four length bytes are already gone from `bytes`.
    if (!length || *length > bytes.size())
        return std::nullopt;
    const auto block = bytes.substr(0, *length);
    bytes.remove_prefix(*length);
    return block;
}

} // namespace mirel::gpu
