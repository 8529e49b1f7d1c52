/*
 * Puts one panel at a time over the stage, and that panel's presence in `_overlay` is what makes
 * pop() and invite() refuse another. Both work out a size that fits the window and hand the
 * wording to openPanel(), which builds the panel and adds it to the stage; pop() then paints a gem
 * on what it gets back. The Close button leads to close(), which empties `_overlay` and calls the
 * game function whose name pop() left in `_onClose`. The addresses in `_shown` outlive the panels,
 * so a closed overlay does not come back for the same address.
 */
#include "shell/PageOverlay.h"

#include "foundation/Log.h"
#include "platform/HostPage.h"
#include "platform/display/Display.h"
#include "platform/native/DeviceLook.h"

#include <fmt/format.h>

#include <algorithm>

namespace mirel::shell {

using namespace display;
namespace look = platform::native::look;

namespace {

constexpr double DEFAULT_WIDTH = 640;
constexpr double DEFAULT_HEIGHT = 320;
// Kept free on each side of the panel, so twice this comes off the stage's width and height.
constexpr double MARGIN = 24;
constexpr double BAND_HEIGHT = 58;
constexpr double BUTTON_WIDTH = 200;
constexpr double BUTTON_HEIGHT = 50;

// The village's own colours: parchment on a wooden frame, a band of warm wood, a green gem.
constexpr std::uint32_t PARCHMENT = 0xF8EBCF;
constexpr std::uint32_t FRAME = 0x7A4E26;
constexpr std::uint32_t BAND = 0xB9773E;
constexpr std::uint32_t BAND_LIGHT = 0xCF9257;
constexpr std::uint32_t CREAM = 0xFFF7E6;
constexpr std::uint32_t BROWN_INK = 0x4A3020;
constexpr std::uint32_t FADED_INK = 0x8C6E55;
constexpr std::uint32_t GEM_DARK = 0x1E8A6E;
constexpr std::uint32_t GEM = 0x35B98F;
constexpr std::uint32_t GEM_LIGHT = 0x9BE8CB;

/// A size in pixels as the page takes it: a text, or the default for one that is not a positive number.
double pixels(const Value& size, double fallback) {
    // NOT_A_NUMBER fails the comparison below as zero and negative sizes do, so one test sends
    // them all to the fallback.
    const double value = size.toNumber(NOT_A_NUMBER);
    return value > 0 ? value : fallback;
}

/// The address without its query: where the overlay comes from, as the page's foot names it.
std::string shownAddress(const std::string& url) {
    return before(url, "?");
}

/// The language that the game asked the offer in, as the page reads it from the address; the device's when
/// the address names none.
std::string askedLanguage(const std::string& url) {
    // The first "locale" wins: "page?item=3&locale=de_DE" gives "de_DE". An empty answer leaves
    // the choice of language to the text helpers.
    for (const auto& pair : split(after(url, "?"), "&"))
        if (before(pair, "=") == "locale")
            return percentDecode(after(pair, "="));
    return {};
}

/// A cut gem, lit from the upper left, in a box of `size` whose upper left corner is at x, y.
void drawGem(Graphics& graphics, double x, double y, double size) {
    const double w = size;
    const double h = size * 0.82;
    // The corners of the upper facet, clockwise from the upper left. The loop below starts at the
    // second and ends on the first, which closes the outline. For a size of 80 the gem is 65.6
    // high and this facet takes the top 21 of it.
    const Point top[] = {{x + w * 0.22, y}, {x + w * 0.78, y}, {x + w, y + h * 0.32}, {x, y + h * 0.32}};
    graphics.lineStyle(2, GEM_DARK).beginFill(GEM_LIGHT).moveTo(top[0].x, top[0].y);
    for (const Point corner : {top[1], top[2], top[3], top[0]})
        graphics.lineTo(corner.x, corner.y);
    graphics.endFill();
    graphics.beginFill(GEM).moveTo(x, y + h * 0.32).lineTo(x + w, y + h * 0.32).lineTo(x + w / 2, y + h);
    graphics.lineTo(x, y + h * 0.32).endFill();
    // A translucent dark layer over the right half of the lower facet makes the shaded side. The
    // outline is switched off first, or a line would run down the middle of the gem.
    graphics.lineStyle(0, 0, 0).beginFill(GEM_DARK, 0.55);
    graphics.moveTo(x + w / 2, y + h * 0.32).lineTo(x + w, y + h * 0.32).lineTo(x + w / 2, y + h);
    graphics.lineTo(x + w / 2, y + h * 0.32).endFill();
}

} // namespace

// The height comes before the width in the arguments: index 1 is the height, index 2 the width.
// Arguments left out at the end take their defaults.
bool PageOverlay::pop(const Value::List& arguments) {
    const std::string url = arguments.empty() ? std::string() : arguments[0].toText();
    if (url.empty() || _overlay || _shown.contains(url))
        return false;
    // The whole address is remembered, query included, so the same page with another query counts
    // as a new overlay.
    _shown.insert(url);
    const Value options = arguments.size() > 3 ? arguments[3] : Value::map();
    _onClose = options["onClose"].toText();
    const std::string language = askedLanguage(url);

    auto& stage = Stage::instance();
    // On a stage 500 wide the default of 640 is cut to 452, which keeps the margin on both sides.
    const double width = std::min(pixels(arguments.size() > 2 ? arguments[2] : Value(), DEFAULT_WIDTH),
                                  stage.stageWidth() - 2 * MARGIN);
    const double height = std::min(pixels(arguments.size() > 1 ? arguments[1] : Value(), DEFAULT_HEIGHT),
                                   stage.stageHeight() - 2 * MARGIN);
    // A quarter of the height, up to 84: a panel 320 high gets a gem of 80. The indent is then 104
    // and the text starts at 136, which leaves 24 between it and the gem's right edge at 112.
    const double gemSize = std::min(84.0, height / 4);
    auto& panel = openPanel({.title = "Gems for your village",
                             .text = "Gems ripen a field at once, finish a craft and open the way to new places.",
                             .foot = "Offered by the page around the game",
                             .address = shownAddress(url),
                             .width = width,
                             .height = height,
                             .indent = gemSize + 24},
                            language);
    // Drawn once the panel is built, since it goes on the same graphics as the parchment and must
    // lie over it.
    drawGem(panel.graphics(), 32, BAND_HEIGHT + 30, gemSize);
    Log::info("The host page shows an overlay of " + shownAddress(url));
    return true;
}

// Unlike pop(), this keeps no record of having shown, so the panel can come up again after each
// close.
bool PageOverlay::invite(std::string_view language) {
    if (_overlay)
        return false;
    // close() calls whatever name is held here, and this panel has no function to call.
    _onClose.clear();
    auto& stage = Stage::instance();
    openPanel({.title = "Invite friends",
               .text = "Friends become your neighbours when you invite them on the social network. This page "
                       "on your computer has no list of friends, so no invitation is sent.",
               .foot = "Shown by the page around the game",
               .width = std::min(DEFAULT_WIDTH, stage.stageWidth() - 2 * MARGIN),
               .height = std::min(DEFAULT_HEIGHT, stage.stageHeight() - 2 * MARGIN)},
              language);
    Log::info("The host page has no friends to invite");
    return true;
}

// The caller must have checked that `_overlay` is empty: it is overwritten here, and a panel still
// showing would stay on the stage with nothing to close it. The sprite answered belongs to the
// overlay and must not be used once that is gone.
Sprite& PageOverlay::openPanel(const Panel& shown, std::string_view language) {
    auto& stage = Stage::instance();
    const double width = shown.width;
    const double height = shown.height;
    _overlay = look::shade(NAME);
    auto& panel = _overlay->addNew<Sprite>();
    panel.setName("panel");
    // The size is copied because this runs again on every resize, long after `shown` is gone. Only
    // the position follows the window, not the size: 640 by 320 on a stage of 1024 by 768 sits at
    // 192, 224.
    const auto toMiddle = [&panel, width, height] {
        const auto& stage = Stage::instance();
        panel.setPosition((stage.stageWidth() - width) / 2, (stage.stageHeight() - height) / 2);
    };
    toMiddle();
    // The page keeps it in the middle of the window, however the window grows or shrinks.
    stage.addEventListener(DisplayEvent::RESIZE, &panel, toMiddle);
    auto& graphics = panel.graphics();
    // The shadow comes first, shifted by 4 and 6, so that the parchment drawn next covers all but
    // its edge.
    graphics.beginFill(0x000000, 0.18).drawRoundRect(4, 6, width, height, 28);
    graphics.lineStyle(4, FRAME).beginFill(PARCHMENT).drawRoundRect(0, 0, width, height, 28);
    graphics.lineStyle(0, 0, 0).beginFill(BAND).drawRoundRect(6, 6, width - 12, BAND_HEIGHT, 20);
    graphics.beginFill(BAND_LIGHT).drawRoundRect(12, 10, width - 24, BAND_HEIGHT / 2 - 6, 14);

    auto& title = look::text(panel, shown.title, 26, CREAM, true, language);
    title.setName("title_txt");
    // Fitted before it is placed, as the centring below reads the resulting width.
    look::fitWidth(title, width - 48);
    title.setPosition((width - title.width()) / 2, 6 + (BAND_HEIGHT - title.height()) / 2);

    auto& text = panel.addNew<TextField>();
    text.setName("desc_txt");
    text.setDefaultTextFormat({.font = look::SYSTEM_FONT, .size = 19, .color = BROWN_INK});
    text.setWordWrap(true);
    // The height follows from the layout: the text starts at 84 and ends 114 above the panel's
    // bottom, 24 above the button. A panel of 320 leaves 122 for it. A change to the band, the
    // button or their gaps must be carried over here.
    text.setSize(width - shown.indent - 64, height - BAND_HEIGHT - BUTTON_HEIGHT - 90);
    text.setText(look::words(shown.text, language));
    text.setMouseEnabled(false);
    text.setPosition(shown.indent + 32, BAND_HEIGHT + 26);

    auto& button = panel.addNew<Sprite>();
    button.setName("closeOverlay_btn");
    button.setButtonMode(true);
    // The 40 left under the button hold the foot line.
    button.setPosition((width - BUTTON_WIDTH) / 2, height - BUTTON_HEIGHT - 40);
    button.graphics().lineStyle(3, FRAME).beginFill(BAND).drawRoundRect(0, 0, BUTTON_WIDTH, BUTTON_HEIGHT,
                                                                        24);
    button.graphics().lineStyle(0, 0, 0).beginFill(BAND_LIGHT).drawRoundRect(6, 4, BUTTON_WIDTH - 12, 18, 12);
    auto& label = look::text(button, "Close", 20, CREAM, true, language);
    label.setName("label_txt");
    look::fitWidth(label, BUTTON_WIDTH - 16);
    label.setPosition((BUTTON_WIDTH - label.width()) / 2, (BUTTON_HEIGHT - label.height()) / 2);
    button.addEventListener(MouseEvent::CLICK, this, [this] { close(); });

    // Marked as the page's, small, at the foot: its name, and the address after it in whatever language.
    auto& owner = look::text(panel, shown.foot, 12, FADED_INK, false, language);
    owner.setPosition(20, height - owner.height() - 10);
    if (!shown.address.empty())
        look::text(panel, shown.address, 12, FADED_INK).setPosition(owner.x() + owner.width() + 6, owner.y());
    // Added last, when the panel is complete, and so above what the stage already shows.
    stage.addChild(_overlay);
    return panel;
}

// Answers false when no panel shows, so a second call neither fails nor calls the game again.
bool PageOverlay::close() {
    if (!_overlay)
        return false;
    _overlay->removeFromParent();
    // The click that closes comes from a button inside this very overlay, so the overlay has to
    // live until the frame ends. The slot is emptied at once, which lets the callback below open a
    // new panel.
    releaseAtFrameEnd(std::exchange(_overlay, nullptr));
    // The name is taken out before the call: if the game opens another overlay from its callback,
    // that one's own name stays in place.
    if (const std::string callback = std::exchange(_onClose, {}); !callback.empty())
        platform::HostPage::instance().invokeCallback(callback, {});
    return true;
}

} // namespace mirel::shell
