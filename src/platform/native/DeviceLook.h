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

/// How much larger than they are drawn the device's screens show. They are drawn for two pixels to the point, on
/// a phone 375 points across its short side or a tablet 768: a phone of more pixels draws them larger, so that
/// their words read and their buttons take a finger as on any other.
double scale();

/// Where a panel of the device stands: in the middle of the screen, risen from its foot as a sheet, whose
/// lower corners stand that far below the screen's edge, or hung from its head as a banner.
enum class Place { MIDDLE, FOOT, HEAD };
inline constexpr double SHEET_BELOW_EDGE = 16;

/// The buttons that leave a screen shown over the game, as the back key (a desktop's Escape) leaves it: the
/// device's sheet is cancelled, its alert taken, its offer wall or advertisement closed, and the page's panel
/// closed. The first of them that the screen's "panel" holds takes the key, which goes no further.
inline constexpr std::string_view LEAVING_BUTTONS[] = {"cancel_btn", "close_btn", "done_btn", "ok_btn",
                                                       "closeOverlay_btn"};

/// A sprite over the whole stage whose shade keeps the game from taps and whose `LEAVING_BUTTONS` take the back
/// key, and a rounded panel on it, of that size before `scale`.
std::shared_ptr<display::Sprite> shade(const std::string& name);
display::Sprite& panel(display::Sprite& shade, double width, double height, Place place = Place::MIDDLE);

/// What the device, or the page around the game, says by itself, in the device's language as its own screens
/// speak it: German on a German device, and the English as it stands otherwise or for words it does not know.
std::string words(std::string_view english);
/// The same in a language that may not be the device's, such as the one the player chose in the game
/// ("de_DE", "de-DE", "en_US"); empty for the device's.
std::string words(std::string_view english, std::string_view language);

/// Its words as `words` gives them, in the device's language or the one named.
display::TextField& text(display::Sprite& parent, std::string_view words, double size, std::uint32_t color,
                         bool bold = false, std::string_view language = {});
/// A text that takes a smaller size, down to 12, rather than run wider than `width`.
void fitWidth(display::TextField& label, double width);
/// An advertisement of the device's ad network, marked as one, that the caller places.
std::shared_ptr<display::Sprite> advert(const std::string& name, std::string_view words, double width, double height);

display::Sprite& button(display::Sprite& parent, std::string name, std::string_view label, bool filled, double x,
                        double y);

/// A one-button alert in the middle of the screen, with `title_txt` and the button `ok_btn`, whose click the
/// caller handles. The title and the button's label go through `words`; the message is shown as given.
std::shared_ptr<display::Sprite> alert(const std::string& name, const std::string& title,
                                       const std::string& message, const std::string& buttonLabel);

} // namespace mirel::platform::native::look
