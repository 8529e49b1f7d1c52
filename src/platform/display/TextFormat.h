#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mirel::display {

enum class TextAlign : std::uint8_t { LEFT, CENTER, RIGHT };

/// "center" or "right"; any other name is `LEFT`.
TextAlign textAlignNamed(std::string_view name);

/// How text looks. Applying a format changes only what it sets: `field.setTextFormat({.size = 18})`.
/// A format that a field answers has everything set.
struct TextFormat {
    std::optional<std::string> font;
    /// In pixels.
    std::optional<double> size;
    std::optional<std::uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextAlign> align;
    /// Extra pixels between lines, and between letters.
    std::optional<double> leading;
    std::optional<double> letterSpacing;
    /// Where a tap leads; "" for plain text.
    std::optional<std::string> url;

    /// What a new field has.
    static TextFormat standard();

    /// Takes over whatever `changes` sets.
    void merge(const TextFormat& changes);

    bool operator==(const TextFormat&) const = default;
};

} // namespace mirel::display
