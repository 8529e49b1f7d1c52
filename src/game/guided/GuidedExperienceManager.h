#pragma once

#include "game/guided/GuidedModal.h"
#include "game/guided/HintControl.h"
#include "hud/guided/Pointer.h"
#include "system/ui/IModule.h"

#include <limits>

namespace mirel::game {
class FlyTextHandler;
class QuestStep;
class QuestType;
} // namespace mirel::game
namespace mirel::iso {
class BuildableObject;
}

namespace mirel::guided {

class IGuideStep;

/// What the rest of the game may ask of the tutorial's overlay.
class IGuidedExperienceManager {
public:
    virtual ~IGuidedExperienceManager() = default;

    /// Guides the open step of the guided quest, be it accepted or not.
    virtual void handleGuideStep() = 0;
    virtual void hidePointer() = 0;
    /// Whether a step is being guided.
    virtual bool isActive() const = 0;
    virtual IGuidedModal& modal() = 0;
    /// Puts the pointer at the target's right edge.
    virtual void showPointer(const display::DisplayObject& target) = 0;
    virtual void setPointerRotation(double degrees) = 0;
    /// The player has chosen that building in the market.
    virtual void userPurchase(const std::string& itemUid) = 0;
    virtual std::string pointToSceneUID() const = 0;
    /// Lifts the clip above the shade, where it keeps its place and size on the screen, and gives back the
    /// one lifted before. The pointer goes to that point of `attachTarget`, which is the clip itself by
    /// default. Does nothing unless a step is guided or `activeOverride` is set.
    virtual void stealUI(display::DisplayObjectContainer& clip, double pointAtX, double pointAtY,
                         int pointerRotation = 0, display::DisplayObjectContainer* attachTarget = nullptr,
                         bool activeOverride = false, bool pointerAtBottom = false) = 0;
};

/// The tutorial's layer of the HUD: its shade, pointer and hint, and the one clip that is lifted above the
/// shade. The game tells it what the player does, and it passes that on to the step being guided.
class GuidedExperienceManager : public Tracked, public IGuidedExperienceManager, public ui::IReposition {
public:
    /// Until the content grants this scalar, the bars stay as the last step has left them.
    static constexpr char TUT_FINISH_SCALAR[] = "s_Tutorial_finish";

    GuidedExperienceManager();
    ~GuidedExperienceManager() override;

    const std::shared_ptr<display::Sprite>& sprite() const { return _sprite; }
    hud::Pointer& pointer() const { return *_pointer; }
    HintControl& hints() { return _hints; }
    GuidedModal& modal() override { return _modal; }
    bool isModalOnscreen() const { return _modal.shade->stage() && _modal.isEnabled(); }

    /// Starts following the quest book. The HUD calls it once it is ready.
    void modelReady();
    void handleGuideStep() override;
    void handleNextStepAfterDoober();
    bool isActive() const override;
    void reposition(int width, int height) override;

    // The pointer.
    void hidePointer() override;
    void showPointer(const display::DisplayObject& target) override;
    void setPointerRotation(double degrees) override;
    void movePointerToShade(Point screenPoint);
    /// Whether the arrow stands on the screen, over the world or over a lifted clip.
    bool showsPointer() const;
    /// The pointer's bounds in the shade's space.
    Rectangle getSpotlightHintRect() const;
    /// A tap that the step refuses: the pointer wiggles, and a line at the tap says where to tap instead, at
    /// the arrow or at the hint's button.
    void handleBadClick();
    /// A key that the step refuses, such as Escape on a window that it keeps open: the same, said at the
    /// arrow or the button.
    void handleRefusedKey();

    // Lifting.
    void stealUI(display::DisplayObjectContainer& clip, double pointAtX, double pointAtY,
                 int pointerRotation = 0, display::DisplayObjectContainer* attachTarget = nullptr,
                 bool activeOverride = false, bool pointerAtBottom = false) override;
    /// Lifts a card with the pointer at the upper middle of its part of that name, such as its price or its
    /// button, so that the arrow above the part leaves the card's name readable; at `otherwise` while the
    /// part does not show.
    void stealUIAtPart(display::DisplayObjectContainer& card, std::string_view part, Point otherwise);
    /// A reward drop is never given back: it leaves by itself once it is picked up.
    void stealDoober(display::DisplayObjectContainer& clip, double pointAtX, double pointAtY,
                     int pointerRotation = 0, display::DisplayObjectContainer* attachTarget = nullptr);
    void restoreStolenUI();
    void resetStolenDoobers();
    /// The clip that is lifted above the shade now, or null.
    const display::DisplayObject* liftedClip() const;
    /// Moves the lifted clip to where it would now be in its former parent.
    void updateStolenSprite();
    void justUpdateStolenSprite();

    // What takes taps: the bars and the menu, and the overlay itself.
    void lockControls();
    void unlockControls();
    void disableMouseEvents();
    void enableMouseEvents();

    // Whether the player may do that now.
    bool userClickedObject(iso::BuildableObject& building);
    bool canPerformBuildableAction() const;
    bool userExplored() const;

    // What has happened.
    void userPurchase(const std::string& itemUid) override;
    void userBoostedBuildable(const std::string& buildableUid);
    void buildableStateChanged(iso::BuildableObject& building);
    void userReadyToCollect(const std::string& buildableUid);
    void userCraftedItem(const std::string& recipeUid);
    void userClickedCraftButton(const std::string& recipeUid);
    void userOpenedWindow();
    void addDoober(display::MovieClip& skin);
    void dooberIsGone(display::MovieClip& skin);
    /// A drop has come down and takes taps: one of the tutorial's is picked up before the step goes on.
    void dooberLanded(const display::MovieClip& skin);
    /// Whether the drop is the tutorial's to point at, so that it must not collect itself.
    bool holdsDoober(const display::MovieClip& skin) const;
    bool holdsDoobers() const;
    void pointToPos(Point screenPoint);
    void beaconIsGone();

    // What the step wants a window to lift. Each is empty when it wants none.
    std::string pointToBoostUID() const;
    std::string pointToCraftUID() const;
    std::string pointToMarketItemUID() const;
    std::string pointToSceneUID() const override;
    std::string pointToQuestUID() const;
    display::DisplayObjectContainer* pointToMarketTab_btn() const;
    void setPointToMarketTab_btn(display::DisplayObjectContainer* tab);

private:
    void onCreated() override;
    void registerStepControls();
    IGuideStep* controlFor(const game::QuestStep& step);
    IGuideStep* controlForItem(const game::QuestStep& step);
    /// Null while the tutorial is not active.
    IGuideStep* guidingStep() const;
    bool guidesToDoobers() const;
    void _update();
    /// The hint's OK button while it shows, by which the step goes on when no arrow shows.
    const display::DisplayObject* hintButton() const;
    /// "Tap where the arrow points", or at the hint's button when no arrow shows, said just above that point
    /// of the screen, clear of the arrow and the bars.
    void sayWhereToTap(Point at);

    bool canLift(const display::DisplayObject& clip) const;
    void beginLift(display::DisplayObjectContainer& clip, Point pointAt, int pointerRotation,
                   display::DisplayObjectContainer* attachTarget);
    void finishLift();
    void followFormerParent();

    bool checkBadClick(const iso::BuildableObject& building);
    void showBadClickHint(const game::QuestType& quest, const std::string& buildableUid,
                          const std::string& textKey);
    void endBadClickHint();

    std::shared_ptr<display::Sprite> _sprite = create<display::Sprite>();
    std::shared_ptr<hud::Pointer> _pointer;
    /// Says where to tap; made at the first refusal.
    std::shared_ptr<game::FlyTextHandler> _lines;
    HintControl _hints;
    GuidedModal _modal;
    /// The controllers that serve a single step.
    std::vector<std::unique_ptr<IGuideStep>> _ownSteps;

    hud::StolenSpriteHolder _stolenSpriteHolder;
    bool _addPointerAtBottomLayer = false;

    int _invalidClickCount = 0;
    int _maxInvalidClicks = std::numeric_limits<std::int32_t>::max();
    /// The quest whose hint has been shown, or whose building the player has found.
    const game::QuestType* _badClickQuest = nullptr;
};

} // namespace mirel::guided
