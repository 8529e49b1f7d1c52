#pragma once

#include "base/Events.h"
#include "base/Instances.h"

namespace mirel::iso {

/// A buildable has been initialised. Sent on the events of the renderer's `World`.
class ObjectEvent : public Event {
public:
    static constexpr std::string_view ADD_OBJECT = "addObject";

    ObjectEvent(std::string_view type, std::string oid, bool bubbles = false)
        : Event(type, bubbles), oid(std::move(oid)) {}

    std::string oid;
};

/// Turns the server's records into the tags that make buildables, characters and decals. The objects exist
/// once the engine has come to those tags.
class GameObjectFactory : public Singleton<GameObjectFactory> {
public:
    void createObject(const Value& record, bool preload = false);
    /// Both take the list of a place that is loading.
    void batchCreateObjects(const Value& records);
    void batchCreateDecals(const Value& records);
};

} // namespace mirel::iso
