/*
 * Runs the two popups about collections. The one for a completed set waits for its skin, fills
 * itself and then opens itself; its OK button leads on to the inventory. The one for trading in
 * takes its skin at creation, is filled by `populate`, and sends the trade when it closes. Their
 * common base plays the sounds of opening and closing.
 */
#include "hud/popups/CollectionPopups.h"

#include "core/CommandCallManager.h"
#include "foundation/Utilities.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "hud/popups/CompleteRewardPopup.h"
#include "hud/popups/RewardCards.h"
#include "model/Model.h"
#include "model/content/CollectionType.h"
#include "model/content/Consumable.h"
#include "model/content/CoreCodecs.h"
#include "model/content/NoticeType.h"
#include "shell/FrontController.h"
#include "system/sound/SoundConst.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/UseArtPopulateList.h"

namespace mirel::hud {

using namespace display;

void CollectionPopup::doOpen() {
    playSound(sound::SoundConst::POPUP_ENTRANCE);
}

void CollectionPopup::doClose() {
    playSound(sound::SoundConst::POPUP_EXIT);
}

std::shared_ptr<DisplayObject> CollectionPopup::getSprite() {
    return _sprite;
}

void CollectionCompletePopup::onCreated() {
    // Until the skin has come, the request is the popup's only owner.
    const auto take = [self = shared_from_this()](const auto& skin) { self->onSkin(skin); };
    ui::UIRegistry::instance().autoRetryGetSkin("CollectionCompletePopup_mc",
                                                ui::UIRegistry::SkinCallback::unowned(take));
}

void CollectionCompletePopup::onSkin(const std::shared_ptr<DisplayObject>& skin) {
    _sprite = asClip(skin);
    onClick(*_sprite, "close_btn", this, &CollectionCompletePopup::_close);
    onClick(*_sprite, "cancel_btn", this, &CollectionCompletePopup::_close);
    onClick(*_sprite, "ok_btn", this, &CollectionCompletePopup::openCollection);
    loadIntoHolder(scalarRow(_uid).getIconURN(), _sprite->findClip("image_mc"));

    // When no collection belongs to the item, the description is shown with an empty name.
    const auto* collection = model::Model::instance().collectionCodex().getByScalar(_uid);
    const std::string name = collection ? collection->label->toString() : std::string();
    _sprite->setChildHtml("title_txt", textOf("CollectionCompletePopupTitle"));
    _sprite->setChildHtml("desc_txt",
                          stringOf("CollectionCompletePopupDesc").format({{"collectionName", name}}));
    Utilities::setDynamicText(*_sprite);
    UIHelper::resizeLocalizedText(_sprite.get());
    // Opening comes last, when the texts are in place. The manager gets a shared pointer, because
    // the skin request's hold on the popup ends with the request.
    shell::FrontController::instance().windowManager()->openModalWindow(shared_from_this());
}

void CollectionCompletePopup::openCollection() {
    // Copied first, because closing may release the last reference to the popup and `_uid` with
    // it.
    const std::string uid = _uid;
    _close();
    HUD::instance().openModalWindow("INVENTORY", uid);
}

void CollectionTradeIn::onCreated() {
    _sprite = requireSkin("CompleteReward_mc");
    // The skin is shared with the reward popup and stops at its quest frame. The strip of cards
    // there is not used, so its parts are hidden.
    _sprite->gotoAndStop(CompleteRewardPopup::QUEST_COMPLETE);
    for (const auto* unused : {"carouselFootprint_mc", "slider_mc", "bar_mc"})
        _sprite->setChildVisible(unused, false);
    // `populate` takes its texts from this notice, so it can run only after creation.
    _notice = &model::Model::instance().noticeCodec().getNoticeType("NOTICE_COLLECTION");
    BasePopup::onCreated();
}

void CollectionTradeIn::populate(const std::string& collectionUid, std::uint32_t sets) {
    _collectionUid = collectionUid;
    const auto& collection = model::Model::instance().collectionCodex().getCollectionType(collectionUid);
    const std::vector<model::Token> data{{"collectionTitle", collection.label->toString()}};
    _sprite->setChildHtml("title_txt", _notice->title->format(data));
    // Both places where a skin may keep its description are written.
    for (const auto* description : {"desc_txt", "txt_description.desc_txt"})
        _sprite->setChildHtml(description, _notice->desc->format(data));

    // The portrait of the quest layout would stay empty: it shows what the set stands for.
    if (const auto* displayed = collection.rewardDisplayed)
        loadIntoHolder(displayed->getIconURN(), _sprite->findClip("image_mc"));

    const auto card = ui::MakeArtPopulateList::artOf<BigRequirementContainer>;
    ui::MakeArtPopulateList(_sprite->require<MovieClip>("questReward_mc"), 70, 15, "horizontal",
                            collection.reward, card, "@SHINY", sets);
    Utilities::setDynamicText(*_sprite);
}

void CollectionTradeIn::_close() {
    // Closing is what accepts the trade. `populate` must have run before, since it sets the uid
    // that is sent here.
    shell::playerCommand("player.tradeincollection")->addAuthKey().param("scalar", _collectionUid).call();
    BasePopup::_close();
}

} // namespace mirel::hud
