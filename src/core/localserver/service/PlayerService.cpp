/*
 * Loads the player or makes a new one, and works the player's scalars, clocks and client storage.
 * init sets the loaded player first, because the services used after it read through that record.
 * The regeneration code treats a scalar as a counter with two companions, one holding its maximum
 * and one the second from which its next period counts; windFullClocks and regenerate both move
 * that clock.
 */
#include "core/localserver/service/PlayerService.h"

#include "core/localserver/ContentTables.h"
#include "core/localserver/dao/Daos.h"
#include "core/localserver/service/InAppPurchaseService.h"
#include "core/localserver/service/InventoryService.h"
#include "model/Model.h"
#include "model/content/ThrowawayInteractionType.h"

#include <cmath>

namespace mirel::localserver {

void PlayerService::init() {
    if (auto record = stored()) {
        setLoadedPlayer(std::move(record));
        clientStorage().clearStaleInteractionMarks();
        InAppPurchaseService::instance().init();
        return;
    }
    // A player that is already loaded is kept and given the defaults; createDefaultPlayer writes
    // to the loaded player, so there has to be one.
    if (!isPlayerLoaded())
        load(std::make_shared<PlayerModel>());
    createDefaultPlayer();
}

void PlayerService::initIfNeeded() {
    // The defaults come from the model's rows, so nothing happens before the model is ready, and
    // the call can be repeated.
    if (!isPlayerLoaded() && model::Model::instance().ready())
        init();
}

std::shared_ptr<PlayerModel> PlayerService::stored() {
    auto record = PlayerDao().select();
    if (record)
        fill(*record);
    return record;
}

void PlayerService::fill(PlayerModel& record) {
    record.scalars().init(ScalarsDao().select());
    record.clientStorage().init(ClientStorageDao().select());
    record.buckets().init(BucketsDao().select());
}

void PlayerService::load(std::shared_ptr<PlayerModel> record) {
    fill(*record);
    setLoadedPlayer(std::move(record));
}

void PlayerService::createDefaultPlayer() {
    for (const auto* row : model::Model::instance().playerScalarCodec().getItems()) {
        if (row->bag == "scalars" && row->defaultAmount > 0)
            scalars().setScalar(row->uid, row->defaultAmount);
    }
    scalars().setScalar("defaultsPlacesLoaded", 1);

    player().logNew();
    player().setPlayerId(commandContext().getStorageItem(GameConstants::STORAGE_PLAYER).toText());
    player().setPlayerSecret(commandContext().getStorageItem(GameConstants::STORAGE_SECRET).toText());
    // No object gets the id 0.
    player().getNextObjectId();
}

void PlayerService::addRewardToBucket(const std::string& bucket, const std::string& reward) {
    // The reward text itself is the scalar's name here, and the bucket is not used.
    if (contains(reward, "NEXT_SS"))
        scalars().addScalar(reward, 1);
    else
        addBucket(bucket, reward);
}

void PlayerService::addBucket(const std::string& bucket, const std::string& reward) {
    player().buckets().addToLocationBucket(bucket, reward);
}

namespace {

bool regenerates(const model::PlayerScalarItemType& row) {
    // A positive rate also keeps regenerate from dividing by 0.
    return row.regenRate > 0 && !row.maxScalar.empty() && !row.lastTimeScalar.empty();
}

/// The rules count whole seconds of the model's time.
double secondsNow() {
    return std::floor(model::Model::instance().time() / 1000);
}

} // namespace

void ScalarsService::windFullClocks() {
    const double now = secondsNow();
    for (const auto* row : model::Model::instance().playerScalarCodec().getItems()) {
        if (!regenerates(*row) || getScalar(row->uid) < getScalar(row->maxScalar))
            continue;
        // Time spent at the maximum must not count later: with a rate of 60, a clock at 100 and
        // now 400, the clock moves to 400, so a unit spent at that moment takes a full 60 seconds
        // to return.
        if (const double last = getScalar(row->lastTimeScalar); last > 0 && now - last >= row->regenRate)
            setScalar(row->lastTimeScalar, now);
    }
}

Value ScalarsService::regenerate() {
    Value clocks = Value::map();
    const double now = secondsNow();
    for (const auto* row : model::Model::instance().playerScalarCodec().getItems()) {
        if (!regenerates(*row))
            continue;
        const double period = row->regenRate;
        const double last = getScalar(row->lastTimeScalar);
        const double amount = getScalar(row->uid);
        const double most = getScalar(row->maxScalar);
        const double periods = last > 0 && last <= now ? std::floor((now - last) / period) : 0;
        double next = last;
        // A clock that was not started, or lies in the future, starts now without giving anything.
        if (last <= 0 || last > now || (amount >= most && periods > 0)) {
            next = now;
        } else if (amount < most && periods > 0) {
            // With a period of 60, a clock at 100 and now 290, 3 periods have passed. At 1 of 5
            // the scalar gains 3 and the clock goes to 280, keeping the 10 seconds left over; at 4
            // of 5 it gains 1, is full, and the clock goes to 290.
            const double added = std::min(periods, most - amount);
            addScalar(row->uid, added);
            next = added < periods ? now : last + added * period;
        }
        if (next != last)
            setScalar(row->lastTimeScalar, next);
        clocks.set(row->lastTimeScalar, next);
    }
    return clocks;
}

Value ClientStorageService::getClientStorage(std::string_view attribute) const {
    return has(attribute) ? player().clientStorage().get(attribute) : Value(0);
}

void ClientStorageService::setClientStorageString(const std::string& attribute, std::string text) {
    player().clientStorage().setString(attribute, std::move(text));
}

void ClientStorageService::setClientStorageNumber(const std::string& attribute, double number) {
    player().clientStorage().setNumber(attribute, number);
}

void ClientStorageService::deleteClientStorage(const std::string& attribute) {
    player().clientStorage().deleteAttribute(attribute);
}

void ClientStorageService::clearStaleInteractionMarks() {
    const auto* interactions =
        contentTable<model::Codec<game::ThrowawayInteractionType>>("NPCThrowawayDialog");
    if (!interactions)
        return;
    for (const auto* row : interactions->getItems()) {
        const std::string mark = row->uid + "_viewed";
        // A mark such as "greet_viewed" is dropped when the requirements of its row are no longer
        // met.
        if (has(mark) && !inventory().meetsRequirements(row->requirements))
            deleteClientStorage(mark);
    }
}

} // namespace mirel::localserver
