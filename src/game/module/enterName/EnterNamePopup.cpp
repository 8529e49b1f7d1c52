/*
 * Lets the player type a name and saves it once it passes the profanity check. `_populate` fills
 * the skin and wires the field; the Enter key and the save button both end in `save`, which hands
 * the trimmed text to the filter. The answer reaches `onChecked`, perhaps only after the word list
 * has loaded, and that either closes the popup or keeps it open.
 */
#include "game/module/enterName/EnterNamePopup.h"

#include "base/Numbers.h"
#include "game/module/enterName/ProfanityFilter.h"
#include "game/module/rewardSelection/RewardSelectionModule.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/NoticeType.h"
#include "model/player/PlayerData.h"
#include "platform/display/Display.h"
#include "services/QVETrackingFactory.h"
#include "shell/FrontController.h"
#include "system/sound/SoundConst.h"

namespace mirel::game {

using namespace display;
using model::player;
using shell::FrontController;

namespace {

constexpr int DEFAULT_NAME_LIMIT = 12;

const hud::NoticeType& noticeRow(std::string_view uid) {
    return model::Model::instance().noticeCodec().getItem(uid);
}

// A constant below 1 falls back to the default: "16" gives 16, "0" gives 12.
int nameLimit() {
    const double limit = parseInt(hud::constantText("PLAYER_NAME_CHAR_LIMIT"));
    return limit >= 1 ? toInt(limit) : DEFAULT_NAME_LIMIT;
}

std::string portraitAddress() {
    const auto* uid = player().getScalar("s_genderMale") > 0 ? "gender_male_item" : "gender_female_item";
    return RewardSelectionModule::instance().rewardSelectionItemCodec().getItem(uid).getIconURN();
}

void logNameSelection(const std::string& action) {
    if (player().getScalar("nuf_complete") == 0)
        services::QVETrackingFactory::getTracker().logGameAction("nuf", action, "");
}

} // namespace

EnterNamePopup::EnterNamePopup() : NoticePopup(&noticeRow("ENTER_NAME_POPUP")) {}

void EnterNamePopup::_populate() {
    NoticePopup::_populate();
    ProfanityFilter::instance(); // starts loading the list while the player types
    hud::loadIntoHolder(portraitAddress(), _sprite->findClip("image_mc"));

    _input = _sprite->findText("enterName_mc.playerHandleText");
    if (!_input)
        return;
    setUpInput();
    hud::onClick(*_sprite, "enterName_mc.save_btn", this, &EnterNamePopup::save);
}

void EnterNamePopup::setUpInput() {
    _showsPrompt = !player().clientData().hasData(model::PlayerData::PLAYER_NAME_SCALAR);
    _input->setText(_showsPrompt ? hud::textOf("Entername_typeName") : player().getName());
    // Read back from the field, so it may be the prompt itself. Saving an untouched prompt then
    // closes the popup without making the prompt the player's name.
    _previousName = trim(_input->text());

    _input->setMaxChars(nameLimit());
    hud::UIHelper::fitAsTyped(_input);
    hud::UIHelper::setFittedText(
        _sprite->findText("enterName_mc.STRING_EnterName_charLimit"),
        hud::stringOf("EnterName_charLimit").format({{"amount", double(nameLimit())}}));

    _input->addEventListener(DisplayEvent::FOCUS_IN, this, [this] {
        // The exchange lets the first focus alone empty the field; coming back to it later keeps
        // what was typed.
        if (std::exchange(_showsPrompt, false))
            _input->setText("");
    });
    _input->addEventListener(KeyboardEvent::KEY_DOWN, this, [this](KeyboardEvent& key) {
        if (key.keyCode != '\r' && key.keyCode != '\n')
            return;
        if (auto* stage = _input->stage())
            stage->setFocus(nullptr);
        save();
    });
}

void EnterNamePopup::save() {
    const std::string name = trim(_input->text());
    // Keeps the save button from starting a second check while this one waits. `onChecked` lifts
    // it, whatever the answer.
    _sprite->setMouseChildren(false);
    ProfanityFilter::instance().checkForProfanity(
        name, {this, [this, name](bool containsProfanity) { onChecked(name, containsProfanity); }});
}

void EnterNamePopup::onChecked(const std::string& name, bool containsProfanity) {
    _sprite->setMouseChildren(true);
    // The answer can come after `doClose` has dropped the field. A name of blanks was trimmed to
    // nothing, and leaves the popup open for another try.
    if (name.empty() || !_input)
        return;
    if (containsProfanity) {
        // The refused text gives way to the current name, and the popup stays open behind the
        // notice.
        _input->setText(player().getName());
        return FrontController::instance().doAlertNotice(noticeRow("PROFANITY_NOTICE"));
    }
    if (name != _previousName)
        player().setName(name);
    _close();
}

void EnterNamePopup::doOpen() {
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
    logNameSelection("nameSelection_begin");
}

void EnterNamePopup::doClose() {
    // An answer that is still on its way then stops in `onChecked`.
    _input = nullptr;
    logNameSelection("nameSelection_end");
    _acknowledgeNotice();
    FrontController::instance().noticeClosed(*_notice);
    hud::playSound(sound::SoundConst::POPUP_EXIT);
}

} // namespace mirel::game
