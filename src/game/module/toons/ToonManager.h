#pragma once

#include "base/Instances.h"
#include "engine/tags/Tag.h"
#include "game/module/toons/Toon.h"

namespace mirel::game {

/// The toons by id. An id is the decimal text of an integer: one that is not is never found by `get`.
class ToonLib {
public:
    void add(std::shared_ptr<Toon> toon);
    std::vector<Toon*> getAll() const;
    /// The player's toons in the place, the user avatar aside.
    std::vector<Toon*> getUsersToons(std::string_view place = Toon::PLACE_START) const;
    std::uint32_t getTotalNumToons() const;
    Toon* getUserAvatar() const;
    std::vector<Toon*> getFollowers() const { return getToonsByState(Toon::STATE_FOLLOW); }
    std::vector<Toon*> getWorkers() const { return getToonsByState(Toon::STATE_WORK); }
    void remove(std::int32_t toonId);
    Toon* get(std::int32_t toonId) const;
    /// A player's toon, not the user avatar, neither working nor on its way to work.
    Toon* getAvailableWorker() const;
    bool isUserAvatarAvailable() const;
    std::vector<Toon*> getToonsByState(std::string_view state, std::string_view place = Toon::PLACE_START) const;

private:
    StringMap<std::shared_ptr<Toon>> _toons;
};

/// Adds and removes toons and sets them to work, keeping count in the player scalar "WORKER" of the toons
/// that are free to take work. Made at its first use, which sets that count to 0.
class ToonManager : public Tracked, public Singleton<ToonManager> {
public:
    static constexpr std::string_view WORKER_CONST = "WORKER";
    static constexpr std::string_view CHANGE = "change";

    void addToon(const std::string& id, const std::string& charUid, double px = 0, double py = 0,
                 const std::string& place = std::string(Toon::PLACE_START), bool isUserAvatar = false,
                 bool isUsersToon = false);
    void removeToon(std::int32_t id);
    void setIsEnrouteToWork(std::int32_t toonId);
    void doWork(std::int32_t toonId, const std::string& actionUid, std::int32_t workTime,
                const std::string& targetUid, const std::string& targetOid, double targetX = 0,
                double targetY = 0);
    void stopWork(std::int32_t toonId);
    void boostWork(std::int32_t toonId);
    void mount(std::int32_t = 0) {}
    void groupEngageTarget(double, double, double) {}
    void navFollowersToPoint(double, double, double, double) {}
    void moveToon(std::int32_t toonId, double x, double y, double z, double interval);

    ToonLib lib;
    EventDispatcher events;

private:
    friend class mirel::Factory;
    ToonManager() = default;

    void onCreated() override;
    void changed() { events.dispatchEvent(CHANGE); }
};

/// The command lines by which toon logic drives the display registered under a toon's id. Each operation
/// sends one line through the front controller.
class ToonCommand {
public:
    static void setId(const std::string& id);
    static void doOutline(const std::string& id, const std::string& on);
    static void setModel(const std::string& id, const std::string& address);
    static void setAnimPack(const std::string& id, const std::string& pack);
    static void setZoom(const std::string& id, double zoom);
    static void setTexture(const std::string& id, const std::string& head, const std::string& body);
    static void setHeadFeature(const std::string& id, const std::string& layer, const std::string& address);
    static void playAnimation(const std::string& id, const std::string& key, int loop, std::int32_t time);
    static void equip(const std::string& id, const std::string& modelFile, const std::string& target,
                      const std::string& artAddress);
    static void unequip(const std::string& id, const std::string& modelFile, const std::string& target);
    static void setFacing(const std::string& id, double radians, std::int32_t time = 200);
    static void say(const std::string& id, const std::string& speech);
    static void sendOSlide(const std::string& id, double x, double y, std::int32_t time);

    /// "$echo [O_CLIENTEVENT]|id|verb|arguments".
    static std::string clientEventLine(const std::string& id, std::string_view verb, const std::string& arguments);
};

/// The way-point tags of the toon package: each gives a toon a leg of a path and then hands the line to the
/// earlier engine's own tag of that kind. They are registered only in a host that has that engine.
class O_SLIDE : public engine::Tag {
public:
    O_SLIDE() : Tag("O_SLIDE") {}
    bool exec(const engine::TagFields& fields) override;
};

class O_PATH : public engine::Tag {
public:
    O_PATH() : Tag("O_PATH") {}
    bool exec(const engine::TagFields& fields) override;
};

} // namespace mirel::game
