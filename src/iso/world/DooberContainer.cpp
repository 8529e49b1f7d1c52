/*
 * Keeps an invisible object in the place while items that spring from it may still be uncollected.
 * Each accepted item is tagged with the container's id and restarts the removal timer. When that
 * runs out, the container sends its gone command, unless the tutorial holds the drops.
 */
#include "iso/world/DooberContainer.h"

#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "iso/Tutorial.h"
#include "iso/world/Constants.h"
#include "iso/world/TagGenerator.h"
#include "iso/world/ViewCentre.h"

#include <fmt/format.h>

namespace mirel::iso {

namespace {

/// How long a container outlasts the slowest of its items.
constexpr Millis SPARE_TIME = 1s;

// One count for all containers keeps their ids apart: DooberContainer0, DooberContainer1 and so
// on.
struct ContainerCounter : Singleton<ContainerCounter> {
    int next = 0;
};

engine::GameObject::Setup nextContainerAt(Point tile) {
    if (tile == Point(-1, -1))
        tile = tileAtViewCentre();
    return {.objectId = fmt::format("{}{}", DooberContainer::OBJ_TYPE, ContainerCounter::instance().next++),
            .x = tile.x,
            .y = tile.y};
}

} // namespace

int DooberContainer::getAutoCollectWaitTime() {
    return constantOr("DOOBER_AUTO_COLLECT_WAIT", DOOBER_AUTO_COLLECT_WAIT);
}

int DooberContainer::getDooberWaitVariance() {
    return constantOr("DOOBER_WAIT_VARIANCE", DOOBER_WAIT_VARIANCE);
}

DooberContainer::DooberContainer(double x, double y)
    : GameObject(nextContainerAt({x, y})),
      _removal(this, &DooberContainer::leave,
               Millis(getAutoCollectWaitTime()) + Millis(getDooberWaitVariance()) + SPARE_TIME) {}

// Joins here because shared_from_this cannot be used in the constructor.
void DooberContainer::onCreated() {
    GameObject::onCreated();
    if (auto* engine = engine::Command::existing())
        engine->sPlace().addGOB(std::static_pointer_cast<GameObject>(shared_from_this()));
}

void DooberContainer::addDoober(const model::BaseCodec& codec, const std::string& uid,
                                std::int32_t quantity) {
    // Other rows use up no index and do not prolong the container's life.
    if (!codec.isItemTagged(uid, "@SHINY"))
        return;
    TagGenerator::instance().addDooberTags(objectId(), uid, quantity, toText(_dropIndex++));
    _removal.reset();
}

void DooberContainer::leave() {
    // Drops that the tutorial points at wait for the player's tap, and they go with their container.
    if (const auto* guide = tutorial(); guide && guide->holdsDoobers())
        return _removal.reset();
    TagGenerator::instance().sendGoneCommand(*this);
}

void DooberContainer::dispose() {
    // The timer goes first, so that it cannot call leave on a disposed object.
    _removal.destroy();
    GameObject::dispose();
}

} // namespace mirel::iso
