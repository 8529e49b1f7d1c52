#pragma once

#include "base/Instances.h"

#include <string_view>

namespace mirel::iso {

/// How the world answers taps. The names are also states of the engine's interaction table.
class PlayMode {
public:
    static const PlayMode PLAY;
    static const PlayMode EDIT;
    static const PlayMode PLAY_EXPLORE;
    static const PlayMode ROTATE;
    static const PlayMode MOVE;
    static const PlayMode STORE;
    static const PlayMode SELL;
    static const PlayMode PLACE_NEW;
    static const PlayMode PLACE_FROM_INVENTORY;
    static const PlayMode USE_INVENTORY;

    /// Null when no mode has that name.
    static const PlayMode* named(std::string_view name);

    PlayMode(const PlayMode&) = delete;

    std::string_view name() const { return _name; }
    bool equals(const PlayMode* other) const { return other && *this == *other; }
    bool operator==(const PlayMode&) const = default;

private:
    constexpr explicit PlayMode(std::string_view name) : _name(name) {}

    std::string_view _name;
};

/// Returns the world to its resting mode, and passes every change of mode on to the engine.
class PlayModeManager : public Tracked, public Singleton<PlayModeManager> {
public:
    /// Starts passing changes on.
    void init();

    /// Sets the resting mode, for when a window or an action ends.
    void setPlayMode();
    bool isPlayingOrExploring() const;

private:
    friend class mirel::Factory;
    PlayModeManager() = default;

    void onPlayModeChanged();
};

} // namespace mirel::iso
