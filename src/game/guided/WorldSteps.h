#pragma once

#include "base/Instances.h"
#include "foundation/SpotLight.h"
#include "game/guided/IGuideStep.h"
#include "game/guided/MenuPointer.h"

namespace mirel::display {
class DisplayObject;
class MovieClip;
} // namespace mirel::display

namespace mirel::guided {

/// Has the player tap the guided quest's slot in the quest list. It guides only once.
class ItemTypeStep : public IGuideStep {
public:
    void doCurrentStep(const game::QuestStep& step, const std::string& questUid) override;
    void stop() override;
    const std::string& pointToQuestUID() const { return _pointToQuestUID; }

private:
    void pointAtSlot();

    std::string _pointToQuestUID;
    Weak<display::MovieClip> _questIcon_mc;
    bool _isComplete = false;
};

/// Has the player tap a building, and waits for one to be placed if need be.
class ClickBuildableStep : public IGuideStep, public Singleton<ClickBuildableStep> {
public:
    void doCurrentStep(const game::QuestStep& step, const std::string& questUid) override;
    void stop() override;
    bool userClickedObject(iso::BuildableObject& building) override;
    void beaconIsGone() override;

private:
    void search();

    /// Outlasts `stop`: other buildings stay refused until the step is complete.
    std::string _questKey;
};

/// Has the player boost a building. One that is past its wait or its action, before or while it is guided, is
/// boosted for free.
class BuildableBoostStep : public IGuideStep, public Singleton<BuildableBoostStep> {
public:
    void doCurrentStep(const game::QuestStep& step, const std::string& questUid) override;
    void stop() override;
    bool userClickedObject(iso::BuildableObject& building) override;
    bool allowsBuildableActions() const override { return true; }
    void stateChanged(iso::BuildableObject& building) override;
    void userBoostedBuildable(const std::string& buildableUid) override;
    const std::string& buildableUID() const { return _buildableUID; }

private:
    void search();
    void boostIfFinished(const iso::BuildableObject& building);

    std::string _buildableUID;
    /// The free boost is on its way: the building's later changes send no other.
    bool _freeBoostSent = false;
};

/// Has the player pick up the reward drops that lie about between two steps.
class ClickDooberStep : public IGuideStep, public Singleton<ClickDooberStep> {
public:
    static bool hasDoobers();

    void doCurrentStep(const game::QuestStep& step, const std::string& questUid) override;
    void stop() override;
    void addDoober(display::MovieClip& drop);
    bool isQueued(const display::MovieClip& drop) const;
    void dooberIsGone(display::MovieClip& drop);

private:
    void pointAt(display::MovieClip& drop);
    void goOnWhenAllAreGone();

    std::vector<Weak<display::MovieClip>> _queue;
};

/// Has the player enter explore mode and explore the cell that "TUT_EXPLORE_TILE" names.
class ExploreStep : public IGuideStep {
public:
    static constexpr double DEFAULT_BEACON_WIDTH = 150;

    void doCurrentStep(const game::QuestStep& step, const std::string& questUid) override;
    void stop() override;
    bool allowsExploring() const override { return true; }

private:
    void panToCell();
    void pointAtCell();
    /// The pointer, the hint and the light, over where the cell shows now.
    void placeOverCell();
    void _makeSpotlight(Point screenPoint);

    MenuPointer _menuItem;
    SpotLight _spotLight{0, 0.5, true};
    Point _cell;
};

/// Asks the player to travel, over a shade that lets every tap through.
class ClickFriendBarItemStep : public IGuideStep, public Singleton<ClickFriendBarItemStep> {
public:
    void doCurrentStep(const game::QuestStep& step, const std::string& questUid) override;
    void stop() override;
    void beaconIsGone() override;
};

} // namespace mirel::guided
