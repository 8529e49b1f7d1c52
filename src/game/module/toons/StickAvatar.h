#pragma once

namespace mirel::game {

/// A stick figure of the older character system.
// TODO: the figures.
class StickAvatar {
public:
    static void clearInstances() {}
};

} // namespace mirel::game
