#pragma once

#include "foundation/Quiesce.h"
#include "skeleton/math/Quat4d.h"

#include <deque>

namespace mirel::game {

/// The work of a toon at a building: the animation of its action, the equipment it carries meanwhile and
/// where it looks.
class WorkingToon {
public:
    explicit WorkingToon(std::string toonId) : toon_id(std::move(toonId)) {}

    void start(const std::string& targetId, const std::string& targetOid, const std::string& actionUid,
               std::int32_t time, std::optional<skeleton::Point3d> point, const skeleton::Point3d& at);
    /// Turns towards the target point, when there is one, from (ax, ay).
    void faceTarget(double ax, double ay) const;
    void stop();

    const std::string& target_uid() const { return _targetUid; }
    const std::string& target_oid() const { return _targetOid; }
    const std::optional<skeleton::Point3d>& target_location() const { return _targetLocation; }

    const std::string toon_id;

private:
    std::string _targetUid;
    std::string _targetOid;
    std::string _actionUid;
    std::optional<std::string> _activeEquipable;
    std::optional<skeleton::Point3d> _targetLocation;
    skeleton::Point3d _ownLocation;
};

/// The logic of one stick-figure character: its art from its character definition, where it is as it slides
/// from way point to way point, its idling, and its work at a building. It shows all of it through toon
/// command lines to the display registered under its id, and draws nothing itself.
class Toon : public Tracked {
public:
    static constexpr std::string_view STATE_FOLLOW = "FOLLOW";
    static constexpr std::string_view STATE_WORK = "WORK";
    static constexpr std::string_view WORK_TOON_READY = "workToonReady";
    static constexpr std::string_view PLACE_START = "start";

    Toon(std::string id, std::string place = std::string(PLACE_START), bool isUserAvatar = false,
         bool isUsersToon = false);
    ~Toon() override;

    /// Sets up the art now when the content is there, else once it is.
    void init(const std::string& toonUid);
    /// Uids of equipables for the head, joined by ","; only before the art is set up.
    void useToonEquip(const std::string& args) { _toonEquip = args; }

    /// A new path (1) drops the legs queued before; any other flag waits behind them.
    void addWayPoint(double dx, double dy, double dz, double endTime, std::uint32_t newPath);
    void wayToNext();
    void pathTo(double x, double y, double z, double time, bool newPath = false);

    /// The current position; during a leg, the point along it.
    double realX() const;
    double realY() const;
    double realZ() const { return position.z; }
    void setRealX(double x) { position.x = x; }
    void setRealY(double y) { position.y = y; }
    void setRealZ(double z) { position.z = z; }

    void playAnimation(const std::string& key, std::int32_t time, int loop = 1) const;
    void startWork(const std::string& targetUid, const std::string& targetOid, const std::string& actionUid,
                   std::int32_t time, std::optional<skeleton::Point3d> point);
    void stopWork();
    void boostWork();
    void setEnrouteToWork(bool value);
    bool isEnrouteToWork() const { return _enrouteToWork; }
    const std::string& state() const { return _state; }
    void setState(std::string_view state) { _state = state; }
    WorkingToon* workToon() const { return _workToon.get(); }
    std::int32_t queuedWalkingTime() const { return _queuedWalkingTime; }
    bool walking() const { return _legActive; }
    bool artSetUp() const { return _artSetUp; }

    double getWalkSpeed();
    double getRunSpeed();
    /// Milliseconds to walk from the toon's world object to the point; 0 without the object or a pace.
    double calculateMoveInterval(double destX, double destY);
    std::uint32_t getHeight() const;
    bool halt() { return true; }
    bool wait() { return true; }
    bool resume() { return true; }
    void destroy();

    std::string id{"-1"};
    std::string place{PLACE_START};
    bool isUserAvatar = false;
    bool isUsersToon = false;
    std::string char_uid{"NONE"};
    EventDispatcher events;
    skeleton::Point3d position;

private:
    struct Leg {
        skeleton::Point3d point;
        double duration;
        std::uint32_t newPath;
    };
    struct Work {
        std::string targetUid;
        std::string targetOid;
        std::string actionUid;
        std::int32_t time;
        std::optional<skeleton::Point3d> point;
    };

    void setUpArt();
    void arrive();
    void idleStance();
    void idleEvent();
    void playWork();
    void stopIdling();

    std::string _state{STATE_FOLLOW};
    bool _legActive = false;
    skeleton::Point3d _legStart;
    skeleton::Point3d _legEnd;
    double _legStartTime = 0;
    double _legDuration = 0;
    Clock::Id _arrival = 0;
    Clock::Id _workLater = 0;
    bool _enrouteToWork = false;
    std::unique_ptr<WorkingToon> _workToon;
    std::int32_t _queuedWalkingTime = 0;
    std::optional<Work> _waitingWork;
    double _walkSpeed = 0;
    double _runSpeed = 0;
    std::optional<std::string> _toonEquip;
    bool _artSetUp = false;
    std::deque<Leg> _legs;
    Quiesce _idleStance{this, &Toon::idleStance, 3000ms};
    Quiesce _idleEvent{this, &Toon::idleEvent, 10000ms};
};

} // namespace mirel::game
