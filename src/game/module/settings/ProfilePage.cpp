/*
 * Fills the profile tab: name, level and portrait directly on the skin, statistics through a
 * vertical carousel. The constant PROFILE_STATS_SCALARS supplies the scalar uids, the factory
 * makes the ProfileItem rows, and a row looks up its label and the player's amount when it is
 * given a uid. exit takes the carousel down before the base class leaves the page.
 */
#include "game/module/settings/ProfilePage.h"

#include "engine/CommandHandler.h"
#include "foundation/Utilities.h"
#include "game/module/rewardSelection/RewardSelectionModule.h"
#include "game/module/settings/SettingsModule.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "platform/display/Display.h"
#include "system/ui/gesture/CachedGestureItem.h"

#include <fmt/format.h>

namespace mirel::game {

namespace {

/// One statistic: a scalar's label and the player's amount.
class ProfileItem : public ui::CachedGestureItem {
public:
    ProfileItem() { _setItemSprite(hud::requireSkin("ProfileItem_mc")); }

    // The skin is made once in the constructor and only its texts change here, so both fields are
    // written on each call; a label without a value clears the text left by an earlier uid.
    void setData(const std::string& uid) {
        const model::StringValue& label = *hud::scalarRow(uid).label;
        _sprite->setChildHtml("desc_txt", label.hasValue() ? label.toString() : "");
        _sprite->setChildHtml("amount_txt", fmt::format("{}", model::player().getScalar(uid)));
    }
};

class ProfileGestureItemFactory : public ui::PooledItemFactory<std::string, ProfileItem> {
    std::shared_ptr<ProfileItem> makeItem() override { return create<ProfileItem>(); }
};

} // namespace

void ProfilePage::init() {
    Utilities::setDynamicText(_skin, true);
    _skin.setChildHtml("title_txt", hud::textOf("SETTINGS_PROFILE_TAB_LABEL"));
    // The field takes HTML, so a name with "<" in it must be escaped to show as typed.
    hud::UIHelper::setFittedText(_skin.findText("name_txt"), escapeHtml(model::player().getName()));
    _skin.setChildHtml("desc_txt",
                       fmt::format("{}: {}", hud::textOf("LEVEL_LABEL"), model::player().level()));
    showPortrait();
    hud::onClick(_skin, "changeName_btn", this, [] {
        engine::CommandHandler::instance().sendCommand("showEnterNamePopup");
        hud::HUD::instance().closeWindow();
    });
    showStatistics();
    logOptionsAction("profile_open");
}

void ProfilePage::showPortrait() {
    // A value of 0 selects the female portrait. If the table has no such item, the portrait holder
    // is left as it is.
    const bool male = model::player().getScalar("s_genderMale") > 0;
    const auto& portraits = RewardSelectionModule::instance().rewardSelectionItemCodec();
    if (const auto* portrait = portraits.find(male ? "gender_male_item" : "gender_female_item"))
        hud::loadIntoHolder(portrait->getIconURN(), _skin.findClip("player_portrait_mc"));
}

void ProfilePage::showStatistics() {
    auto* footprint = _skin.findClip("profileCarousel_mc.carouselFootprint_mc");
    if (!footprint)
        return;
    const auto factory = create<ProfileGestureItemFactory>();
    // The uids are separated by spaces: "a b" makes two rows.
    factory->setData(split(hud::constantText("PROFILE_STATS_SCALARS"), " "));
    _statistics.setup(*footprint, factory, ui::GestureCarousel::VERTICAL_MODE);
    _statistics.setupScrollBar(_skin);
}

void ProfilePage::exit() {
    _statistics.destroy();
    IActiveSettingsPage::exit();
}

} // namespace mirel::game
