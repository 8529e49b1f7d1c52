#pragma once

#include "platform/display/Sprite.h"

namespace mirel::engine {
class GameObject;
}

namespace mirel::iso {
class BuildableObject;
}

namespace mirel::guided {

/// What the rest of the game may ask of the tutorial's overlay.
// TODO: the other operations.
class IGuidedExperienceManager {
public:
    virtual ~IGuidedExperienceManager() = default;
    virtual bool isActive() const = 0;
};

/// The tutorial's overlay: its shade, pointer and hint. The HUD makes it.
// TODO: all of it.
class GuidedExperienceManager : public Tracked, public IGuidedExperienceManager {
public:
    const std::shared_ptr<display::Sprite>& sprite() const { return _sprite; }
    bool isActive() const override { return false; }
    void modelReady() {}
    void handleBadClick() {}
    void lockControls() {}
    void unlockControls() {}
    bool userClickedObject(engine::GameObject& /*object*/) { return true; }
    bool userExplored() { return true; }
    bool canPerformBuildableAction() const { return true; }
    void buildableStateChanged(iso::BuildableObject& /*buildable*/) {}
    void userReadyToCollect(const std::string& /*buildableUid*/) {}
    void userBoostedBuildable(const std::string& /*buildableUid*/) {}
    void pointToPos(Point /*stagePoint*/) {}
    std::string pointToBoostUID() const { return {}; }
    void stealUI(display::DisplayObject& /*clip*/, int /*pointAtX*/, int /*pointAtY*/, int /*rotation*/ = 0) {
    }
    void beaconIsGone() {}
    void addDoober(display::MovieClip& /*skin*/) {}
    void dooberIsGone(display::MovieClip& /*skin*/) {}
    void restoreStolenUI() {}
    void updateStolenSprite() {}
    void showPointer(const display::DisplayObject& /*target*/) {}
    void hidePointer() {}
    void setPointerRotation(double /*degrees*/) {}
    void userPurchase(const std::string& /*itemUid*/) {}
    void userCraftedItem(const std::string& /*recipeUid*/) {}
    void userClickedCraftButton(const std::string& /*recipeUid*/) {}
    std::string pointToCraftUID() const { return {}; }
    std::string pointToMarketItemUID() const { return {}; }
    void setPointToMarketTab_btn(display::DisplayObjectContainer* /*tab*/) {}

private:
    std::shared_ptr<display::Sprite> _sprite = create<display::Sprite>();
};

} // namespace mirel::guided
