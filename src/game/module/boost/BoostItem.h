#pragma once

#include "platform/display/Sprite.h"
#include "system/ui/HeldTaps.h"
#include "system/ui/UseArtPopulateList.h"

namespace mirel::game {

class Consumable;

/// One offer of the boost window. A tap anywhere on its clip buys the boost and applies it.
class BoostItem : public Tracked {
public:
    /// Without a boost the clip is hidden. The clip takes no tap until the window has shown it for a moment:
    /// the window opens under a finger that was tapping the world, and its next tap, meant for a drop or a
    /// building, would buy the boost before the price could be read.
    BoostItem(const Consumable* boost, display::MovieClip& clip, std::string buildingId);

private:
    void onCreated() override;
    void describe();
    void buy();

    const Consumable* _boost;
    std::shared_ptr<display::MovieClip> _clip;
    std::string _buildingId;
    std::shared_ptr<ui::UseArtPopulateList> _cost;
    ui::HeldTaps _held;
};

/// A flourish for a boosted building.
class BoostAnimation : public display::Sprite {
private:
    void onCreated() override;
};

} // namespace mirel::game
