/*
 * Offers a quest in a popup and, when the quest brings its own accept skin, leads the player
 * through that skin's screens. Setting the quest asks for the skin, the skin's arrival wires the
 * buttons, and the popup opens from the callback of the giver's picture. A turn of the page wires
 * the new frame again, with the helper choosing by frame label what the screen needs. Closing then
 * opens the quest window, acknowledges the quest, or does both, by the quest's tags.
 */
#include "game/module/quest/ui/QuestAcceptPrompt.h"

#include "foundation/Utilities.h"
#include "game/module/quest/QuestIntroHandler.h"
#include "game/module/quest/ui/QuestViews.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "platform/display/Display.h"
#include "services/InGameBITracking.h"
#include "shell/FrontController.h"
#include "system/ui/UIRegistry.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;

namespace {

void trackScreen(const std::string& action) {
    services::InGameBITracking::trackGameAction("tutorial", action,
                                                shell::FrontController::instance().scalarStorage());
}

} // namespace

TutorialHelper::TutorialHelper(MovieClip& sprite, const QuestType& quest, Callback<> onNextFrame,
                               Callback<> onPrevFrame)
    : _sprite(sprite), _quest(quest), _onNextFrame(std::move(onNextFrame)),
      _onPrevFrame(std::move(onPrevFrame)) {}

void TutorialHelper::hookupControls(const Tracked* owner) {
    // The same button may still be there after a page turn, and without this a tap would turn two
    // pages. The owner's handlers go as well, so the popup must hook up its buttons before this
    // runs.
    for (const char* name : {"next_btn", "prev_btn", "male_btn", "female_btn"}) {
        if (auto* button = _sprite.find(name)) {
            button->removeEventListeners(owner);
            button->removeEventListeners(this);
        }
    }
    hud::onClick(_sprite, "next_btn", this, &TutorialHelper::onNext);
    hud::onClick(_sprite, "prev_btn", this, [this] { _onPrevFrame(); });

    const std::string& screen = _sprite.currentLabel();
    if (screen == "splash")
        trackScreen("splash_screen_open");
    else if (screen == "gender")
        showGenderScreen();
    else if (screen == "name")
        showNameScreen();
    else if (screen == "intro")
        trackScreen("first_quest_intro_open");
}

void TutorialHelper::showGenderScreen() {
    trackScreen("gender_screen_open");
    // The name screen listens for keys on the stage, which outlives its frame. Going back to this
    // screen ends that and forgets the typing, so the name is asked for afresh afterwards.
    Stage::instance().removeEventListeners(this);
    _hasTyped = false;
    for (const auto& [button, gender] :
         {std::pair{"male_btn", "DEFAULT_MALE"}, {"female_btn", "DEFAULT_FEMALE"}})
        hud::onClick(_sprite, button, this, [this, chosen = gender] {
            _gender = chosen;
            onNext();
        });
}

void TutorialHelper::showNameScreen() {
    trackScreen("name_screen_open");
    if (MovieClip* avatar = _sprite.findClip("avatar_mc"))
        avatar->gotoAndStop(_gender == "DEFAULT_MALE" ? "male" : "female");
    _sprite.setChildHtml("characterLimit_txt", hud::textOf("tutorial_name_charlimit"));
    if (!_hasTyped)
        askForName("tutorial_name_txt_default");
}

TextField* TutorialHelper::nameField() const {
    return _sprite.findText("input_name_txt");
}

void TutorialHelper::askForName(std::string_view textKey) {
    // What is put in the field is only a prompt, and _hasTyped stays false until the first key or
    // click clears it, so the prompt cannot be accepted as a name.
    _hasTyped = false;
    TextField* field = nameField();
    if (!field)
        return;
    field->setText(hud::stringOf(textKey).toNonHTMLString());
    field->setTextColor(0x999999);
    field->setRestrict("^ \"'áéíóúñÁÉÍÓÚÑ`~@.\\-/#$%()=?¡¿,&|°!>;:_");
    hud::UIHelper::fitAsTyped(field);
    Stage::instance().setFocus(field);
    field->setSelection(0, 0);
    field->addEventListener(MouseEvent::CLICK, this, &TutorialHelper::onNameInput);
    Stage::instance().addEventListener(KeyboardEvent::KEY_DOWN, this, &TutorialHelper::onNameInput);
}

void TutorialHelper::onNameInput(Event& event) {
    TextField* field = nameField();
    if (!field)
        return;
    field->removeEventListeners(this);
    const auto* key = dynamic_cast<const KeyboardEvent*>(&event);
    if (key && key->keyCode == Keyboard::ENTER)
        return onNext();

    TextField* counter = _sprite.findText("characterLimit_txt");
    // The first key or click only clears the prompt; later keys update the counter. Enter has left
    // above, so pressing it on an untouched prompt leads to acceptName(), which asks again.
    if (std::exchange(_hasTyped, true)) {
        if (key && counter)
            hud::TextInputCountUpdater(*key, *field, *counter, NAME_LIMIT);
        return;
    }
    field->setTextColor(0);
    field->setText("");
    // The field has just been emptied for the character that this key brings, so the counter
    // starts as 1/20. A key code below 'A', such as a digit's, leaves the counter as it is.
    if (key && key->keyCode >= 'A' && counter)
        counter->setHtmlText(
            fmt::format("1/{} {}", NAME_LIMIT, hud::textOf("tutorial_name_charlimit_onkey")));
}

void TutorialHelper::onNext() {
    const std::string screen = _sprite.currentLabel();
    if (screen == "name" && !acceptName())
        return;
    if (screen == "splash" || screen == "gender" || screen == "name")
        trackScreen(screen + "_screen_closed");
    _onNextFrame();
}

bool TutorialHelper::acceptName() {
    TextField* field = nameField();
    if (!_hasTyped || !field || field->text().empty()) {
        askForName("tutorial_name_txt_needname");
        return false;
    }
    model::player().setName(field->text());
    field->removeEventListeners(this);
    Stage::instance().removeEventListeners(this);
    // The holder for the giver's picture may not be on this frame, so each new frame is checked
    // until it appears, and then the check removes itself.
    if (!_quest.questGiverImage.empty())
        _sprite.addEventListener(DisplayEvent::ENTER_FRAME, this, &TutorialHelper::checkForImage_mc);
    return true;
}

void TutorialHelper::checkForImage_mc() {
    if (MovieClip* holder = _sprite.findClip("image_mc")) {
        _sprite.removeEventListeners(this);
        showPicture(holder, _quest.getQuestGiverImageURN());
    }
}

void QuestAcceptPrompt::setData(const QuestType& quest) {
    _quest = &quest;
    const std::string& ownSkin = quest.questAcceptOverrideArt;
    ui::UIRegistry::instance().autoRetryGetSkin(ownSkin.empty() ? "QuestAcceptPrompt_mc" : ownSkin,
                                                {this, &QuestAcceptPrompt::onSkin});
}

void QuestAcceptPrompt::onSkin(const std::shared_ptr<DisplayObject>& skin) {
    _sprite = hud::asClip(skin);
    _sprite->gotoAndStop(1);
    if (!_quest->questAcceptOverrideArt.empty())
        _screens.emplace(*_sprite, *_quest,
                         Callback<>(this, [this] { turnPage(&QuestAcceptPrompt::_nextFrame); }),
                         Callback<>(this, [this] { turnPage(&QuestAcceptPrompt::_prevFrame); }));
    _hookUpButtons();
    hookUpScreen();
    Utilities::setDynamicText(*_sprite);

    const auto open = [this](const std::shared_ptr<BitmapData>& giver) {
        // The picture is placed before the window opens. shared_from_this() needs the popup to be
        // owned by a shared_ptr already.
        hud::UIHelper::fillHolder(_sprite->findClip("image_mc"), giver);
        shell::FrontController::instance().openModalWindow(shared_from_this());
    };
    hud::loadPicture(_sprite->findClip("image_mc") ? _quest->getQuestGiverImageURN() : "", {this, open});
}

void QuestAcceptPrompt::turnPage(void (BasePopup::*step)()) {
    (this->*step)();
    hookUpScreen();
}

void QuestAcceptPrompt::hookUpScreen() {
    if (_screens)
        _screens->hookupControls(this);
    _sprite->setChildHtml("title_txt", inBold(_quest->label->toString()));
}

void QuestAcceptPrompt::_close() {
    hud::HUD& screen = hud::HUD::instance();
    screen.closeWindow();
    // Tags decide what follows. Untagged, or with @LIST alone, a quest gets its window and is
    // acknowledged here. With @GUIDED alone it is acknowledged without a window. With both, only
    // the window opens, and the quest window acknowledges the quest when it is left.
    const bool isGuided = _quest->hasTag("@GUIDED");
    const bool isListed = _quest->hasTag("@LIST");
    if (!isGuided || isListed)
        screen.openQuestWindow(model::player().quests().getPlayerQuestProgress(_quest->uid).get());
    if (!isGuided || !isListed)
        QuestIntroHandler::acknowledge(*_quest);
}

void QuestAcceptPrompt::doOpen() {
    hud::playSound("SND_POPUP_ENTRANCE");
}

void QuestAcceptPrompt::doClose() {
    hud::playSound("SND_POPUP_EXIT");
}

std::shared_ptr<DisplayObject> QuestAcceptPrompt::getSprite() {
    return _sprite;
}

} // namespace mirel::game
