#pragma once

#include "base/Text.h"
#include "base/Tracked.h"
#include "foundation/Clock.h"

#include <vector>

namespace mirel::display {
class DisplayObject;
}

namespace mirel::ui {

/// Keeps what spends gems from taking taps until it has been on screen for a moment. A window that opens
/// under a finger, after a tap on the world or on another window's button, would otherwise take that finger's
/// next tap, meant for what stood there before, as a purchase that the player never saw. The moment counts
/// from when all that is held shows: a window filled while it waits its turn behind another, or whose skin
/// came before it opened, is held from when it opens.
class HeldTaps : public Tracked {
public:
    /// How long a new window's offers wait for the player to see them.
    static constexpr Millis SETTLE_TIME{500};

    /// Whether a price list ("3*GEMSTONE", ...) asks for gems.
    static bool asksForGems(const Strings& cost);

    /// Holds the object and all it holds, with those already held, from now on. An object that is gone by
    /// the end of the hold is left alone.
    void hold(display::DisplayObject& object);
    bool holding() const { return _timer != 0 || _waitingForStage; }

private:
    void watchStage();
    void release();

    std::vector<Weak<display::DisplayObject>> _objects;
    Clock::Id _timer = 0;
    bool _waitingForStage = false;
};

} // namespace mirel::ui
