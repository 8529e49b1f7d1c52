#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace mirel::display {
class Sprite;
class TextField;
} // namespace mirel::display

/// How the device draws what it shows by itself over the game (the store's sheet, an alert): in its own plain
/// look, not the game's, and marked as the device's.
namespace mirel::platform::native::look {

inline constexpr const char* SYSTEM_FONT = "DejaVu Sans";
inline constexpr std::uint32_t PANEL = 0xF7F7F7;
inline constexpr std::uint32_t GREY = 0x6D6D72;
inline constexpr std::uint32_t INK = 0x1C1C1E;
inline constexpr std::uint32_t BLUE = 0x0A66D8;
inline constexpr double BUTTON_WIDTH = 220;
inline constexpr double BUTTON_HEIGHT = 52;

/// A sprite over the whole stage whose shade keeps the game from taps, and a rounded panel on it.
std::shared_ptr<display::Sprite> shade(const std::string& name);
display::Sprite& panel(display::Sprite& shade, double x, double y, double width, double height);

/// What the device, or the page around the game, says by itself, in the device's language as its own screens
/// speak it: German on a German device, and the English as it stands otherwise or for words it does not know.
std::string words(std::string_view english);

/// Its words as `words` gives them.
display::TextField& text(display::Sprite& parent, std::string_view words, double size, std::uint32_t color,
                         bool bold = false);
/// An advertisement of the device's ad network, marked as one, that the caller places.
std::shared_ptr<display::Sprite> advert(const std::string& name, std::string_view words, double width, double height);

display::Sprite& button(display::Sprite& parent, std::string name, std::string_view label, bool filled, double x,
                        double y);

} // namespace mirel::platform::native::look
