#pragma once

#include "base/Events.h"

namespace mirel::engine {

/// The events that pass between a world load, its loading screen and the engine.
struct LoadingScreenEvents {
    static constexpr std::string_view LOADCOMPLETE = "LOADCOMPLETE";
    static constexpr std::string_view ANIMCOMPLETE = "ANIMCOMPLETE";
    static constexpr std::string_view PROGRESS = "PROGRESSCHANGE";
    static constexpr std::string_view LOADFAILED = "LOADFAILED";
    static constexpr std::string_view DATACHANGE = "DATACHANGE";
};

/// A place has loaded and starts to run.
class MapLoadedEvent : public Event {
public:
    static constexpr std::string_view MAP_LOADED = "mapLoaded";

    MapLoadedEvent() : Event(MAP_LOADED) {}
};

/// A window's opening animation has finished.
class TransitionCompleteEvent : public Event {
public:
    static constexpr std::string_view TRANSITIONCOMPLETE = "transitioncomplete";

    explicit TransitionCompleteEvent(std::string_view type = TRANSITIONCOMPLETE, bool bubbles = false)
        : Event(type, bubbles) {}
};

} // namespace mirel::engine
