#pragma once

#include "base/Instances.h"
#include "foundation/Quiesce.h"
#include "game/guided/IGuideStep.h"
#include "game/guided/MenuPointer.h"
#include "system/ui/IModule.h"

namespace mirel::display {
class DisplayObjectContainer;
}

namespace mirel::guided {

/// Has the player buy a building in the market and place it. The market itself lifts the tab and the card.
class PlaceBuildableFromMarketStep : public IGuideStep,
                                     public Singleton<PlaceBuildableFromMarketStep>,
                                     public ui::IReposition {
public:
    void doCurrentStep(const game::QuestStep& step, const std::string& questUid) override;
    void stop() override;
    /// The player has chosen the building, and is about to place it.
    void userPurchase(const std::string& uid = {});
    const std::string& pointToMarketItemUID() const { return _pointToMarketItemUID; }
    /// The window's new size lays the menu out anew, and the arrow goes with its Place button.
    void reposition(int width, int height) override;

    /// The market's tab that has been lifted.
    Weak<display::DisplayObjectContainer> pointToTab_btn;

private:
    void pointAtConfirmButton();
    void onPlayModeChanged();
    static void startOver();

    std::string _pointToMarketItemUID;
    MenuPointer _button;
    /// Begins the step again when the placing has ended and nothing was placed.
    Quiesce _startOver{this, startOver, 1000ms};
};

/// Has the player craft a recipe at a station and collect it. The step's key reads "station:recipe".
///
/// It hands the step to `ClickBuildableStep` for the tap on the station, and takes it back when the station's
/// window opens. It ignores all notices while it has no step.
class CraftItemStep : public IGuideStep, public Singleton<CraftItemStep> {
public:
    void doCurrentStep(const game::QuestStep& step, const std::string& questUid) override;
    void stop() override;
    /// A step that has been handed over is not stopped by the tutorial's controller when it ends.
    void stopUnlessGuiding(const game::QuestStep* step);

    bool userClickedObject(iso::BuildableObject& building) override;
    void userOpenedWindow();
    void userClickedCraftButton();
    void userCraftedItem();
    void userReadyToCollect(const std::string& buildableUid);

    /// The recipe whose button the crafting window should lift.
    std::string recipeUID;

private:
    enum Hint { HINT_WINDOW = 2, HINT_CRAFTING, HINT_COLLECT };

    void handStepTo(IGuideStep& control);

    std::string _stationUid;
};

} // namespace mirel::guided
