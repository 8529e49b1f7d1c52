#pragma once

#include "base/Geometry.h"

#include <random>

namespace mirel::drive {

class Session;

// Each gesture takes about as many frames as a finger would.
void tap(Session& session, Point point);
void drag(Session& session, Point from, Point to);
/// Two fingers about the middle of the stage, which end `factor` times as far apart.
void pinch(Session& session, double factor);

/// Plays at random. Its chance is its own, so it leaves the game's alone.
class Monkey {
public:
    Monkey(Session& session, std::uint64_t seed) : _session(session), _random(seed) {}

    void act();

    /// Plays on as a monkey of another seed would.
    void reseed(std::uint64_t seed) { _random.seed(seed); }

    /// Throws unless the game still answers a player: each window and mode can be left, and in a game that
    /// has them the market opens and closes and the world follows a drag. While the guide leads, its
    /// pointer must lead on.
    void proveAnswering();

    /// Closes every window and leaves every mode, as a player who is done with them would; throws when
    /// that changes nothing.
    void leaveWindowsAndModes();
    /// Leaves the game as a fresh one shows it: every window closed, every mode left and the menu open, as a
    /// player who has folded it opens it again; throws when the menu will not open.
    void leaveAsAtStart();
    /// One tap, or the back key, towards leaving what is open.
    void tapToLeave();

private:
    void tapInterface();
    void tapWorldObject();
    /// As a player who has lost the village scrolls back to it.
    void scrollBack();
    void tapAnywhere();
    void dragAnywhere();
    void pinchAnyhow();
    void pressBack();
    void waitAMoment();
    void jumpAhead();

    /// Closes what the device or the page shows by itself over the game, as a player would.
    void leaveOutsideScreens();
    void followTheGuide();
    void openAndCloseMarket();
    void dragTheWorld();

    std::size_t below(std::size_t count) { return _random() % count; }
    Point anywhere();
    /// A point of the stage at which the world itself takes the input.
    Point openGround();

    Session& _session;
    std::mt19937_64 _random;
};

} // namespace mirel::drive
