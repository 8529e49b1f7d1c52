/*
 * Drives one toon from way points, idle timers and work orders, and shows the result as command
 * lines sent through ToonCommand. init waits for the content model before setUpArt sends the art.
 * addWayPoint queues legs, pathTo starts one and schedules arrive, and arrive takes the next leg
 * or returns to idling. startWork begins at once or parks the order in _waitingWork while the art
 * or queued legs are outstanding, and playWork then feeds it through startWork again. The idle
 * callbacks do nothing while a leg is active or a WorkingToon exists.
 */
#include "game/module/toons/Toon.h"

#include "engine/Command.h"
#include "engine/place/GameObject.h"
#include "engine/place/SPlace.h"
#include "game/module/toons/StickAvatar.h"
#include "game/module/toons/ToonManager.h"
#include "loading/CMS.h"
#include "model/Model.h"
#include "model/content/ActionType.h"
#include "model/content/CoreCodecs.h"
#include "model/content/ToonDefinitionItem.h"

#include <cmath>

namespace mirel::game {

using skeleton::Point3d;

namespace {

model::Model& contentModel() {
    return model::Model::instance();
}

/// The address that the content manifest gives a file of the toons' art.
std::string artAddress(const std::string& file) {
    // An empty file name stays empty, so a missing picture is not turned into the address of the
    // bare folder.
    return file.empty() ? std::string() : loading::CMS::getFileUri("avatar/" + file);
}

void managerChanged() {
    ToonManager::instance().events.dispatchEvent(ToonManager::CHANGE);
}

} // namespace

void WorkingToon::start(const std::string& targetId, const std::string& targetOid, const std::string& actionUid,
                        std::int32_t time, std::optional<Point3d> point, const Point3d& at) {
    const auto& action = contentModel().actionCodec().getActionType(actionUid);
    _targetUid = targetId;
    _targetOid = targetOid;
    _targetLocation = point;
    _actionUid = actionUid;
    _ownLocation = at;

    ToonCommand::playAnimation(toon_id, action.animation, 1, time);
    if (const auto* equipable = action.equip) {
        // Kept by uid so that stop can look up the same equipable and name the same model and
        // target when it takes it off.
        _activeEquipable = equipable->uid;
        ToonCommand::equip(toon_id, equipable->modelFile, equipable->target, artAddress(equipable->artFile));
    }
    // A face value other than these two leaves the toon turned as it was.
    if (action.face == "target")
        faceTarget(at.x, at.y);
    else if (action.face == "camera")
        ToonCommand::setFacing(toon_id, 0, 1);
}

void WorkingToon::faceTarget(double ax, double ay) const {
    // The angle is in radians, counted from the positive x axis: from (10, 10) to a target at (10,
    // 30) it is atan2(20, 0), about 1.57.
    if (_targetLocation)
        ToonCommand::setFacing(toon_id, std::atan2(_targetLocation->y - ay, _targetLocation->x - ax), 1);
}

void WorkingToon::stop() {
    if (!_activeEquipable)
        return;
    const auto& equipable = contentModel().equipableCodec().getItemType(*_activeEquipable);
    ToonCommand::unequip(toon_id, equipable.modelFile, equipable.target);
}

Toon::Toon(std::string id, std::string place, bool isUserAvatar, bool isUsersToon)
    : id(std::move(id)), place(std::move(place)), isUserAvatar(isUserAvatar), isUsersToon(isUsersToon) {}

Toon::~Toon() {
    destroy();
}

void Toon::init(const std::string& toonUid) {
    char_uid = toonUid;
    // The listener is added only when the content is not ready; setUpArt removes it again.
    if (contentModel().ready())
        setUpArt();
    else
        contentModel().addEventListener(model::Model::COMPLETE, this, &Toon::setUpArt);
}

void Toon::setUpArt() {
    if (_artSetUp)
        return;
    // Set before anything below runs, because playWork at the end goes through startWork, which
    // would park the work again if the art still counted as missing.
    _artSetUp = true;
    contentModel().removeEventListeners(model::Model::COMPLETE, this);

    const auto& definition = contentModel().charDefinition().getItemType(char_uid);
    ToonCommand::setId(id);
    ToonCommand::doOutline(id, "true");
    // A definition without a model, motions or head sends nothing for them.
    if (!definition.body_file.empty())
        ToonCommand::setModel(id, "CMS:avatar/" + definition.body_file);

    Strings pack;
    // Each entry reads name=file*file. "walk=a*b" becomes
    // "walk=CMS:avatar/anim/a*CMS:avatar/anim/b"; an entry without "=" is left out of the pack.
    for (const auto& entry : definition.anims) {
        const auto equals = entry.find('=');
        if (equals == std::string::npos)
            continue;
        Strings files = split(entry.substr(equals + 1), "*");
        for (auto& file : files)
            file = "CMS:avatar/anim/" + file;
        pack.push_back(entry.substr(0, equals + 1) + join(files, "*"));
    }
    if (!pack.empty())
        ToonCommand::setAnimPack(id, join(pack, ","));
    ToonCommand::setZoom(id, definition.character_scale);
    if (!definition.head_texture.empty())
        ToonCommand::setTexture(id, artAddress(definition.head_texture.front()), artAddress(definition.body_texture));

    // The list is read only here, which is why useToonEquip has no effect once the art is set up.
    if (_toonEquip) {
        for (const auto& uid : split(*_toonEquip, ",")) {
            const auto& equipable = contentModel().equipableCodec().getItemType(uid);
            ToonCommand::setHeadFeature(id, equipable.target, artAddress(equipable.artFile));
        }
    }
    // Work ordered before the art was there starts now and takes the place of the greeting wave.
    if (_waitingWork)
        playWork();
    else
        playAnimation("wave", 10000, 1);
}

void Toon::addWayPoint(double dx, double dy, double dz, double endTime, std::uint32_t newPath) {
    const Point3d point{dx, dy, dz};
    // Clearing the time together with the legs keeps the sum in step with the queue. A new path of
    // 1000 ms followed by a leg of 500 ms goes 0, 1000, back to 0 as pathTo takes the first leg,
    // then 500: the leg under way is not part of the sum.
    if (newPath == 1) {
        _legs.clear();
        _queuedWalkingTime = 0;
    }
    _queuedWalkingTime = toInt(double(_queuedWalkingTime) + endTime);
    _legs.push_back({point, endTime, newPath});
    if (newPath == 1) {
        wayToNext();
        stopIdling();
    }
}

void Toon::wayToNext() {
    if (_legs.empty())
        return;
    // Copied out before the pop, which destroys the queue's own element.
    const Leg leg = _legs.front();
    _legs.pop_front();
    pathTo(leg.point.x, leg.point.y, leg.point.z, leg.duration, leg.newPath != 0);
}

void Toon::pathTo(double x, double y, double z, double time, bool newPath) {
    // Read before any leg field changes: during a leg these are points along the old one, so a new
    // path sets out from where the toon is now.
    const Point3d from{realX(), realY(), realZ()};
    const double heading = std::atan2(y - from.y, x - from.x);
    // The old leg's timer would otherwise fire during the new leg and end it early.
    if (_arrival != 0) {
        Clock::cancel(std::exchange(_arrival, 0));
        _legActive = false;
    }
    _arrival = Clock::schedule({this, &Toon::arrive}, Millis(time));
    _legStart = from;
    _legEnd = {x, y, z};
    // The position is already the end of the leg. realX and realY hide that while the leg is
    // active, but realZ does not, so the height changes at the start of the leg.
    position = {x, y, z};
    _queuedWalkingTime = toInt(double(_queuedWalkingTime) - time);
    _legStartTime = Clock::currentTimeMS();
    _legDuration = time;
    _legActive = true;
    ToonCommand::setFacing(id, heading);
    // The motion lasts 4 ms longer than the leg, so it is still playing when arrive is due.
    playAnimation(newPath ? "walk" : "run", toInt(time + 4), 1);
}

void Toon::arrive() {
    // Cleared first, since idleStance returns without doing anything while a leg is active.
    _legActive = false;
    _arrival = 0;
    if (!_legs.empty())
        return wayToNext();
    _queuedWalkingTime = 0;
    if (!_waitingWork)
        idleStance();
}

double Toon::realX() const {
    if (!_legActive)
        return position.x;
    // A leg of no time is at its end at once.
    if (_legDuration == 0)
        return _legEnd.x;
    // Straight-line motion by elapsed time: a leg from x 10 to x 30 over 2000 ms gives 10 + 20 *
    // 500 / 2000 = 15 after 500 ms.
    return _legStart.x + (_legEnd.x - _legStart.x) * (Clock::currentTimeMS() - _legStartTime) / _legDuration;
}

double Toon::realY() const {
    if (!_legActive)
        return position.y;
    if (_legDuration == 0)
        return _legEnd.y;
    return _legStart.y + (_legEnd.y - _legStart.y) * (Clock::currentTimeMS() - _legStartTime) / _legDuration;
}

// Takes time before loop, while ToonCommand takes loop before time: ("wave", 10000, 1) is sent as
// "wave,1,10000".
void Toon::playAnimation(const std::string& key, std::int32_t time, int loop) const {
    ToonCommand::playAnimation(id, key, loop, time);
}

void Toon::idleStance() {
    if (_legActive || _workToon)
        return;
    playAnimation("idleStance", 1500, 1);
    // idleStance hands over to the _idleEvent timer, and idleEvent resets that same timer after
    // each turn.
    _idleEvent.reset();
}

void Toon::idleEvent() {
    if (_legActive || _workToon)
        return;
    playAnimation("idleEvent", 3000, 1);
    _idleEvent.reset();
}

void Toon::stopIdling() {
    _idleStance.stop();
    _idleEvent.stop();
}

void Toon::startWork(const std::string& targetUid, const std::string& targetOid, const std::string& actionUid,
                     std::int32_t time, std::optional<Point3d> point) {
    _state = STATE_WORK;
    setEnrouteToWork(false);
    // Made even when the work has to wait, which keeps the idle callbacks quiet meanwhile. Its
    // target fields stay empty until start runs, so a listener to WORK_TOON_READY finds the object
    // but not yet its target.
    _workToon = std::make_unique<WorkingToon>(id);
    events.dispatchEvent(WORK_TOON_READY);
    stopIdling();

    const Work work{targetUid, targetOid, actionUid, time, point};
    if (!_artSetUp) {
        _waitingWork = work;
        return;
    }
    // playWork comes back through this check, so the order is parked once more if legs are still
    // queued by then. With 500 ms queued the timer is set for 501 ms.
    if (_queuedWalkingTime > 0) {
        _waitingWork = work;
        _workLater = Clock::reschedule(_workLater, {this, &Toon::playWork}, Millis(double(_queuedWalkingTime) + 1));
        return;
    }
    const Point3d at{realX(), realY(), realZ()};
    _workToon->start(targetUid, targetOid, actionUid, time, point, at);
    _workToon->faceTarget(at.x, at.y);
}

void Toon::playWork() {
    _workLater = 0;
    // Work stopped while it waited has no _workToon any more, so a late timer ends here.
    if (!_workToon || !_waitingWork)
        return;
    // Taken out as a copy first: startWork may fill _waitingWork again while it still reads the
    // strings passed to it.
    const Work work = *std::exchange(_waitingWork, std::nullopt);
    startWork(work.targetUid, work.targetOid, work.actionUid, work.time, work.point);
    managerChanged();
}

void Toon::stopWork() {
    if (_workToon) {
        _workToon->stop();
        _workToon = nullptr;
        _state = STATE_FOLLOW;
    }
    _idleStance.reset();
    managerChanged();
}

void Toon::setEnrouteToWork(bool value) {
    // Either value leaves the state at WORK, so clearing the flag does not make the toon free;
    // stopWork sets FOLLOW when it ends the work.
    _enrouteToWork = value;
    _state = STATE_WORK;
    managerChanged();
}

void Toon::boostWork() {
    if (_workToon)
        stopWork();
    playAnimation("celebrateHard", 3000, 1);
}

double Toon::getWalkSpeed() {
    // 0 stands for not read yet; the first call that finds a pace in the definition keeps it.
    if (_walkSpeed == 0)
        _walkSpeed = contentModel().charDefinition().getItemType(char_uid).walk_speed;
    return _walkSpeed;
}

double Toon::getRunSpeed() {
    if (_runSpeed == 0)
        _runSpeed = contentModel().charDefinition().getItemType(char_uid).run_speed;
    return _runSpeed;
}

double Toon::calculateMoveInterval(double destX, double destY) {
    const auto* object = engine::Command::instance().sPlace().getGOBByID(id);
    const double speed = getWalkSpeed();
    if (!object || speed == 0)
        return 0;
    // With a walk speed of 100, a point 30 and 40 away is 50 off and takes 10000 * 50 / 100 =
    // 5000.
    return 10000 * std::hypot(destX - object->x(), destY - object->y()) / speed;
}

std::uint32_t Toon::getHeight() const {
    const auto* display = StickAvatar::getAvatarInstance(id);
    return display ? toUint(display->height()) : 0;
}

// removeToon calls this and the destructor calls it again. Exchanging the timer ids for 0 keeps
// the second pass from cancelling an id that is already spent.
void Toon::destroy() {
    _idleStance.destroy();
    _idleEvent.destroy();
    // A pending arrival would start the idling again after the toon has gone.
    Clock::cancel(std::exchange(_arrival, 0));
    Clock::cancel(std::exchange(_workLater, 0));
    _legActive = false;
}

} // namespace mirel::game
