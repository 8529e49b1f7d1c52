/*
 * Keeps the sale button in step with the model and runs its countdown. Changes of the sale, the
 * world or the localization all lead to update, which either hides the button or shows it and
 * ticks at once. A tick with time left writes the text and restarts the one-second timer that
 * calls the next; hiding stops that chain until a model change starts it again.
 */
#include "game/module/sales/SaleButton.h"

#include "foundation/Utilities.h"
#include "hud/Shortcuts.h"
#include "model/Model.h"
#include "model/content/LocalizationModel.h"
#include "model/player/PlayerSaleModel.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "shell/PurchaseCommands.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;

// Splits the seconds into units from the smallest up, each step keeping the remainder. For 93600
// the minutes are 1560, the hours 26, then 1 day and 2 hours, so the text shows "01" and "02" with
// their units. 3725 gives 1 hour and 2 minutes, and the 5 seconds are left out.
std::string saleCountdownText(std::int32_t seconds) {
    std::int32_t minutes = seconds / 60;
    seconds -= 60 * minutes;
    std::int32_t hours = minutes / 60;
    minutes -= 60 * hours;
    const std::int32_t days = hours / 24;
    hours -= 24 * days;

    // A unit's flag depends on the larger ones: days pair with hours, even zero hours, hours with
    // minutes, minutes with seconds. Under a minute the seconds stand alone.
    const struct {
        bool shown;
        std::int32_t amount;
        std::string_view key;
    } units[] = {
        {days > 0, days, "Sale_Time_Days"},
        {days > 0 || hours > 0, hours, "Sale_Time_Hours"},
        {days == 0 && (hours > 0 || minutes > 0), minutes, "Sale_Time_Minutes"},
        {days == 0 && hours == 0, seconds, "Sale_Time_Seconds"},
    };
    std::string text;
    for (const auto& unit : units)
        if (unit.shown)
            text += fmt::format("{:02}{} ", unit.amount, hud::stringOf(unit.key).toString());
    return text + hud::stringOf("Sale_Left").toString();
}

SaleButton::SaleButton(MovieClip& art) : _art(&art), _countdown(this, &SaleButton::tick, 1000ms) {}

void SaleButton::onCreated() {
    auto& model = model::Model::instance();
    model.saleModel().addEventListener(Event::CHANGE, this, &SaleButton::update);
    model.worldModel().addEventListener(Event::CHANGE, this, &SaleButton::update);
    model.localization().addEventListener(Event::CHANGE, this, &SaleButton::update);
    if (_art)
        _art->addEventListener(MouseEvent::CLICK, this, &SaleButton::onClick);
    update();
}

void SaleButton::update() {
    auto& model = model::Model::instance();
    if (model.worldModel().isVisiting() || !model.saleModel().hasTimeLeft())
        return hide();
    show();
    // This must follow show, because tick hides the button again if no time is left.
    tick();
}

/// The caption is filled again each time, since the player may have picked another language meanwhile.
void SaleButton::show() {
    if (_art)
        Utilities::setDynamicText(*_art);
    holdCaption();
    _countdown.reset();
    if (_art)
        _art->setVisible(true);
}

void SaleButton::hide() {
    holdCaption();
    if (_art)
        _art->setVisible(false);
    _countdown.stop();
}

void SaleButton::tick() {
    const std::int32_t left = model::Model::instance().saleModel().timeLeft();
    if (left <= 0)
        return hide();
    if (auto* field = _art ? _art->findText("timeLeft_txt") : nullptr)
        field->setHtmlText(saleCountdownText(left));
    _countdown.reset();
}

void SaleButton::onClick() {
    shell::FrontController::instance().endFullscreen();
    shell::BuyMoreCommand("GEMSTONE").execute();
}

void SaleButton::holdCaption() {
    if (auto* caption = _art ? _art->findClip("saleAnimText_mc") : nullptr)
        caption->stop();
}

} // namespace mirel::game
