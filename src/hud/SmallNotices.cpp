/*
 * Builds small popups from one skin and a notice row. SmallNotice fetches both when created and
 * plays the sounds of opening and closing; its subclasses run that step first and then write their
 * texts, which need the skin and the row. The gift popup also acts when it closes through its
 * share button.
 */
#include "hud/SmallNotices.h"

#include "foundation/Utilities.h"
#include "game/module/social/AlliesList.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/NoticeType.h"
#include "platform/display/MovieClip.h"
#include "shell/CommandMediator.h"
#include "shell/FrontController.h"
#include "system/sound/SoundManager.h"
#include "system/ui/UIRegistry.h"

namespace mirel::hud {

void SmallNotice::onCreated() {
    _sprite =
        std::dynamic_pointer_cast<display::MovieClip>(ui::UIRegistry::instance().getSkin("SmallNotice_mc"));
    if (!_sprite)
        throw std::logic_error("the skin SmallNotice_mc is not loaded");
    _notice = &model::Model::instance().noticeCodec().getNoticeType(_noticeId);
    BasePopup::onCreated();
}

void SmallNotice::setTexts(const std::string& title, const std::string& description) {
    _sprite->setChildHtml("label_txt", title);
    _sprite->setChildHtml("desc_txt", description);
}

void SmallNotice::doOpen() {
    sound::SoundManager::instance().playSound(sound::SoundConst::POPUP_ENTRANCE);
}

void SmallNotice::doClose() {
    sound::SoundManager::instance().playSound(sound::SoundConst::POPUP_EXIT);
}

std::shared_ptr<display::DisplayObject> SmallNotice::getSprite() {
    return _sprite;
}

void General::onCreated() {
    SmallNotice::onCreated();
    // The description "Left" with the extra text "3" reads "Left:3"; no space is added.
    setTexts(_notice->title->toString(), _notice->desc->toString() + ":" + _extraText);
}

void GiftDropOff::onCreated() {
    SmallNotice::onCreated();
    // Without an owner the name is empty. Markup is escaped before the bracket is replaced, as the
    // other order would escape the ampersand of "&#91;" too: "&[A]" becomes "&amp;&#91;A]".
    const game::Ally* owner = model::Model::instance().allyList().getWorldOwner();
    // The name is a stranger's: it must become neither markup nor a token.
    const std::string name = owner ? replaceAll(escapeHtml(owner->label), "[", "&#91;") : std::string();
    const std::vector<model::Token> data{{"targetName", name}};
    setTexts(_notice->title->format(data), _notice->desc->format(data));
    Utilities::setDynamicText(*_sprite);
}

void GiftDropOff::_closeWithViral() {
    shell::FrontController::instance().send("updateGiftTS");
    _disableGift();
    shell::CommandManager::instance().purchase(_giftUid);
    SmallNotice::_closeWithViral();
}

} // namespace mirel::hud
