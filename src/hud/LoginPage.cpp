/*
 * Builds a login panel in code: a frame, a title, two text fields and two buttons, centred
 * whenever it joins the stage. Children are named as they are made, and the login handler finds
 * its field by that name. Both buttons end in leave(), which runs the credentials callback and
 * then takes the page off its parent; the new-user button runs its own callback before that.
 */
#include "hud/LoginPage.h"

#include "platform/display/Display.h"
#include "shell/AuthenticationManager.h"

namespace mirel::hud {

using namespace display;

namespace {

constexpr double PANEL_WIDTH = 500;
constexpr double PANEL_HEIGHT = 400;
constexpr double BORDER = 3;
constexpr double BUTTON_HEIGHT = 40;
constexpr double BUTTON_GAP = 20;
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t BLACK = 0x000000;

TextField& addLabel(Sprite& parent, std::string_view text, double fontSize) {
    auto& label = parent.addNew<TextField>();
    label.setDefaultTextFormat({.size = fontSize});
    label.setText(text);
    // The text must be set before it is measured. The extra height is the gutter a text field
    // keeps above and below its text.
    label.setSize(label.textWidth() + 10, label.textHeight() + 2 * TextField::GUTTER);
    label.setMouseEnabled(false);
    return label;
}

TextField& addInput(Sprite& page, std::string name, double width, double y) {
    auto& input = page.addNew<TextField>();
    input.setName(std::move(name));
    input.setDefaultTextFormat({.size = 26});
    input.setVerticalAlign(VerticalAlign::MIDDLE);
    input.setInput(true);
    input.setMaxChars(15);
    input.setBackground(WHITE);
    input.setBorder(BLACK);
    input.setSize(width, 30);
    input.setPosition((PANEL_WIDTH - width) / 2, y);
    return input;
}

Sprite& addButton(Sprite& page, std::string name, std::string_view text, double width) {
    auto& button = page.addNew<Sprite>();
    button.setName(std::move(name));
    button.setButtonMode(true);
    button.setY(PANEL_HEIGHT - 100);
    button.graphics().lineStyle(BORDER, BLACK).beginFill(WHITE).drawRoundRect(0, 0, width, BUTTON_HEIGHT, 15);

    auto& label = addLabel(button, text, 20);
    // The text starts one gutter inside its field, so the field moves left by that much. For a
    // text 45 wide on a 75 wide button, the letters begin at 15.
    label.setPosition((width - label.textWidth()) / 2 - TextField::GUTTER,
                      (BUTTON_HEIGHT - label.height()) / 2);
    return button;
}

} // namespace

void LoginPage::onCreated() {
    setName("loginPage");
    graphics().lineStyle(BORDER, WHITE).beginFill(0x666666, 0.5).drawRect(0, 0, PANEL_WIDTH, PANEL_HEIGHT);

    auto& title = addLabel(*this, "Enter your Login Name", 30);
    title.setTextColor(WHITE);
    title.setPosition((PANEL_WIDTH - title.width()) / 2, 100);
    addInputs();
    addButtons();
    addEventListener(DisplayEvent::ADDED_TO_STAGE, this, &LoginPage::center);
}

void LoginPage::addInputs() {
    const auto& login = shell::AuthenticationManager::instance();
    addInput(*this, "name_txt", 200, PANEL_HEIGHT - 220).setText(login.userId());

    // The field is never read, so it need not hold the secret to look as if it did.
    auto& secret = addInput(*this, "secret_txt", 400, PANEL_HEIGHT - 170);
    secret.setDisplayAsPassword(true);
    secret.setText(std::string(login.secret().size(), '*'));
}

void LoginPage::addButtons() {
    auto& login = addButton(*this, "login_btn", "LOGIN", 75);
    auto& newUser = addButton(*this, "newUser_btn", "NEW USER", 150);
    // With widths 80 and 150, left is 135: login spans 115 to 195 and new user 235 to 385, which
    // leaves 115 free on either side.
    const double left = (PANEL_WIDTH - login.width() - newUser.width()) / 2;
    login.setX(left - BUTTON_GAP);
    newUser.setX(left + login.width() + BUTTON_GAP);
    login.addEventListener(MouseEvent::CLICK, this, &LoginPage::onLogin);
    newUser.addEventListener(MouseEvent::CLICK, this, &LoginPage::onNewUser);
}

// Needs the stage, so it runs from ADDED_TO_STAGE. A 1000 by 600 stage puts the panel at 250, 100.
void LoginPage::center() {
    setPosition((stage()->stageWidth() - PANEL_WIDTH) / 2, (stage()->stageHeight() - PANEL_HEIGHT) / 2);
}

void LoginPage::onLogin() {
    // An empty name leaves the page up and loads nothing.
    if (require<TextField>("name_txt").length() > 0)
        leave();
}

void LoginPage::onNewUser() {
    _onNewUser();
    leave();
}

void LoginPage::leave() {
    _loadCredentials();
    removeFromParent();
}

} // namespace mirel::hud
