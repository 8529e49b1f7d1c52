/*
 * Fills the cards of a reward strip from text entries and sets the strip in its footprint. A card
 * splits its entry, writes the amount and the label, and asks for an icon that may come later. The
 * uid kept in the card decides whether an arriving picture still belongs to it.
 */
#include "hud/popups/RewardCards.h"

#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/content/PlayerScalarItemType.h"
#include "platform/display/Display.h"

namespace mirel::hud {

using namespace display;

BigRequirementContainer::BigRequirementContainer() : sprite(requireSkin("BigRequirementContainer_mc")) {}

RequirementIconContainer::RequirementIconContainer() : sprite(requireSkin("RequirementIconContainer_mc")) {}

void CompleteRewardCard::onCreated() {
    CachedGestureItem::onCreated();
    _setItemSprite(BigRequirementContainer().sprite);
}

void CompleteRewardCard::setData(const std::string& text) {
    const Strings parts = split(text, "*");
    // "3*gem" splits in two and is a reward of 3; a bare "gem" has one part and is an unlock, with
    // its amount hidden.
    const bool isUnlock = parts.size() < 2;
    _uid = isUnlock ? text : parts[1];

    _sprite->setChildHtml("amount_txt", toText(isUnlock ? 0 : toInt(parts[0])));
    _sprite->setChildVisible("amount_txt", !isUnlock);
    _sprite->setChildVisible("unlocked_mc", isUnlock);
    UIHelper::setFittedText(_sprite->findText("rewardType_txt"),
                            textOf(isUnlock ? UNLOCKED_TYPE_STRING_UID : REWARD_TYPE_STRING_UID));
    // This comes before the request, so that it cannot wipe a picture that is delivered at once.
    showIcon(nullptr);

    // The lambda keeps its own copy of the uid. If the card went from "a" to "b" meanwhile, the
    // picture of "a" is dropped.
    const auto showIfWanted = [this, uid = _uid](const std::shared_ptr<BitmapData>& picture) {
        if (uid == _uid)
            showIcon(picture);
    };
    loadPicture(scalarRow(_uid).getIconURN(), {this, showIfWanted});
}

void CompleteRewardCard::showIcon(const std::shared_ptr<BitmapData>& picture) {
    _sprite->setChildVisible("icon_mc", UIHelper::fillHolder(_sprite->findClip("icon_mc"), picture));
}

void CompleteRewardCarousel::init(MovieClip& footprint, const Strings& cards) {
    // A few cards stand in the middle of the strip, not at its start.
    const double spare =
        footprint.require("removeMeArt").width() - cards.size() * footprint.require("blockingArt").width();
    // With a strip of 600 and three cards of 100, 300 is spare and x moves by 150. Eight cards
    // give -200, which counts as 0.
    footprint.setX(footprint.x() + std::max(0.0, spare) / 2);

    const auto factory = create<CompleteRewardGestureItemFactory>();
    factory->setData(cards);
    setup(footprint, factory, HORIZONTAL_MODE);
}

} // namespace mirel::hud
