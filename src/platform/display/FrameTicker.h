#pragma once

#include "base/Instances.h"

#include <string_view>
#include <vector>

namespace mirel::display {

class DisplayObject;
class Timeline;

/// Advances the playing timelines and sends the two frame events. It knows only the objects that need it, so
/// a still tree costs nothing.
class FrameTicker : public Tracked, public Singleton<FrameTicker> {
public:
    /// Until the timeline stops.
    void animate(Timeline& timeline);
    /// Until the object has no listener of that type.
    void notify(DisplayObject& object, std::string_view type);

private:
    using Audience = std::vector<Weak<DisplayObject>>;

    friend class mirel::Factory;
    FrameTicker() = default;

    void onCreated() override;
    void enterFrame();
    void exitFrame();
    void broadcast(Audience& audience, std::string_view type);

    std::vector<Weak<Timeline>> _timelines;
    Audience _enterAudience;
    Audience _exitAudience;
    /// Room for the copies that a frame walks.
    std::vector<Weak<Timeline>> _timelinesAdvancing;
    Audience _told;
};

} // namespace mirel::display
