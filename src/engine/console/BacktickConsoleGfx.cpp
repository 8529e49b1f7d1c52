#include "engine/console/BacktickConsoleGfx.h"

#include "engine/Version.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include <fmt/format.h>

namespace mirel::engine {
namespace {

constexpr double BAR_WIDTH = 600;
constexpr double INPUT_WIDTH = 571;
constexpr double LINE_HEIGHT = 15;
constexpr double BAR_PADDING = 6;
constexpr double ROW_GAP = 5;
constexpr double VERSION_HEIGHT = 12;
/// The answer's box stops this far above the stage's bottom.
constexpr double BOTTOM_ROOM = 8;
constexpr std::size_t MAX_ANSWER_CHARACTERS = 20'000;
constexpr std::uint32_t CONSOLE_DARK = 0x2B2018;
constexpr std::uint32_t CONSOLE_LIGHT = 0xFFF3D6;

display::TextField& addConsoleField(display::Sprite& parent, std::string name, double fontSize,
                                    double width) {
    auto& field = parent.addNew<display::TextField>();
    field.setName(std::move(name));
    field.setDefaultTextFormat({.font = "DejaVu Sans Mono", .size = fontSize, .color = CONSOLE_LIGHT});
    field.setX((BAR_WIDTH - width) / 2);
    field.setWidth(width);
    return field;
}

} // namespace

void BacktickConsoleGfx::onCreated() {
    _input = &addConsoleField(*this, "input_txt", 12, INPUT_WIDTH);
    _input->setY(BAR_PADDING - display::TextField::GUTTER);
    _input->setInput(true);
    // Only so that pasted lines stay apart: Enter never reaches the field.
    _input->setMultiline(true);
    _input->setRestrict("^`");

    _version = &addConsoleField(*this, "version_txt", 7, BAR_WIDTH);
    _version->setHeight(VERSION_HEIGHT);
    _version->setMouseEnabled(false);
    _version->setEffects({.outlineColor = 0xFF000000 | CONSOLE_DARK, .outlineWidth = 1, .shadowOffset = {}});
    _version->setText(replaceAll(replaceAll(Version::LONG_VERSION(), "\r", " "), "\n", " "));

    _answer = &addConsoleField(*this, "answer_txt", 8, BAR_WIDTH);
    _answer->setWordWrap(true);
    _answer->setSelectable(true);
    _answer->setBackground(CONSOLE_DARK);
    _answer->setVisible(false);

    // Under an answer longer than its box: how to read the rest.
    _more = &addConsoleField(*this, "more_txt", 8, BAR_WIDTH);
    _more->setHeight(LINE_HEIGHT);
    _more->setMouseEnabled(false);
    _more->setBackground(CONSOLE_DARK);
    _more->setVisible(false);

    refreshBG();
    once(display::DisplayEvent::ADDED_TO_STAGE, this, &BacktickConsoleGfx::fitToStage);
}

void BacktickConsoleGfx::fitToStage() {
    setScale(std::max(1.0, (stage()->stageWidth() - 2 * MARGIN) / BAR_WIDTH));
}

void BacktickConsoleGfx::refreshBG() {
    const double barHeight = 2 * BAR_PADDING + LINE_HEIGHT * std::max(1, _input->numLines());
    graphics().clear().beginFill(CONSOLE_DARK).drawRoundRect(0, 0, BAR_WIDTH, barHeight, 12).endFill();
    _input->setHeight(barHeight - _input->y());
    _version->setY(barHeight + ROW_GAP);
    _answer->setY(_version->y() + VERSION_HEIGHT + ROW_GAP);
}

void BacktickConsoleGfx::showAnswer(const std::string& answer) {
    constexpr double GUTTERS = 2 * display::TextField::GUTTER + 1;
    _answer->setVisible(!answer.empty());
    _answer->setText(firstCharacters(answer, MAX_ANSWER_CHARACTERS));
    _answer->setScrollV(1);
    _more->setVisible(false);
    const double whole = _answer->textHeight() + GUTTERS;
    // The box reaches down to the stage's bottom, and shows whole lines: a line cut in half would hide that
    // there is more below it.
    const double scale = std::max(scaleX(), 0.01);
    const double stageHeight = stage() ? stage()->stageHeight() / scale : whole + _answer->y();
    const double room = stageHeight - _answer->y() - BOTTOM_ROOM;
    if (whole <= room) {
        _answer->setHeight(whole);
        return;
    }
    const int lines = std::max(1, _answer->numLines());
    const auto shownAt = [this, lines](double height) {
        _answer->setHeight(height);
        return lines - _answer->maxScrollV() + 1;
    };
    // A line that shows in part counts as shown: the lowest box that shows as many lines as the room does
    // shows the last of them by a pixel, and a pixel less shows the others whole and nothing of it.
    double height = std::max(LINE_HEIGHT, room - LINE_HEIGHT);
    const int shown = shownAt(height);
    while (height > LINE_HEIGHT && shownAt(height - 1) == shown)
        --height;
    _answer->setHeight(height - 1);
    _more->setY(_answer->y() + height - 1);
    _more->setText(fmt::format("{} of {} lines: the mouse wheel scrolls through the rest", shown - 1, lines));
    _more->setVisible(true);
}

} // namespace mirel::engine
