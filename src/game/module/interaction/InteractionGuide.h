#pragma once

#include "base/Tracked.h"
#include "engine/place/PropertyStore.h"
#include "platform/display/Filters.h"

namespace mirel::engine {
struct CursorData;
class IHostedMovie;
} // namespace mirel::engine

namespace mirel::platform {
struct XmlNode;
}

namespace mirel::game {

/// One group of the interaction table: what the pointer does over the things that the group matches.
// TODO: its targets, tests, cursor art, decal and tooltip.
class InteractionGroup {
public:
    std::string name;

    bool cursorObjectSnap = false;
    double cursorObjectSnapSize = 1;
    double cursorObjectSnapOffsetX = 0;
    double cursorObjectSnapOffsetY = 0;
    std::optional<display::GlowFilter> cursorObjectBorder;
    /// The name of the object property that lists anchors.
    std::string cursorObjectAnchors;
    bool cursorObjectNoSort = false;
    std::string cursorObjectSpriteId;
    std::string cursorObjectSpriteIdProperty;
};

/// Follows the pointer through the interaction table.
// TODO: read the table, keep its states, and drive the cursor, the ghost and the footprint.
class InteractionGuide : public Tracked {
public:
    void readXML(const platform::XmlNode&) {}
    void setState(const std::string& /*name*/) {}
    void setCursorStateDisplay(engine::IHostedMovie&) {}
    void setCursorDataDisplay(engine::IHostedMovie&) {}
    void setDefaultDecalProperties(const std::string&, int, int, int, int, double, double) {}
    void setCursorData(const engine::CursorData&) {}

    /// The current group of the current state; null until there is one.
    const InteractionGroup* currentGroup() const { return nullptr; }

    bool canMove(const engine::ObjectProperties&) const { return false; }
    bool doesSnap(const engine::ObjectProperties&) const { return false; }
};

} // namespace mirel::game
