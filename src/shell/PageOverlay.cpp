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
constexpr double MARGIN = 24;
constexpr double BAR_HEIGHT = 34;
constexpr std::uint32_t PAGE_WHITE = 0xFFFFFF;
constexpr std::uint32_t BAR_GREY = 0xE9E9ED;
constexpr std::uint32_t FRAME_GREY = 0xB9B9C0;

/// A size in pixels as the page takes it: a text, or the default for one that is not a positive number.
double pixels(const Value& size, double fallback) {
    const double value = size.toNumber(NOT_A_NUMBER);
    return value > 0 ? value : fallback;
}

/// The address without its query: where the overlay comes from, as the page's bar shows it.
std::string shownAddress(const std::string& url) {
    return before(url, "?");
}

/// What the game asked the payments service for, as the page read it from the query.
constexpr std::pair<const char*, const char*> ASKED[] = {
    {"app", "Game"}, {"currency", "Currency"}, {"zone", "Zone"}, {"userId", "Player"}};

} // namespace

bool PageOverlay::pop(const Value::List& arguments) {
    const std::string url = arguments.empty() ? std::string() : arguments[0].toText();
    if (url.empty() || _overlay || _shown.contains(url))
        return false;
    _shown.insert(url);
    const Value options = arguments.size() > 3 ? arguments[3] : Value::map();
    _onClose = options["onClose"].toText();

    auto& stage = Stage::instance();
    const double width = std::min(pixels(arguments.size() > 2 ? arguments[2] : Value(), DEFAULT_WIDTH),
                                  stage.stageWidth() - 2 * MARGIN);
    const double height = std::min(pixels(arguments.size() > 1 ? arguments[1] : Value(), DEFAULT_HEIGHT),
                                   stage.stageHeight() - 2 * MARGIN);
    _overlay = look::shade(NAME);
    auto& panel = _overlay->addNew<Sprite>();
    panel.setName("panel");
    panel.setPosition((stage.stageWidth() - width) / 2, (stage.stageHeight() - height) / 2);
    auto& graphics = panel.graphics();
    graphics.lineStyle(1, FRAME_GREY).beginFill(PAGE_WHITE).drawRoundRect(0, 0, width, height, 10);
    graphics.lineStyle(0, 0, 0).beginFill(BAR_GREY).drawRoundRect(1, 1, width - 2, BAR_HEIGHT, 8);

    auto& owner = look::text(panel, "This page", 13, look::GREY, true);
    owner.setPosition(14, 8);
    // The address follows the page's name in whatever language that is written.
    look::text(panel, shownAddress(url), 13, look::GREY).setPosition(owner.x() + owner.width() + 6, 8);
    look::text(panel, "Gems for your village", 24, look::INK, true).setPosition(28, BAR_HEIGHT + 24);
    look::text(panel, "An offer of the payments service, which the page shows over the game.", 16, look::GREY)
        .setPosition(28, BAR_HEIGHT + 66);
    StringMap<std::string> query;
    for (const auto& pair : split(after(url, "?"), "&"))
        query[before(pair, "=")] = percentDecode(after(pair, "="));
    double y = BAR_HEIGHT + 106;
    for (const auto& [key, label] : ASKED) {
        look::text(panel, label, 15, look::GREY).setPosition(28, y);
        look::text(panel, query[key], 15, look::INK).setPosition(150, y);
        y += 26;
    }
    look::button(panel, "closeOverlay_btn", "Close", false, (width - look::BUTTON_WIDTH) / 2,
                 height - look::BUTTON_HEIGHT - 20)
        .addEventListener(MouseEvent::CLICK, this, [this] { close(); });
    stage.addChild(_overlay);
    Log::info("The host page shows an overlay of " + shownAddress(url));
    return true;
}

bool PageOverlay::close() {
    if (!_overlay)
        return false;
    _overlay->removeFromParent();
    releaseAtFrameEnd(std::exchange(_overlay, nullptr));
    if (const std::string callback = std::exchange(_onClose, {}); !callback.empty())
        platform::HostPage::instance().invokeCallback(callback, {});
    return true;
}

} // namespace mirel::shell
