/*
 * Moves objects along routes in straight legs. walkPath stores one walk per object and starts a
 * leg towards the node at the back of the path; update advances that leg, drops the node once it
 * is reached and starts the next leg from wherever the object then stands. Stopping and resuming
 * just set a flag on the walk, which update reads. A walk with a stop flag or no nodes left is
 * finished in update, so finish callbacks run there and not inside the call that asked for the
 * stop.
 */
#include "iso/pathfinding/PathWalker.h"

#include "engine/place/GameObject.h"
#include "foundation/Clock.h"
#include "gpurenderer/world/CoordinateConvertor.h"

#include <cmath>

namespace mirel::iso {

namespace {

using engine::GameObject;
using gpurenderer::CoordinateConvertor;

/// A hitch must not make walkers leap.
constexpr double LONGEST_STEP_SECONDS = 0.1;

Point aimInPixels(const PathNode& node) {
    return CoordinateConvertor::convertFromTileToWorldPixels(node.aim());
}

// Adds up the legs from the object's position, nearest node first, and gives up counting once the
// total passes the threshold.
bool isWorthRunning(const Path& path, const GameObject& object) {
    double length = 0;
    Point from = object.projectionPoint;
    for (auto node = path.rbegin(); node != path.rend(); ++node) {
        const Point to = aimInPixels(*node);
        length += std::exchange(from, to).distanceTo(to);
        if (length > object.runThreshold())
            return true;
    }
    return false;
}

void startLeg(GameObject& object, const PathNode& goal) {
    if (!object.pathWalkData())
        object.initPathWalkData();
    auto& leg = *object.pathWalkData();
    leg.prevLengthSqrd = -1;
    leg.goalWorldPos = aimInPixels(goal);

    const Point way = leg.goalWorldPos - object.projectionPoint;
    // A unit vector, so that speed times seconds gives the length of a step.
    leg.dirVec = {way.x, way.y};
    leg.dirVec.normalize();
    object.pathDirectionChange(leg.dirVec.x, leg.dirVec.y);
}

/// Answers whether the leg is done: its goal is passed, or less than about one step away.
bool stepAlongLeg(GameObject& object, double seconds) {
    auto& leg = *object.pathWalkData();
    const Point next =
        object.projectionPoint + Point(leg.dirVec.x, leg.dirVec.y) * object.moveSpeed() * seconds;
    leg.vecToGoal = {leg.goalWorldPos.x - next.x, leg.goalWorldPos.y - next.y};

    // The goal lies behind the direction of travel once the dot product turns negative. The object
    // is then put on the goal itself, not beyond it.
    const bool overshot = leg.dirVec.dot(leg.vecToGoal) < 0;
    const Point tile = CoordinateConvertor::convertFromProjectionToTile(overshot ? leg.goalWorldPos : next);
    object.moveTo(tile.x, tile.y);

    const double left = leg.vecToGoal.lengthSq();
    // With steps of 10 pixels and 10 left, the squared distance fell from 400 to 100; half of that
    // gain is 150, so the leg is done. The first step has nothing to compare with and counts a
    // gain of 1.
    const double gained = leg.prevLengthSqrd == -1 ? 1 : std::abs(left - leg.prevLengthSqrd);
    leg.prevLengthSqrd = left;
    return overshot || left <= gained / 2;
}

} // namespace

void PathWalker::walkPath(Path path, GameObject& object, FinishCallback onFinish, bool canRun) {
    Walk* walk = walkOf(object);
    // Reusing the entry keeps walkOf unambiguous, and the assignment below also clears a pending
    // stop.
    if (!walk)
        walk = _walks.emplace_back(std::make_shared<Walk>()).get();
    *walk = {&object, std::move(path), std::move(onFinish)};
    if (walk->path.empty())
        return;

    object.useRunSpeed = canRun && isWorthRunning(walk->path, object);
    startLeg(object, walk->path.back());
}

void PathWalker::stopWalking(const GameObject& object, bool useCallback) {
    Walk* walk = walkOf(object);
    if (!walk)
        return;
    walk->stopping = true;
    if (!useCallback)
        walk->onFinish = {};
}

void PathWalker::keepWalking(const GameObject& object, FinishCallback onFinish) {
    Walk* walk = walkOf(object);
    if (!walk)
        return;
    walk->stopping = false;
    if (onFinish)
        walk->onFinish = std::move(onFinish);
}

bool PathWalker::isObjectWalkingTo(const GameObject& object, int column, int row) const {
    const Path* path = getObjectWalkPath(object);
    // The front node is the destination, because paths are stored end first. The tenths inside the
    // tile are not compared.
    return path && !path->empty() && path->front().column == column && path->front().row == row;
}

const Path* PathWalker::getObjectWalkPath(const GameObject& object) const {
    const Walk* walk = walkOf(object);
    return walk ? &walk->path : nullptr;
}

void PathWalker::update() {
    const double seconds = std::min(std::abs(Clock::deltaTimeMS()) / 1000, LONGEST_STEP_SECONDS);

    // Finish callbacks start new walks, which wait for the next update.
    const auto walks = _walks;
    for (const auto& walk : walks) {
        GameObject* object = walk->object;
        if (!object || object->disposed()) {
            std::erase(_walks, walk);
        } else if (walk->stopping || walk->path.empty()) {
            finish(walk);
        } else if (stepAlongLeg(*object, seconds)) {
            // When this was the last node, the walk stays listed with an empty path and finishes
            // at the next update.
            walk->path.pop_back();
            if (!walk->path.empty())
                startLeg(*object, walk->path.back());
        }
    }
}

PathWalker::Walk* PathWalker::walkOf(const GameObject& object) const {
    const auto found =
        std::ranges::find(_walks, &object, [](const auto& walk) { return walk->object.get(); });
    return found == _walks.end() ? nullptr : found->get();
}

void PathWalker::finish(const std::shared_ptr<Walk>& walk) {
    // The walk leaves the list before its callback runs, so a callback that sends the same object
    // on gets a new entry. The caller's copy of the list keeps this one alive meanwhile.
    std::erase(_walks, walk);
    walk->onFinish(*walk->object);
}

} // namespace mirel::iso
