/*
 * Keeps the toons, applies orders to them and turns toon logic into command lines. ToonManager
 * finds a toon in its lib, lets the Toon act, adjusts the WORKER scalar, and sends CHANGE itself
 * when a toon is added or removed. ToonCommand carries the other direction, from a Toon out
 * through the front controller to its display. The two tags bring way points in from tag lines and
 * queue them with addWayPoint.
 */
#include "game/module/toons/ToonManager.h"

#include "engine/Network.h"
#include "engine/tags/TagHandler.h"
#include "foundation/Log.h"
#include "game/module/toons/ToonStage.h"
#include "iso/world/TagGenerator.h"
#include "model/Model.h"
#include "model/player/PlayerData.h"
#include "shell/FrontController.h"

namespace mirel::game {

namespace {

/// Classes of the earlier engine that a host may carry. This one carries none, so the toon tags stay
/// unregistered and hand their lines on to nobody.
constexpr std::string_view HOSTED_CLASSES[] = {""};
constexpr std::string_view EARLIER_NETWORK = "net.quolm.net.Network";

bool hostDefines(std::string_view className) {
    return !className.empty() && std::ranges::find(HOSTED_CLASSES, className) != std::end(HOSTED_CLASSES);
}

std::string number(double value) {
    return toText(value);
}

void send(const std::string& line) {
    shell::FrontController::instance().send(line);
}

// The pointers are only lent: lib's map keeps the ownership, so they must not be held past the
// removal of their toon. They come in the map's order, which decides whom the callers taking
// front() get.
template <class Predicate>
std::vector<Toon*> toonsWhere(const StringMap<std::shared_ptr<Toon>>& toons, Predicate matches) {
    std::vector<Toon*> found;
    for (const auto& [id, toon] : toons)
        if (matches(*toon))
            found.push_back(toon.get());
    return found;
}

} // namespace

void ToonLib::add(std::shared_ptr<Toon> toon) {
    // std::move is only a cast here, so toon->id is still readable as the key before the
    // assignment takes the pointer over. An id already in the map has its toon replaced.
    _toons[toon->id] = std::move(toon);
}

std::vector<Toon*> ToonLib::getAll() const {
    return toonsWhere(_toons, [](const Toon&) { return true; });
}

std::vector<Toon*> ToonLib::getUsersToons(std::string_view place) const {
    return toonsWhere(_toons, [&](const Toon& toon) {
        return toon.isUsersToon && !toon.isUserAvatar && toon.place == place;
    });
}

std::uint32_t ToonLib::getTotalNumToons() const {
    // getUsersToons leaves the user avatar out and looks only in the start place. The one is added
    // whatever the map holds: two such toons give 3, an empty lib gives 1.
    return std::uint32_t(getUsersToons().size()) + 1;
}

Toon* ToonLib::getUserAvatar() const {
    const auto found = toonsWhere(_toons, [](const Toon& toon) { return toon.isUsersToon && toon.isUserAvatar; });
    return found.empty() ? nullptr : found.front();
}

void ToonLib::remove(std::int32_t toonId) {
    _toons.erase(std::to_string(toonId));
}

Toon* ToonLib::get(std::int32_t toonId) const {
    const auto found = _toons.find(std::to_string(toonId));
    return found != _toons.end() ? found->second.get() : nullptr;
}

Toon* ToonLib::getAvailableWorker() const {
    const auto found = toonsWhere(_toons, [](const Toon& toon) {
        // The place is not tested, so a toon of the player's anywhere may be chosen. Being en
        // route is tested beside the state because setState can change the state without touching
        // that flag.
        return toon.isUsersToon && !toon.isUserAvatar && toon.state() != Toon::STATE_WORK && !toon.isEnrouteToWork();
    });
    return found.empty() ? nullptr : found.front();
}

bool ToonLib::isUserAvatarAvailable() const {
    const auto* avatar = getUserAvatar();
    // Goes by the WorkingToon rather than the state; without an avatar the answer is false.
    return avatar && !avatar->isEnrouteToWork() && !avatar->workToon();
}

std::vector<Toon*> ToonLib::getToonsByState(std::string_view state, std::string_view place) const {
    return toonsWhere(_toons, [&](const Toon& toon) {
        return toon.isUsersToon && toon.state() == state && toon.place == place;
    });
}

void ToonManager::onCreated() {
    if (hostDefines(EARLIER_NETWORK)) {
        auto& tags = engine::Network::instance().tagHandler();
        tags.registerTag("O_PATH", create<O_PATH>());
        tags.registerTag("O_SLIDE", create<O_SLIDE>());
    }
    model::Model::instance().playerData().setScalar(WORKER_CONST, 0);
}

void ToonManager::addToon(const std::string& id, const std::string& charUid, double px, double py,
                          const std::string& place, bool isUserAvatar, bool isUsersToon) {
    Log::info(fmt::format("ToonManager.addToon: {},{}, {}, {}, {}, {}, {}", id, charUid, number(px), number(py),
                          place, isUserAvatar, isUsersToon));
    auto toon = std::make_shared<Toon>(id, place, isUserAvatar, isUsersToon);
    // The reference stays good after the move, since only the pointer changes hands and the toon
    // itself stays where it is.
    auto& added = *toon;
    // Added before init, which may send the art commands at once, so the toon can already be found
    // by its id when they go out.
    lib.add(std::move(toon));
    added.init(charUid);
    added.setRealX(px);
    added.setRealY(py);
    changed();
    model::Model::instance().addPlayerScalar(WORKER_CONST, 1);
}

void ToonManager::removeToon(std::int32_t id) {
    auto* toon = lib.get(id);
    if (!toon)
        return;
    // doWork has already taken a working toon off the count. With two toons added the count is 2,
    // and 1 once one of them works; removing that worker leaves it at 1 for the toon still free.
    if (toon->state() != Toon::STATE_WORK)
        model::Model::instance().addPlayerScalar(WORKER_CONST, -1);
    // The order matters: the timers are stopped first, the stage still needs toon->id, and
    // lib.remove gives up the ownership, after which the pointer must not be used.
    toon->destroy();
    ToonStage::instance().remove(toon->id);
    lib.remove(id);
    changed();
}

void ToonManager::setIsEnrouteToWork(std::int32_t toonId) {
    if (auto* toon = lib.get(toonId))
        toon->setEnrouteToWork(true);
}

void ToonManager::doWork(std::int32_t toonId, const std::string& actionUid, std::int32_t workTime,
                         const std::string& targetUid, const std::string& targetOid, double targetX,
                         double targetY) {
    auto* toon = lib.get(toonId);
    if (!toon)
        return;
    Log::info(fmt::format("ToonManager.doWork:{},{},{},{},{},{},{}", toonId, actionUid, workTime, targetUid,
                          targetOid, number(targetX), number(targetY)));
    std::optional<skeleton::Point3d> point;
    // Both coordinates must be above 0 to make a target point. For (5, 0) there is none, and the
    // toon does not turn towards a target.
    if (targetX > 0 && targetY > 0)
        point = skeleton::Point3d{targetX, targetY, 0};
    toon->startWork(targetUid, targetOid, actionUid, workTime, point);
    model::Model::instance().addPlayerScalar(WORKER_CONST, -1);
}

void ToonManager::stopWork(std::int32_t toonId) {
    auto* toon = lib.get(toonId);
    if (!toon)
        return;
    toon->stopWork();
    model::Model::instance().addPlayerScalar(WORKER_CONST, 1);
}

void ToonManager::boostWork(std::int32_t toonId) {
    if (auto* toon = lib.get(toonId))
        toon->boostWork();
}

void ToonManager::moveToon(std::int32_t toonId, double x, double y, double z, double interval) {
    // Goes out as a slide tag and touches neither lib nor the Toon here, so an unknown id is not
    // noticed at this point.
    iso::TagGenerator::instance().sendCommand(
        "$echo " + iso::TagGenerator::makeSlideTag(std::to_string(toonId), x, y, z, toUint(interval)) + "\n");
}

std::string ToonCommand::clientEventLine(const std::string& id, std::string_view verb, const std::string& arguments) {
    // For toon 7 and its greeting this gives "$echo [O_CLIENTEVENT]|7|playAnimation|wave,1,10000":
    // bars part the fields, and commas part the arguments within the last one.
    return "$echo [O_CLIENTEVENT]|" + id + "|" + std::string(verb) + "|" + arguments;
}

void ToonCommand::setId(const std::string& id) {
    send(clientEventLine(id, "setId", id));
}

void ToonCommand::doOutline(const std::string& id, const std::string& on) {
    send(clientEventLine(id, "doOutline", on));
}

void ToonCommand::setModel(const std::string& id, const std::string& address) {
    send(clientEventLine(id, "setModel", address));
}

void ToonCommand::setAnimPack(const std::string& id, const std::string& pack) {
    send(clientEventLine(id, "setAnimPack", pack));
}

void ToonCommand::setZoom(const std::string& id, double zoom) {
    send(clientEventLine(id, "setZoom", number(zoom)));
}

void ToonCommand::setTexture(const std::string& id, const std::string& head, const std::string& body) {
    // Both addresses are always sent, so an empty body address still leaves the comma and the head
    // keeps its place.
    send(clientEventLine(id, "setTexture", head + "," + body));
}

void ToonCommand::setHeadFeature(const std::string& id, const std::string& layer, const std::string& address) {
    send(clientEventLine(id, "setHeadFeature", layer + "," + address));
}

void ToonCommand::playAnimation(const std::string& id, const std::string& key, int loop, std::int32_t time) {
    send(clientEventLine(id, "playAnimation", key + "," + std::to_string(loop) + "," + std::to_string(time)));
}

void ToonCommand::equip(const std::string& id, const std::string& modelFile, const std::string& target,
                        const std::string& artAddress) {
    // The model goes out as a "CMS:" path put together here, while the art address arrives already
    // resolved by the caller.
    send(clientEventLine(id, "attachEquipable", "CMS:avatar/" + modelFile + "," + target + "," + artAddress + ",1"));
}

void ToonCommand::unequip(const std::string& id, const std::string& modelFile, const std::string& target) {
    // Names the model file and target in the same form as equip did, without the art address.
    send(clientEventLine(id, "removeEquipable", "CMS:avatar/" + modelFile + "," + target));
}

void ToonCommand::setFacing(const std::string& id, double radians, std::int32_t time) {
    send(clientEventLine(id, "setFacing", number(radians) + "," + std::to_string(time)));
}

void ToonCommand::say(const std::string& id, const std::string& speech) {
    send("$echo [O_CHAT]|" + id + "|bubble|" + speech);
}

void ToonCommand::sendOSlide(const std::string& id, double x, double y, std::int32_t time) {
    // The fixed 0 fills the z field, which keeps the time at index 4, where O_SLIDE::exec reads
    // it.
    send("$echo [O_SLIDE]|" + id + "|" + number(x) + "|" + number(y) + "|0|" + std::to_string(time));
}

bool O_SLIDE::exec(const engine::TagFields& fields) {
    Log::info("exec callled on slide");
    Log::info("running o_slide");
    // The last argument makes every slide a new path: it drops the legs still queued and sets out
    // at once from where the toon is.
    if (auto* toon = ToonManager::instance().lib.get(toInt(double(fields.unsignedInteger(0)))))
        toon->addWayPoint(fields.number(1), fields.number(2), fields.number(3), fields.unsignedInteger(4), 1);
    return true;
}

bool O_PATH::exec(const engine::TagFields& fields) {
    auto* toon = ToonManager::instance().lib.get(toInt(double(fields.unsignedInteger(0))));
    if (!toon) {
        Log::info("null toon");
        return true;
    }
    // Index 5 carries the path flag: 1 starts a new path, and any other value queues the leg
    // behind the earlier ones. Fields of 7, 10, 20, 0, 1500, 1 send toon 7 to (10, 20, 0) in 1500
    // ms at once.
    toon->addWayPoint(fields.number(1), fields.number(2), fields.number(3), fields.unsignedInteger(4),
                      fields.unsignedInteger(5));
    return true;
}

} // namespace mirel::game
