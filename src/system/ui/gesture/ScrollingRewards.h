#pragma once

#include "base/Text.h"
#include "foundation/Clock.h"

#include <deque>

namespace mirel::display {
class MovieClip;
}
namespace mirel::model {
class PlayerScalarItemType;
}

namespace mirel::ui {

/// Drifts the prizes of a chance reward through the three slots of a strip, in steps.
class ScrollingRewards : public Tracked {
public:
    static constexpr std::size_t NUM_IMAGES = 3;
    static constexpr Millis WAIT_TIME{1000};
    static constexpr double MOVE_PER_FRAME = 11.35;
    static constexpr int NUM_FRAMES = 20;

    /// The items that a lone "P(...)" or "R(...)" can still pay, last first.
    static std::deque<const model::PlayerScalarItemType*> prizesOf(const Strings& rewards);

    /// The strip has `rewardItem1` to `rewardItem3` and `bg`. With fewer than three prizes it stands still.
    /// Otherwise `onLoaded` runs once the first three pictures have been dealt with.
    void setRewards(display::MovieClip* strip, const Strings& rewards, Callback<> onLoaded = {});
    void destroy();

private:
    void startMoving();
    void move();
    void wrap();
    void loadIcon(const model::PlayerScalarItemType& prize);

    Weak<display::MovieClip> _rewardMC;
    std::deque<const model::PlayerScalarItemType*> _rewardList;
    /// Leftmost first.
    std::deque<std::shared_ptr<display::MovieClip>> _imageList;
    Callback<> _loadedCB;
    std::size_t _numImagesLoaded = 0;
    double _pitch = 0;
    int _frameCounter = 0;
    Clock::Id _timerID = 0;
};

} // namespace mirel::ui
