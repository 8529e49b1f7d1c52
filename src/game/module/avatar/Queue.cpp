/*
 * Runs an avatar's actions one after another. `Queue` only stores them: the manager starts the
 * front one, and an action reports through its callback without leaving the queue by itself,
 * except where a building has vanished or cannot be reached. An action that is called off forgets
 * its avatar and callback, so a late arrival or start finds nothing to do. Actions may remove
 * themselves or clear the queue while they run, which is why entries that leave are released only
 * at the end of the frame.
 */
#include "game/module/avatar/Queue.h"

#include "game/guided/GuidedExperienceManager.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarModule.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/flyText/FlyTextModule.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "hud/HUD.h"
#include "iso/pathfinding/PathFinder.h"
#include "iso/pathfinding/PathWalker.h"
#include "platform/Random.h"

namespace mirel::game {

namespace {

constexpr double QUEUED_ALPHA = 0.5;

} // namespace

// The action must not be null. It is already in the queue when its `setup` runs.
void Queue::add(std::shared_ptr<IQueueAction> action, std::string entryId) {
    _nodes.push_back({std::move(entryId), action});
    action->setup();
}

void Queue::remove() {
    if (_nodes.empty())
        return;
    // The front action may be the very one that is calling, as in `skipBuilding`, and must outlive
    // its own method.
    releaseAtFrameEnd(_nodes.front().data);
    _nodes.pop_front();
}

void Queue::clear() {
    // The queue is emptied first, so an action that looks at it while being disposed finds no
    // entries.
    for (const auto& node : std::exchange(_nodes, {})) {
        releaseAtFrameEnd(node.data);
        node.data->dispose();
    }
}

bool Queue::isInQueue(std::string_view entryId) const {
    return !entryId.empty() && std::ranges::find(_nodes, entryId, &QueueNode::uniqueID) != _nodes.end();
}

int Queue::maxNumUniqueItems() const {
    // Entries without an id belong to the building before them. With the ids "a", "", "b", "" this
    // gives 2, while `length` gives 4.
    return int(std::ranges::count_if(_nodes, [](const QueueNode& node) { return !node.uniqueID.empty(); }));
}

QueueAction_Work::QueueAction_Work(AvatarObject& avatar, engine::GameObject& building, Done onArrival)
    : _avatar(&avatar), _building(&building), _callback(std::move(onArrival)) {}

void QueueAction_Work::setup() {
    if (_building)
        _building->setAlpha(QUEUED_ALPHA);
}

void QueueAction_Work::handleAction() {
    if (!_avatar)
        return;
    if (!hasBuilding())
        skipBuilding();
    else if (walkToBuilding())
        _avatar->setAvatarState(AvatarObject::STATE_GOING_TO_WORK);
    else
        giveUp();
}

// Undoes the dimming of `setup` and halts the walk. The null avatar then makes `handleAction` and
// `arrive` return at once.
void QueueAction_Work::dispose() {
    if (_building)
        _building->setAlpha(1);
    if (_avatar)
        iso::PathWalker::instance().stopWalking(*_avatar, false);
    _building = nullptr;
    _avatar = nullptr;
    _callback = {};
}

// A disposed building may still be alive in memory, so the pointer alone does not tell.
bool QueueAction_Work::hasBuilding() const {
    return _building && !_building->disposed();
}

/// Tries one of the two sides that face the viewer, and then all round the building.
bool QueueAction_Work::walkToBuilding() {
    const auto& finder = iso::PathFinder::instance();
    const int x = toInt(_building->x());
    const int y = toInt(_building->y());
    // The footprint's x side stands for both sides, and a building without one counts as a single
    // tile.
    const int size = std::max(1, _building->footPrintX());

    const bool leftSide = platform::Random::next() > 0.5;
    // For a building of size 2 at (10, 20), the search starts at (10, 21) on the left side and at
    // (11, 20) on the right. The half tile added below shifts the goal off the tile's own point.
    const auto beside = leftSide ? finder.getNearestTile(x, y + size - 1, size + 2, 1)
                                 : finder.getNearestTile(x + size - 1, y, 1, size + 2);
    if (beside && walkTo(*beside + (leftSide ? Point(0, 0.5) : Point(0.5, 0))))
        return true;

    if (const auto around = finder.getNearestTile(x + size, y + size, size, size))
        return walkTo(*around);

    // The tutorial cannot go on without the work, so there the avatar walks through anything.
    if (const auto* guided = hud::HUD::instance().guided(); !guided || !guided->isActive())
        return false;
    const auto any = finder.getNearestTile(x, y, size, size, -1, -1, false);
    return any && walkTo(*any, true);
}

bool QueueAction_Work::walkTo(Point tile, bool forcePath) {
    return AvatarManager::instance().moveAvatarToPoint(*_avatar, tile.x, tile.y,
                                                       {this, &QueueAction_Work::arrive}, forcePath);
}

void QueueAction_Work::arrive() {
    if (!_avatar)
        return;
    // The manager leaves the walking animation on unless the arrival plays another.
    _avatar->playAnimation(AvatarObject::ANIM_IDLE);
    if (!hasBuilding())
        return skipBuilding();

    _building->setAlpha(1);
    AvatarManager::instance().avatarLookAtPoint(*_avatar, _building->x(), _building->y());
    // The entry is still at the front of the queue here; whoever takes the callback has to remove
    // it.
    _callback(*this);
}

void QueueAction_Work::giveUp() {
    // The place for the text is taken first, since clearing the queue disposes this action and
    // with it the link to the building.
    const Point at =
        gpurenderer::CoordinateConvertor::convertFromProjectionToScreenSpace(_building->projectionPoint);
    FlyTextModule::instance().spawnNotEnoughFlyTextFromLocation("noPathFound", at.x, at.y);
    AvatarManager::instance().clearQueue(_avatar);
}

/// The entries without an id that follow this one belong to the same building.
void QueueAction_Work::skipBuilding() {
    Queue* queue = _avatar->actionQueue();
    if (!queue)
        return;
    // The first removal drops this action itself. From "a", "", "b" two entries go, and "b" is
    // started.
    do
        queue->remove();
    while (queue->peek() && queue->peek()->uniqueID.empty());

    if (queue->peek())
        AvatarManager::instance().handleQueueAction(*_avatar);
    else
        _avatar->setAvatarState(AvatarObject::STATE_FREE);
}

QueueAction_PlayAnim::QueueAction_PlayAnim(AvatarObject& avatar, std::string animLabel, Done onFinished)
    : _avatar(&avatar), _animLabel(std::move(animLabel)), _callback(std::move(onFinished)) {}

void QueueAction_PlayAnim::handleAction() {
    if (!_avatar)
        return;
    const AnimationType* row = AvatarModule::instance().animationCodec().find(_animLabel);
    // `loop` counts the repeats after the first run: 2 gives three runs, while -1 is raised to
    // one.
    const double runs = row ? std::max(1.0, row->loop + 1.0) : 1;
    _avatar->playAnimation(_animLabel);
    // The length is that of the image now showing, so the animation has to be started before. A
    // run of 1.5 seconds with a `loop` of 1 takes 3000 ms.
    const Millis length(toInt64(_avatar->getCurrentAnimationTotalTime() * 1000 * runs));
    _clockId = Clock::reschedule(_clockId, {this, [this] { _callback(*this); }}, length);
}

void QueueAction_PlayAnim::dispose() {
    if (_avatar)
        _avatar->playAnimation(AvatarObject::ANIM_IDLE);
    // Without this the timer could still fire after the action was called off.
    Clock::cancel(_clockId);
    _avatar = nullptr;
    _callback = {};
}

} // namespace mirel::game
