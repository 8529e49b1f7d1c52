/*
 * Gives a full set of default text values and lays partial changes over a format, so a format
 * merged onto the standard one keeps every field set.
 */
#include "platform/display/TextFormat.h"

namespace mirel::display {

TextAlign textAlignNamed(std::string_view name) {
    return name == "center" ? TextAlign::CENTER : name == "right" ? TextAlign::RIGHT : TextAlign::LEFT;
}

TextFormat TextFormat::standard() {
    // In the order the fields are declared; text layout dereferences most of them unchecked.
    return {"Quicksand", 12, 0x000000, false, false, false, TextAlign::LEFT, 0, 0, ""};
}

void TextFormat::merge(const TextFormat& changes) {
    const auto take = [](auto& own, const auto& change) {
        // Tests presence, not value: a bold of false or a size of 0 still overwrites, and an unset
        // field never clears one.
        if (change)
            own = change;
    };
    take(font, changes.font);
    take(size, changes.size);
    take(color, changes.color);
    take(bold, changes.bold);
    take(italic, changes.italic);
    take(underline, changes.underline);
    take(align, changes.align);
    take(leading, changes.leading);
    take(letterSpacing, changes.letterSpacing);
    take(url, changes.url);
}

} // namespace mirel::display
