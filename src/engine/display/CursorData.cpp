/*
 * Resets and prints the record of what is under the pointer.
 */
#include "engine/display/CursorData.h"

#include "engine/place/GameObjectOld.h"
#include "iso/world/DecalObject.h"

#include <fmt/format.h>

namespace mirel::engine {
namespace {

std::string describe(const GameObject* object) {
    return object ? fmt::format("[{} {}]", object->objType(), object->objectId()) : "null";
}

std::string describe(const GameObjectOld* object) {
    return object ? object->toString() : "null";
}

} // namespace

// Fields not named here fall back to their defaults, which empties the object references. A new
// field that must survive a clear has to be added to the list.
void CursorData::clear() {
    *this = {.xOffset = xOffset, .yOffset = yOffset, .index = index};
}

// References that yield no object print as "null".
std::string CursorData::toString() const {
    return fmt::format(
        "offset: {},{}\rplayGob: {}\rtoolsGob: {}\rdecalGob: {}\risoDecal: {}\rtileIndex{}\r----", xOffset,
        yOffset, describe(playGob.get()), describe(toolsGob.get()), describe(decalGob.get()),
        describe(isoDecal.get()), index);
}

} // namespace mirel::engine
