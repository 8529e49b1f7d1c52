#pragma once

#include "base/Tracked.h"
#include "drive/Session.h"
#include "foundation/Log.h"

#include <functional>
#include <optional>
#include <string>

namespace mirel {

/// Runs `act`, then up to `frames` frames, while what `onDisk` reads is watched, and kills the game as that takes
/// its `killedAfter`th change: the kill leaves the game's files as they were at that moment, at 0 before any
/// change. Several things may change in one frame, so it looks whenever the game logs something. Answers whether
/// it struck before all was over.
inline bool killAtChange(drive::Session& game, int killedAfter, const std::function<std::string()>& onDisk,
                         const std::function<void()>& act, int frames) {
    std::string last = onDisk();
    int changes = 0;
    std::optional<drive::Session::DiskImage> struck;
    const auto look = [&] {
        if (struck)
            return;
        if (std::string now = onDisk(); now != last) {
            ++changes;
            last = std::move(now);
        }
        if (changes == killedAfter)
            struck = game.diskImage();
    };
    look();
    const Tracked watching;
    Log::events().addEventListener(Event::CHANGE, &watching, look);
    // What happens within the frames of `act` is struck too: the kill leaves the disk as it was then.
    if (act)
        act();
    for (int frame = 0; !struck && frame < frames; ++frame)
        game.step();
    Log::events().removeEventListeners(Event::CHANGE, &watching);
    game.kill(struck.value_or(game.diskImage()));
    return struck.has_value();
}

} // namespace mirel
