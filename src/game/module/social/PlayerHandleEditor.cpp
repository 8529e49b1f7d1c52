/*
 * Lets the player edit their handle in a text field and sends the new one to the social network.
 * registerPIDChange attaches the manager to the field and the button; Enter or a click leads to
 * onChangeHandle, which checks the text, tests the connection and asks for the change. Success
 * runs the callback given at registration. unRegisterPIDChange detaches both controls, and
 * registering anew does so first.
 */
#include "foundation/Log.h"
#include "game/module/social/SocialConnectionManager.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/ConstantCodec.h"
#include "model/content/StringList.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include <cmath>

namespace mirel::game {

constexpr int KEY_ENTER = 13;
constexpr int KEY_LINE_FEED = 10;

int SocialConnectionManager::maxHandleLength() {
    // A constant that is not a number, or is below 1, gives DEFAULT_HANDLE_LENGTH. A limit of 0
    // would make onChangeHandle refuse any text.
    const double limit = parseInt(model::Model::instance().constantCodec().getConstant("PID_NAME_MAX_CHAR").string);
    return std::isnan(limit) || limit < 1 ? DEFAULT_HANDLE_LENGTH : toInt(limit);
}

void SocialConnectionManager::registerPIDChange(const std::shared_ptr<display::TextField>& inputText,
                                                display::TextField* maxCharTxt,
                                                const std::shared_ptr<display::DisplayObject>& changeBtn,
                                                Callback<> changeComplete) {
    _pidChangeCallback = std::move(changeComplete);
    // The earlier controls are let go before the new ones are stored; otherwise their listeners
    // would stay attached with no pointer left to remove them by.
    unRegisterPIDChange();
    _pidInputText = inputText;
    _pidChangeBtn = changeBtn;

    const int limit = maxHandleLength();
    if (_pidInputText) {
        // The handle is the player's own text: it is shown as it is, never read as markup.
        _pidInputText->setText(playerHandle());
        _pidInputText->setMultiline(false);
        _pidInputText->setWordWrap(false);
        _pidInputText->setMaxChars(limit);
        hud::UIHelper::fitAsTyped(_pidInputText.get());
        _pidInputText->once(display::DisplayEvent::FOCUS_IN, this, &SocialConnectionManager::onTextfieldFocus);
        _pidInputText->addEventListener(display::KeyboardEvent::KEY_DOWN, this,
                                        &SocialConnectionManager::onInputFieldKey);
    }
    if (maxCharTxt)
        maxCharTxt->setHtmlText(
            model::Model::instance().stringList().getString("EnterName_charLimit").format({{"amount", double(limit)}}));
    if (_pidChangeBtn)
        _pidChangeBtn->addEventListener(display::MouseEvent::CLICK, this, &SocialConnectionManager::onChangeHandle);
}

void SocialConnectionManager::unRegisterPIDChange() {
    if (_pidInputText)
        _pidInputText->removeEventListeners(this);
    if (_pidChangeBtn)
        _pidChangeBtn->removeEventListeners(this);
    _pidInputText = nullptr;
    _pidChangeBtn = nullptr;
}

void SocialConnectionManager::onTextfieldFocus() {
    // With no handle yet, the first focus empties the field. The listener is added with once, so
    // focusing again keeps what was typed.
    if (_pidInputText && playerHandle().empty())
        _pidInputText->setText("");
}

void SocialConnectionManager::onInputFieldKey(Event& event) {
    const auto* key = dynamic_cast<display::KeyboardEvent*>(&event);
    if (!key || (key->keyCode != KEY_ENTER && key->keyCode != KEY_LINE_FEED))
        return;
    // A copy of the pointer is held because the change could lead to unRegisterPIDChange, which
    // clears _pidInputText before the focus is dropped.
    const auto field = _pidInputText;
    onChangeHandle();
    if (field && field->stage())
        field->stage()->setFocus(nullptr);
}

void SocialConnectionManager::onChangeHandle() {
    if (!_pidInputText)
        return;
    const std::string handle = _pidInputText->text();
    if (handle.empty())
        return;
    // The field keeps typing to the limit; a longer text put there otherwise is refused as the network would.
    if (characterCount(handle) > std::size_t(maxHandleLength()))
        return showPopup("PID_CHANGE_FAIL");
    // The name waits in _pending until the connection test passes; without a connection no change
    // is asked for.
    _pending.changeHandleName = handle;
    testConnection({this, [this] {
                        changePlayerHandle(_pending.changeHandleName,
                                           {this, &SocialConnectionManager::onChangeHandleComplete});
                    }});
}

void SocialConnectionManager::onChangeHandleComplete(const KPLXStatus& status) {
    if (status.isSuccess())
        return _pidChangeCallback();
    // Other failures show nothing here, and the completion callback does not run for a failure.
    if (status.is(KPLXStatus::INVALID_ARGUMENT))
        showPopup("PID_CHANGE_FAIL");
}

} // namespace mirel::game
