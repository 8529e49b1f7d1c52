#pragma once

#include "base/Text.h"
#include "system/ui/gesture/CachedGestureItem.h"

namespace mirel::display {
class BitmapData;
}

namespace mirel::hud {

/// Item art for `MakeArtPopulateList`: a fresh skin each. Their library must be loaded.
struct BigRequirementContainer {
    BigRequirementContainer();
    std::shared_ptr<display::MovieClip> sprite;
};

struct RequirementIconContainer {
    RequirementIconContainer();
    std::shared_ptr<display::MovieClip> sprite;
};

/// One card of the reward strip: an amount of something, or something newly unlocked.
class CompleteRewardCard : public ui::CachedGestureItem {
public:
    static constexpr const char* REWARD_TYPE_STRING_UID = "CompleteReward_Rewards";
    static constexpr const char* UNLOCKED_TYPE_STRING_UID = "CompleteReward_Unlocked";

    /// Takes "amount*uid" for a reward, and a bare uid for an unlock.
    void setData(const std::string& text);

private:
    void onCreated() override;
    void showIcon(const std::shared_ptr<display::BitmapData>& picture);

    /// Whose icon is wanted now: a pooled card may still get that of its last item.
    std::string _uid;
};

/// Makes the cards of the strip as they come into view, and reuses those that leave it.
class CompleteRewardGestureItemFactory : public ui::PooledItemFactory<std::string, CompleteRewardCard> {
private:
    std::shared_ptr<CompleteRewardCard> makeItem() override { return create<CompleteRewardCard>(); }
};

/// The strip of cards in the level-up and quest popups.
class CompleteRewardCarousel : public ui::GestureCarousel {
public:
    void init(display::MovieClip& footprint, const Strings& cards);
};

} // namespace mirel::hud
