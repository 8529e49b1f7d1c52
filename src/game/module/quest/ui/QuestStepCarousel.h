#pragma once

#include "engine/physics/Mutator.h"
#include "model/player/PlayerQuests.h"
#include "system/ui/HeldTaps.h"
#include "system/ui/gesture/CachedGestureItem.h"

namespace mirel::game {

/// The card of one step of a quest: what to do, how far the player is, where to go and the price of skipping
/// it.
class QuestStepProgressIndicator : public ui::CachedGestureItem {
public:
    explicit QuestStepProgressIndicator(QuestProgressPtr quest) : _quest(std::move(quest)) {}

    /// `stepIndex` counts hidden steps too.
    void setData(std::size_t stepIndex);
    void reset() override;

private:
    using Action = void (*)(const std::string& link);

    void onCreated() override;
    const QuestStep& step() const { return *_quest->getType().steps[_stepIndex]; }
    bool isComplete() const { return _quest->countAt(_stepIndex) >= step().count; }

    void configure();
    void showProgress();
    void showPurchase();
    void showShortcuts();
    void showHintPanel();
    void showRewards();
    void setAction(display::MovieClip* button, Action action);
    void dropHandlers();

    void onPlayerChanged();
    void onSlide();
    /// Moves the hint drawer to `x`, its back's right end staying where it is.
    void placeHintPanel(double x);
    void onPurchase();

    QuestProgressPtr _quest;
    std::size_t _stepIndex = 0;
    bool _showsComplete = false;
    double _hintPanelX = 0;
    /// Where the drawer's back ends, in the drawer's space when it is closed.
    double _hintBackRight = 0;
    engine::Mutator _slide;
    ui::HeldTaps _held;
};

/// The cards of a quest's visible steps.
class QuestStepCarousel : public ui::GestureCarousel {
public:
    void init(display::MovieClip& windowSkin, const QuestProgressPtr& quest);
};

} // namespace mirel::game
