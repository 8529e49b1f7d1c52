/*
 * Keeps weak lists of playing timelines and of objects that listen for frame events, and serves
 * them once in each frame phase. Entries are not taken out when something stops or loses its
 * listener; the next frame drops them before it walks the list.
 */
#include "platform/display/FrameTicker.h"

#include "base/Snapshot.h"
#include "platform/FrameLoop.h"
#include "platform/movie/Timeline.h"

namespace mirel::display {
namespace {

using platform::FrameLoop;

// A second entry would advance a timeline, or tell an object, twice a frame.
template <class T>
void addOnce(std::vector<Weak<T>>& list, T& object) {
    if (std::ranges::find(list, &object, &Weak<T>::get) == list.end())
        list.emplace_back(&object);
}

} // namespace

void FrameTicker::onCreated() {
    FrameLoop::instance().add(platform::Phase::EnterFrame, {this, &FrameTicker::enterFrame});
    FrameLoop::instance().add(platform::Phase::ExitFrame, {this, &FrameTicker::exitFrame});
}

void FrameTicker::animate(Timeline& timeline) {
    addOnce(_timelines, timeline);
}

void FrameTicker::notify(DisplayObject& object, std::string_view type) {
    addOnce(type == DisplayEvent::ENTER_FRAME ? _enterAudience : _exitAudience, object);
}

void FrameTicker::enterFrame() {
    std::erase_if(_timelines, [](Timeline* timeline) { return !timeline || !timeline->isPlaying(); });
    forEachInCopy(_timelines, _timelinesAdvancing, [](const Weak<Timeline>& timeline) {
        // Asked again, because a timeline that advanced earlier in this walk may have stopped or
        // destroyed this one.
        if (timeline && timeline->isPlaying())
            FrameLoop::instance().guarded([&] { timeline->advance(); });
    });
    broadcast(_enterAudience, DisplayEvent::ENTER_FRAME);
}

void FrameTicker::exitFrame() {
    broadcast(_exitAudience, DisplayEvent::EXIT_FRAME);
}

void FrameTicker::broadcast(Audience& audience, std::string_view type) {
    std::erase_if(audience,
                  [&](DisplayObject* object) { return !object || !object->hasEventListener(type); });
    forEachInCopy(audience, _told, [&](const Weak<DisplayObject>& object) {
        if (!object)
            return;
        // A listener may let go of the last other reference to the object; this one keeps it alive
        // until the dispatch is over.
        const auto keepAlive = object->weak_from_this().lock();
        FrameLoop::instance().guarded([&] { object->dispatchEvent(type); });
    });
}

} // namespace mirel::display
