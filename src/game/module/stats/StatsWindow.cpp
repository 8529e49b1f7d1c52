/*
 * Once its skin has arrived, the window fills in the player's name, the title and the panels, and
 * from then on reacts to keys and buttons. Enter and the change button both lead to rename, which
 * hands the trimmed name to the profanity filter; onChecked then either stores it in the player or
 * puts the old one back. The model keeps the old name until that last step, so it is what the
 * window falls back on.
 */
#include "game/module/stats/StatsWindow.h"

#include "foundation/Utilities.h"
#include "game/module/enterName/ProfanityFilter.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/LocalizationModel.h"
#include "model/content/NoticeType.h"
#include "model/player/PlayerData.h"
#include "platform/display/Display.h"
#include "services/InGameBITracking.h"
#include "shell/FrontController.h"
#include "system/sound/SoundConst.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/UseArtPopulateList.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;
using model::player;

namespace {

/// The restriction pattern of the name field: all but the refused, and ASCII letters and digits in any case.
std::string namePattern() {
    // The first caret refuses what follows it and the second switches back to allowing, so letters
    // and digits pass. The backslash in the refused set keeps the hyphen after it from being read
    // as a range.
    return fmt::format("^{}^A-Za-z0-9", StatsWindow::REFUSED_IN_NAME);
}

/// A name is shown as typed: neither markup nor the "[token]"s of the string table.
std::string literal(std::string_view name) {
    // The markup has to be escaped first. The other way round, the ampersand of "&#91;" would be
    // escaped too and the reader would see the code. So "[b]<" becomes "&#91;b]&lt;".
    return replaceAll(escapeHtml(name), "[", "&#91;");
}

} // namespace

void StatsWindow::onCreated() {
    ui::UIRegistry::instance().autoRetryGetSkin("StatsWindow_mc", {this, &StatsWindow::onSkin});
}

void StatsWindow::onSkin(const std::shared_ptr<DisplayObject>& skin) {
    _skin = hud::asClip(skin);
    services::InGameBITracking::trackPopup(services::PopupStepEnum::POPUP_STEP_SHOW, "stats",
                                           player().getScalar("nuf_complete") > 0);
    hud::onClick(*_skin, "close_btn", &hud::HUD::instance(), &hud::HUD::closeWindow);
    hud::onClick(*_skin, "changeName_mc", this, &StatsWindow::rename);

    _name = _skin->findText("name_txt");
    _counter = _skin->findText("characterLimit_txt");
    if (_name)
        _name->setText(player().getName());
    hud::UIHelper::fitAsTyped(_name);
    // The title is read from the name field, so this must follow the setText above.
    showTexts();
    _skin->addEventListener(KeyboardEvent::KEY_DOWN, this, &StatsWindow::onKeyDown);
    model::Model::instance().localization().addEventListener(Event::CHANGE, this, &StatsWindow::showTexts);
}

void StatsWindow::showTexts() {
    showTitle(_name ? _name->text() : player().getName());
    if (_counter)
        _counter->setHtmlText(hud::textOf("StatWindow_CharacterLimit"));
    for (const char* panel : {"history_mc", "statistics_mc"})
        if (auto* clip = _skin->findClip(panel))
            ui::AutoPopulateUI{*clip};
    Utilities::setDynamicText(*_skin);
}

void StatsWindow::showTitle(std::string_view name) {
    // A long name shrinks the title to stay on its ribbon.
    hud::UIHelper::setFittedName(_skin->findText("title_txt"), name, [](std::string_view shown) {
        // The name is escaped here, on the text the fitter passes in, so that the fitter itself
        // gets the raw name and not its longer escaped form.
        return hud::stringOf("StatWindow_PlayersTownInfo").format({{"name", literal(shown)}});
    });
}

void StatsWindow::onKeyDown(KeyboardEvent& key) {
    if (!_name)
        return;
    _name->setRestrict(namePattern());
    // Enter renames and skips the counter below, since it adds no character.
    if (key.keyCode == '\r' || key.keyCode == '\n')
        return rename();
    if (_counter)
        hud::TextInputCountUpdater(key, *_name, *_counter, NAME_LIMIT);
}

void StatsWindow::rename() {
    if (!_name)
        return;
    const std::string name = _name->text();
    if (name.empty()) {
        _name->setText(player().getName());
        return;
    }
    showTitle(name);
    shell::FrontController::instance().send("changeQuimbleName " + name);
    // Nothing answers that command, so the window stores the name itself, as the name entry does.
    const std::string stored = trim(name);
    // The name is captured by value because the answer may come after this method has returned.
    ProfanityFilter::instance().checkForProfanity(
        stored, {this, [this, stored](bool containsProfanity) { onChecked(stored, containsProfanity); }});
}

void StatsWindow::onChecked(const std::string& name, bool containsProfanity) {
    if (containsProfanity) {
        // The player's name has not been touched yet, so it still holds the last accepted one.
        if (_name)
            _name->setText(player().getName());
        showTitle(player().getName());
        return shell::FrontController::instance().doAlertNotice(
            model::Model::instance().noticeCodec().getItem("PROFANITY_NOTICE"));
    }
    // Although rename turns an empty field away, the name can be empty here: it was trimmed after
    // that test, so a field of blanks arrives as "". An unchanged name is not stored again.
    if (!name.empty() && name != player().getName())
        player().setName(name);
}

void StatsWindow::doOpen() {
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
}

void StatsWindow::doClose() {
    hud::playSound(sound::SoundConst::POPUP_EXIT);
    expire();
}

std::shared_ptr<DisplayObject> StatsWindow::getSprite() {
    return _skin;
}

} // namespace mirel::game
