/*
 * Ties the skin structs to the movie library and holds the few skin methods that need a body.
 * declareSkins hands the library one table of symbol names and builder functions, through which a
 * drawn symbol comes to life as its struct. The two getThumb methods turn a number into a child's
 * name and look it up. SocialTab_mc keeps its caption, icon and selection as fields and copies
 * them to its children in redraw, which its setters call after each change; only the enabled state
 * bypasses that path.
 */
#include "uiBase/Skin.h"

#include "platform/movie/MovieLibrary.h"
#include "uiBase/CraftingSkins.h"
#include "uiBase/HudSkins.h"
#include "uiBase/MarketSkins.h"
#include "uiBase/PopupSkins.h"
#include "uiBase/QuestSkins.h"
#include "uiBase/SettingsSkins.h"
#include "uiBase/SocialSkins.h"

#include <fmt/format.h>

namespace mirel::ui {

// The number goes into the child's name as it stands, so cards count from 1 here, unlike in
// Staffing_mc::getThumb.
MiniMarketCard_mc* MiniMarketPopup_mc::getThumb(int number) const {
    // 3 looks up thumb3_mc, while 5 gives null without a search. The child is asked for as a
    // MiniMarketCard_mc, so that type's entry in declareSkins matters to this lookup.
    return number <= 4 ? find<MiniMarketCard_mc>(fmt::format("thumb{}_mc", number)) : nullptr;
}

// Builds the name at run time instead of choosing among the twelve thumb slots, so the names in
// the artwork must keep the pattern of a number between thumb and _mc.
display::MovieClip* Staffing_mc::getThumb(int index) const {
    // Index 0 gives thumb1_mc and index 11 gives thumb12_mc; 12 is past the last card and gives
    // null. A change in the number of cards needs this limit and the slots in the header changed
    // together.
    return index < 12 ? findClip(fmt::format("thumb{}_mc", index + 1)) : nullptr;
}

// Sets up input only and draws nothing: the default caption and the unselected frame are not
// applied until a setter first calls redraw.
SocialTab_mc::SocialTab_mc() {
    // Keeps the caption and the icon from taking a press in place of the tab, so listeners belong
    // on the tab itself.
    setMouseChildren(false);
}

// Stores the caption before drawing, because redraw reads only the fields. The text is taken by
// value and moved, so a caller that passes a temporary pays for no extra copy.
void SocialTab_mc::setLabel(std::string label) {
    _label = std::move(label);
    redraw();
}

// The index is used directly as a frame number of the icon clip: 3 shows its frame 3. Only an
// index above 0 moves the icon.
void SocialTab_mc::setIconIndex(int index) {
    _iconIndex = index;
    redraw();
}

// Changes this tab alone. Whoever selects one tab of a group must also deselect the one that was
// selected before.
void SocialTab_mc::setSelected(bool selected) {
    _selected = selected;
    redraw();
}

// Needs no redraw, since input and opacity are set on the tab itself and not on its children. It
// is also independent of the selection: a selected tab that gets disabled stays on its "on" frame,
// only dimmed.
void SocialTab_mc::setEnabled(bool enabled) {
    _enabled = enabled;
    // Turns off input for the tab as a whole; the constructor has already done so for its
    // children.
    setMouseEnabled(enabled);
    setAlpha(enabled ? 1 : 0.4);
}

// Brings the clip in line with all the drawn fields at once, so it can be called after any change
// and repeated without harm. A new field that affects the look belongs here, with a setter that
// calls this.
void SocialTab_mc::redraw() {
    // The frame is chosen first, because a frame may bring its own children; the caption and icon
    // below are then applied to what that frame shows.
    gotoAndStop(_selected ? "on" : "off");
    // The slot is empty if the symbol has no label, and the caption then stays in its field alone.
    // It is set as HTML, so markup characters in a caption are read as markup.
    if (TextField* label = label_txt)
        label->setHtmlText(_label);
    // Frames count from 1: index 0 leaves the icon on its first.
    if (MovieClip* icon = icon_mc; icon && _iconIndex > 0)
        icon->gotoAndStop(_iconIndex);
}

// Run this before any of these symbols is built, so that the library already knows the class to
// use. A struct does not register itself: a new skin needs its header included above and an entry
// in this table.
void declareSkins() {
    using display::MovieLibrary;
    // Each entry pairs a symbol name with the function that builds its struct. The compiler checks
    // the type but not the string, so a misspelt name still compiles and leaves the real symbol
    // undeclared. Keep the string, the struct and the drawn symbol named alike.
    MovieLibrary::instance().declare({
        {"HUD_mc", MovieLibrary::build<HUD_mc>},
        {"TopBar_mc", MovieLibrary::build<TopBar_mc>},
        {"BottomBar_mc", MovieLibrary::build<BottomBar_mc>},
        {"SystemBar_mc", MovieLibrary::build<SystemBar_mc>},
        {"dooberBar_mc", MovieLibrary::build<dooberBar_mc>},
        {"EditMode_mc", MovieLibrary::build<EditMode_mc>},
        {"ExploreMode_mc", MovieLibrary::build<ExploreMode_mc>},
        {"Doober_mc", MovieLibrary::build<Doober_mc>},
        {"BuildableIndicator_mc", MovieLibrary::build<BuildableIndicator_mc>},
        {"RewardsIndicator_mc", MovieLibrary::build<RewardsIndicator_mc>},
        {"ProgressDial_mc", MovieLibrary::build<ProgressDial_mc>},
        {"ActionToolTip_mc", MovieLibrary::build<ActionToolTip_mc>},
        {"ContextMenu_mc", MovieLibrary::build<ContextMenu_mc>},
        {"ContextMenuItem_mc", MovieLibrary::build<ContextMenuItem_mc>},
        {"PopupHogUnlock_mc", MovieLibrary::build<PopupHogUnlock_mc>},
        {"NewQuestMenu_mc", MovieLibrary::build<NewQuestMenu_mc>},
        {"NewQuestList_mc", MovieLibrary::build<NewQuestList_mc>},
        {"NewQuestListItem_mc", MovieLibrary::build<NewQuestListItem_mc>},
        {"NewQuestUpdateIndicator_mc", MovieLibrary::build<NewQuestUpdateIndicator_mc>},
        {"QuestingAccordionMenu_mc", MovieLibrary::build<QuestingAccordionMenu_mc>},
        {"QuestDescription_mc", MovieLibrary::build<QuestDescription_mc>},
        {"QuestStepProgressIndicator_mc", MovieLibrary::build<QuestStepProgressIndicator_mc>},
        {"Hint_mc", MovieLibrary::build<Hint_mc>},
        {"Pointer_mc", MovieLibrary::build<Pointer_mc>},
        {"Conversation_mc", MovieLibrary::build<Conversation_mc>},
        {"FriendBar_mc", MovieLibrary::build<FriendBar_mc>},
        {"FriendBarItemView_mc", MovieLibrary::build<FriendBarItemView_mc>},
        {"Social_mc", MovieLibrary::build<Social_mc>},
        {"SocialCheckbox_mc", MovieLibrary::build<SocialCheckbox_mc>},
        {"SocialFilter_mc", MovieLibrary::build<SocialFilter_mc>},
        {"SocialFriendListItem_mc", MovieLibrary::build<SocialFriendListItem_mc>},
        {"SocialFriendSelectItem_mc", MovieLibrary::build<SocialFriendSelectItem_mc>},
        {"SocialGiftSelectItem_mc", MovieLibrary::build<SocialGiftSelectItem_mc>},
        {"SocialRequestListItem_mc", MovieLibrary::build<SocialRequestListItem_mc>},
        {"SocialWindowPageFriends_mc", MovieLibrary::build<SocialWindowPageFriends_mc>},
        {"SocialWindowPageInviteFriends_mc", MovieLibrary::build<SocialWindowPageInviteFriends_mc>},
        {"SocialWindowPageMessages_mc", MovieLibrary::build<SocialWindowPageMessages_mc>},
        {"SocialWindowPageNewUserFlow_mc", MovieLibrary::build<SocialWindowPageNewUserFlow_mc>},
        {"SocialWindowPageNetworks_mc", MovieLibrary::build<SocialWindowPageNetworks_mc>},
        {"SocialWindowPageSendGift_mc", MovieLibrary::build<SocialWindowPageSendGift_mc>},
        {"SocialWindowPageSendGiftSelectGift_mc", MovieLibrary::build<SocialWindowPageSendGiftSelectGift_mc>},
        {"SocialWindowPageSendGiftSelectFriends_mc",
         MovieLibrary::build<SocialWindowPageSendGiftSelectFriends_mc>},
        {"SocialWindowPageSendGiftConfirmation_mc",
         MovieLibrary::build<SocialWindowPageSendGiftConfirmation_mc>},
        {"SocialTab_mc", MovieLibrary::build<SocialTab_mc>},
        {"Staffing_mc", MovieLibrary::build<Staffing_mc>},
        {"StaffingCard_mc", MovieLibrary::build<StaffingCard_mc>},
        {"PVP_mc", MovieLibrary::build<PVP_mc>},
        {"PVP_target_mc", MovieLibrary::build<PVP_target_mc>},
        {"BlitzOfferChallengePopup_mc", MovieLibrary::build<BlitzOfferChallengePopup_mc>},
        {"BlitzStartChallengePopup_mc", MovieLibrary::build<BlitzStartChallengePopup_mc>},
        {"BlitzAcceptChallengePopup_mc", MovieLibrary::build<BlitzAcceptChallengePopup_mc>},
        {"BlitzFinishChallengePopup_mc", MovieLibrary::build<BlitzFinishChallengePopup_mc>},
        {"CollectionIndicator_mc", MovieLibrary::build<CollectionIndicator_mc>},
        {"MiniMarketPopup_mc", MovieLibrary::build<MiniMarketPopup_mc>},
        {"MiniMarketCard_mc", MovieLibrary::build<MiniMarketCard_mc>},
        {"MiniMarketPopupInfo_mc", MovieLibrary::build<MiniMarketPopupInfo_mc>},
        {"NPCMiniMarketPopup_mc", MovieLibrary::build<NPCMiniMarketPopup_mc>},
        {"NPCMiniMarketCard_mc", MovieLibrary::build<NPCMiniMarketCard_mc>},
        {"NPCMiniMarketRewardCard_mc", MovieLibrary::build<NPCMiniMarketRewardCard_mc>},
        {"BasicMarket_mc", MovieLibrary::build<BasicMarket_mc>},
        {"MarketItem_mc", MovieLibrary::build<MarketItem_mc>},
        {"BuyButton_mc", MovieLibrary::build<BuyButton_mc>},
        {"TabFactory_mc", MovieLibrary::build<TabFactory_mc>},
        {"IconTabFactory_mc", MovieLibrary::build<IconTabFactory_mc>},
        {"IconTabButton_mc", MovieLibrary::build<IconTabButton_mc>},
        {"SubTabFactory_mc", MovieLibrary::build<SubTabFactory_mc>},
        {"GradientSubTabFactory_mc", MovieLibrary::build<GradientSubTabFactory_mc>},
        {"SubTabButton_mc", MovieLibrary::build<SubTabButton_mc>},
        {"Farming_mc", MovieLibrary::build<Farming_mc>},
        {"InventoryWindow_mc", MovieLibrary::build<InventoryWindow_mc>},
        {"InventoryItem_mc", MovieLibrary::build<InventoryItem_mc>},
        {"CollectionItem_mc", MovieLibrary::build<CollectionItem_mc>},
        {"CollectionPopupInfo_mc", MovieLibrary::build<CollectionPopupInfo_mc>},
        {"LocationListPopup_mc", MovieLibrary::build<LocationListPopup_mc>},
        {"LocationListPopupView_mc", MovieLibrary::build<LocationListPopupView_mc>},
        {"CraftingIndicatorCard_mc", MovieLibrary::build<CraftingIndicatorCard_mc>},
        {"CraftingPopup_mc", MovieLibrary::build<CraftingPopup_mc>},
        {"CraftingView_mc", MovieLibrary::build<CraftingView_mc>},
        {"CraftingReward_mc", MovieLibrary::build<CraftingReward_mc>},
        {"CraftingCard_mc", MovieLibrary::build<CraftingCard_mc>},
        {"CraftingPopupInfo_mc", MovieLibrary::build<CraftingPopupInfo_mc>},
        {"ResourceFountainPopup_mc", MovieLibrary::build<ResourceFountainPopup_mc>},
        {"ResourceFountainView_mc", MovieLibrary::build<ResourceFountainView_mc>},
        {"RepeatableTurnInPopup_mc", MovieLibrary::build<RepeatableTurnInPopup_mc>},
        {"RepeatableTurnInView_mc", MovieLibrary::build<RepeatableTurnInView_mc>},
        {"WishingWellPopup_mc", MovieLibrary::build<WishingWellPopup_mc>},
        {"ConfirmWindow_mc", MovieLibrary::build<ConfirmWindow_mc>},
        {"NotEnoughWindow_mc", MovieLibrary::build<NotEnoughWindow_mc>},
        {"NotEnoughItem_mc", MovieLibrary::build<NotEnoughItem_mc>},
        {"BuyConsumableButton_mc", MovieLibrary::build<BuyConsumableButton_mc>},
        {"CompleteReward_mc", MovieLibrary::build<CompleteReward_mc>},
        {"BigRequirementContainer_mc", MovieLibrary::build<BigRequirementContainer_mc>},
        {"ScrollingRewards_mc", MovieLibrary::build<ScrollingRewards_mc>},
        {"RewardSelectionPopup_mc", MovieLibrary::build<RewardSelectionPopup_mc>},
        {"RewardSelectionItem_mc", MovieLibrary::build<RewardSelectionItem_mc>},
        {"BoostWindow_mc", MovieLibrary::build<BoostWindow_mc>},
        {"IntroPopup_mc", MovieLibrary::build<IntroPopup_mc>},
        {"Settings_mc", MovieLibrary::build<Settings_mc>},
        {"LanguagePopup_mc", MovieLibrary::build<LanguagePopup_mc>},
        {"LanguageItem_mc", MovieLibrary::build<LanguageItem_mc>},
        {"ProfileItem_mc", MovieLibrary::build<ProfileItem_mc>},
        {"EnterName_mc", MovieLibrary::build<EnterName_mc>},
        {"StatsWindow_mc", MovieLibrary::build<StatsWindow_mc>},
    });
}

} // namespace mirel::ui
