#include "platform/native/DeviceLook.h"

#include "platform/Device.h"
#include "platform/display/Display.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace mirel::platform::native::look {

using namespace display;

namespace {

constexpr std::pair<std::string_view, std::string_view> GERMAN[] = {
    {"This device", "Dieses Gerät"},
    {"This page", "Diese Seite"},
    {"Ad", "Werbung"},
    {"Advertisement", "Werbung"},
    {"A word from a sponsor of this device.", "Ein Wort von einem Sponsor dieses Geräts."},
    {"Close ad", "Werbung schließen"},
    {"Close", "Schließen"},
    {"Done", "Fertig"},
    {"Cancel", "Abbrechen"},
    {"Buy", "Kaufen"},
    {"Earn gems with offers", "Edelsteine mit Angeboten verdienen"},
    {"Earn {} gems", "{} Edelsteine verdienen"},
    {"Watch a film about bees", "Sieh dir einen Film über Bienen an"},
    {"Answer a garden survey", "Beantworte eine Gartenumfrage"},
    {"Banner {}: gardening tools for every season", "Banner {}: Gartengeräte für jede Jahreszeit"},
    {"More games", "Weitere Spiele"},
    {"The studio's other games open in the browser from ",
     "Die anderen Spiele des Studios öffnen sich im Browser von "},
    {"Gems for your village", "Edelsteine für dein Dorf"},
    {"Gems ripen a field at once, finish a craft and open the way to new places.",
     "Edelsteine lassen ein Feld sofort reifen, beenden ein Handwerk und öffnen den Weg zu neuen Orten."},
    {"Offered by the page around the game", "Ein Angebot der Seite um das Spiel"},
    {"Invite friends", "Freunde einladen"},
    {"Friends become your neighbours when you invite them on the social network. This page on your computer "
     "has no list of friends, so no invitation is sent.",
     "Freunde werden deine Nachbarn, wenn du sie im sozialen Netzwerk einlädst. Diese Seite auf deinem Computer "
     "hat keine Freundesliste, darum wird keine Einladung verschickt."},
    {"Shown by the page around the game", "Gezeigt von der Seite um das Spiel"},
    {"Cannot connect to the store", "Keine Verbindung zum Store"},
    {"Your purchase could not be completed. Please try again later.",
     "Dein Kauf konnte nicht abgeschlossen werden. Bitte versuche es später erneut."},
};

constexpr double ALERT_WIDTH = 460;
constexpr double ALERT_HEIGHT = 230;

/// A label's box just holds its words.
void fitToWords(TextField& label) {
    label.setSize(label.textWidth() + 2 * TextField::GUTTER + 4, label.textHeight() + 2 * TextField::GUTTER);
}

/// What the device or the page shows lies over every window of the game, so it hears the back key first.
constexpr int OVER_THE_GAME = 1000;
/// The key goes no further, to the game below, when a button of the shown screen takes it.
void leaveByBackKey(Sprite& shade, KeyboardEvent& key) {
    if (key.keyCode != Keyboard::BACK || !shade.stage())
        return;
    for (const std::string_view name : LEAVING_BUTTONS) {
        if (auto* button = shade.find(fmt::format("panel.{}", name))) {
            key.preventDefault();
            key.stopImmediatePropagation();
            button->dispatchEvent(MouseEvent(MouseEvent::CLICK));
            return;
        }
    }
}

/// The shade over the whole stage, at the size that the stage has now.
void coverStage(Sprite& shade) {
    const auto& stage = Stage::instance();
    shade.graphics().clear().beginFill(0x000000, 0.45).drawRect(0, 0, stage.stageWidth(), stage.stageHeight());
}

void placePanel(Sprite& panel, double width, double height, Place place) {
    const auto& stage = Stage::instance();
    const double scaled = scale();
    panel.setScale(scaled);
    const double top = place == Place::FOOT   ? stage.stageHeight() - (height - SHEET_BELOW_EDGE) * scaled
                       : place == Place::HEAD ? 16 * scaled
                                              : (stage.stageHeight() - height * scaled) / 2;
    panel.setPosition((stage.stageWidth() - width * scaled) / 2, top);
}

} // namespace

std::string words(std::string_view english) {
    return words(english, {});
}

std::string words(std::string_view english, std::string_view language) {
    if (!(language.empty() ? std::string_view(Device::instance().language) : language).starts_with("de"))
        return std::string(english);
    const auto* found =
        std::ranges::find(GERMAN, english, &std::pair<std::string_view, std::string_view>::first);
    return std::string(found == std::end(GERMAN) ? english : found->second);
}

std::shared_ptr<Sprite> shade(const std::string& name) {
    auto& stage = Stage::instance();
    auto sprite = create<Sprite>();
    sprite->setName(name);
    coverStage(*sprite);
    // A window that grows or shrinks, or a phone that is turned, leaves no part of the game uncovered.
    stage.addEventListener(DisplayEvent::RESIZE, sprite.get(), [shown = sprite.get()] { coverStage(*shown); });
    stage.addEventListener(KeyboardEvent::KEY_DOWN, sprite.get(),
                           [shown = sprite.get()](KeyboardEvent& key) { leaveByBackKey(*shown, key); },
                           OVER_THE_GAME);
    return sprite;
}

double scale() {
    const auto& stage = Stage::instance();
    const double shortSide = std::min(stage.stageWidth(), stage.stageHeight());
    const double longSide = std::max(stage.stageWidth(), stage.stageHeight());
    const bool tablet = longSide < 1.5 * shortSide;
    return std::max(1.0, shortSide / (tablet ? 1536.0 : 750.0));
}

Sprite& panel(Sprite& shade, double width, double height, Place place) {
    auto& panel = shade.addNew<Sprite>();
    panel.setName("panel");
    placePanel(panel, width, height, place);
    // It keeps its place on the screen as the screen changes, where its buttons stay in reach.
    Stage::instance().addEventListener(DisplayEvent::RESIZE, &panel,
                                       [&panel, width, height, place] { placePanel(panel, width, height, place); });
    panel.graphics().lineStyle(1, 0xC7C7CC).beginFill(PANEL).drawRoundRect(0, 0, width, height, 32);
    text(panel, "This device", 14, GREY).setPosition(24, 16);
    return panel;
}

TextField& text(Sprite& parent, std::string_view words, double size, std::uint32_t color, bool bold,
                std::string_view language) {
    auto& label = parent.addNew<TextField>();
    label.setDefaultTextFormat({.font = SYSTEM_FONT, .size = size, .color = color, .bold = bold});
    label.setText(look::words(words, language));
    fitToWords(label);
    label.setMouseEnabled(false);
    return label;
}

void fitWidth(TextField& label, double width) {
    for (double size = label.defaultTextFormat().size.value_or(20) - 1; label.width() > width && size >= 12; --size) {
        label.setFontSize(size);
        fitToWords(label);
    }
}

std::shared_ptr<Sprite> advert(const std::string& name, std::string_view words, double width, double height) {
    auto ad = create<Sprite>();
    ad->setName(name);
    ad->graphics().lineStyle(1, 0xC7C7CC).beginFill(PANEL).drawRoundRect(0, 0, width, height, 12);
    text(*ad, "Ad", 12, GREY).setPosition(8, 4);
    auto& line = text(*ad, words, 16, INK);
    line.setPosition(40, (height - line.height()) / 2);
    return ad;
}

Sprite& button(Sprite& parent, std::string name, std::string_view label, bool filled, double x, double y) {
    auto& button = parent.addNew<Sprite>();
    button.setName(std::move(name));
    button.setButtonMode(true);
    button.setPosition(x, y);
    auto& graphics = button.graphics();
    if (filled)
        graphics.beginFill(BLUE);
    else
        graphics.lineStyle(2, BLUE).beginFill(PANEL);
    graphics.drawRoundRect(0, 0, BUTTON_WIDTH, BUTTON_HEIGHT, 26);
    auto& words = text(button, label, 20, filled ? 0xFFFFFF : BLUE, true);
    // A longer label, as another language may have, takes a smaller size rather than overrun the button.
    fitWidth(words, BUTTON_WIDTH - 16);
    words.setPosition((BUTTON_WIDTH - words.width()) / 2, (BUTTON_HEIGHT - words.height()) / 2);
    return button;
}

std::shared_ptr<Sprite> alert(const std::string& name, const std::string& title, const std::string& message,
                              const std::string& buttonLabel) {
    auto alert = shade(name);
    auto& box = panel(*alert, ALERT_WIDTH, ALERT_HEIGHT);
    auto& heading = text(box, title, 22, INK, true);
    heading.setName("title_txt");
    heading.setPosition(24, 44);
    auto& body = box.addNew<TextField>();
    body.setDefaultTextFormat({.font = SYSTEM_FONT, .size = 16, .color = GREY});
    body.setWordWrap(true);
    body.setSize(ALERT_WIDTH - 48, 80);
    body.setText(message);
    body.setMouseEnabled(false);
    body.setPosition(24, 80);
    button(box, "ok_btn", buttonLabel, true, (ALERT_WIDTH - BUTTON_WIDTH) / 2, ALERT_HEIGHT - BUTTON_HEIGHT - 20);
    return alert;
}

} // namespace mirel::platform::native::look
