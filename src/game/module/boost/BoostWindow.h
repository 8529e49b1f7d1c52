#pragma once

#include "base/Tracked.h"
#include "system/ui/IWindow.h"

#include <string>
#include <vector>

namespace mirel::display {
class MovieClip;
}

namespace mirel::game {

class BoostItem;
class Buildable;
class SequenceStep;

/// Shows how long a building still has to wait or work, and offers boosts that would finish it.
class BoostWindow : public Tracked, public ui::IWindow {
public:
    /// `stepNumber` counts from 1.
    BoostWindow(std::string buildingId, const std::string& buildableUid, int stepNumber, int secondsLeft,
                int totalSeconds);

    void doOpen() override;
    void doClose() override;
    void onScale() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onCreated() override;
    void takeSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void findBoostClips();
    void populateBoostItems();
    void writeTexts();
    double secondsLeft() const;
    /// The label of what the building is crafting; empty when it crafts nothing.
    std::string craftedItemName() const;
    bool isOver() const;
    void showProgress();
    void update();

    std::shared_ptr<display::MovieClip> _skin;
    std::string _buildingId;
    const Buildable& _buildable;
    /// Null when the sequence has no such step.
    const SequenceStep* _step = nullptr;
    int _totalTime;
    int _secondsLeftAtStart;
    double _start;
    double _autoCloseTime;
    std::vector<std::shared_ptr<display::MovieClip>> _boostClips;
    std::vector<std::shared_ptr<BoostItem>> _offers;
};

} // namespace mirel::game
