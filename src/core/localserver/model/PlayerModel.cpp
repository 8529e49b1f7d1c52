/*
 * Keeps the player's own fields together with three keyed collections: numbers, client values and
 * reward buckets. Loading fills the maps straight from rows without journalling. Each later change
 * to a collection remembers the old entry before the map is altered, and logs what changed under
 * the entry's name. The player model gathers all of them into one reply, and the snapshot extends
 * that reply.
 */
#include "core/localserver/model/PlayerModel.h"

#include "foundation/Log.h"

#include <cmath>
#include <fmt/core.h>

namespace mirel::localserver {

namespace {

Value toMap(const auto& entries) {
    Value map = Value::map();
    for (const auto& [name, value] : entries)
        map.set(name, value);
    return map;
}

} // namespace

// Should two rows name the same attribute, the later one wins.
void ScalarsModel::init(const Value::List& rows) {
    for (const Value& row : rows)
        _scalars[row["attribute"].toText()] = row["value"].toNumber();
}

double ScalarsModel::get(std::string_view uid) const {
    const auto found = _scalars.find(uid);
    return found == _scalars.end() ? 0 : found->second;
}

void ScalarsModel::set(const std::string& uid, double value) {
    // A refused value is not logged either, so the journal and the map stay in step.
    if (hold(uid, value))
        log(uid, value);
}

void ScalarsModel::add(const std::string& uid, double amount) {
    // The log gets the amount and not the total: adding 3 to a scalar of 5 stores 8 and logs a
    // delta of 3. An absent scalar counts as 0.
    if (hold(uid, get(uid) + amount))
        log(uid, amount, LogObject::DELTA);
}

void ScalarsModel::remove(const std::string& uid) {
    rememberEntry(_scalars, uid);
    log(uid, {}, LogObject::DELETE_OBJ);
    _scalars.erase(uid);
}

Value ScalarsModel::toJSON() const {
    return toMap(_scalars);
}

bool ScalarsModel::hold(const std::string& uid, double value) {
    // Checks the final value, so a sum that overflows to infinity is refused as well. The scalar
    // then keeps what it had.
    if (!std::isfinite(value)) {
        Log::error(fmt::format("Refusing to make the scalar {} {}", uid, toText(value)));
        return false;
    }
    rememberEntry(_scalars, uid);
    _scalars[uid] = value;
    return true;
}

void ClientStorageModel::init(const Value::List& rows) {
    for (const Value& row : rows) {
        // A null value is skipped, so `has` answers false for that name.
        if (!row["value"].isNull())
            _values[row["attribute"].toText()] = row["value"];
    }
}

Value ClientStorageModel::get(std::string_view name) const {
    const auto found = _values.find(name);
    return found == _values.end() ? Value() : found->second;
}

void ClientStorageModel::deleteAttribute(const std::string& name) {
    rememberEntry(_values, name);
    log(name, {}, LogObject::DELETE_OBJ);
    _values.erase(name);
}

Value ClientStorageModel::toJSON() const {
    return toMap(_values);
}

void ClientStorageModel::hold(const std::string& name, Value value) {
    rememberEntry(_values, name);
    // Logged as text while the map keeps the value as given. This has to precede the move below,
    // which empties `value`.
    log(name, value.toText());
    _values[name] = std::move(value);
}

// "a:b" gives place "a" and target "b"; a bare "a" gives the place's own bucket. Pieces after the
// second are ignored.
BucketsModel::Address BucketsModel::Address::parse(std::string_view location) {
    const Strings pieces = split(location, ":");
    return {pieces[0], pieces.size() > 1 ? pieces[1] : LOCATION_BUCKET_STRING};
}

// Each row carries one reward, so rows of the same address build up one bucket in the order they
// come, repeats included.
void BucketsModel::init(const Value::List& rows) {
    for (const Value& row : rows)
        _buckets[{row["placeId"].toText(), row["targetId"].toText()}].push_back(row["reward"].toText());
}

// Walks all buckets and also lists the place's own bucket, under its reserved target name.
Strings BucketsModel::getLocationBucketTargets(const std::string& placeId) const {
    Strings targets;
    for (const auto& [address, rewards] : _buckets) {
        if (address.placeId == placeId)
            targets.push_back(address.targetId);
    }
    return targets;
}

Strings BucketsModel::getTargetBucket(const std::string& placeId, const std::string& targetId) const {
    const auto found = _buckets.find({placeId, targetId});
    return found == _buckets.end() ? Strings() : found->second;
}

Strings BucketsModel::getLocationBucket(const std::string& placeId) const {
    return getTargetBucket(placeId, LOCATION_BUCKET_STRING);
}

void BucketsModel::addToLocationBucket(std::string_view location, const std::string& reward) {
    const Address address = Address::parse(location);
    // Runs before the push, so that the bucket is remembered without the new reward. The line
    // after it creates the bucket if there is none.
    logChange(address, reward, LogObject::SET);
    _buckets[address].push_back(reward);
}

void BucketsModel::removeTargetBucket(const std::string& placeId, const std::string& targetId) {
    const Address address{placeId, targetId};
    if (!_buckets.contains(address))
        return;
    // A null reward with a deletion means the whole bucket; with a reward,
    // `removeTargetBucketReward` deletes just that one.
    logChange(address, {}, LogObject::DELETE_OBJ);
    _buckets.erase(address);
}

void BucketsModel::removeBucket(const std::string& placeId) {
    removeTargetBucket(placeId, LOCATION_BUCKET_STRING);
}

void BucketsModel::removeTargetBucketReward(const std::string& placeId, const std::string& targetId,
                                            const std::string& reward) {
    const auto bucket = _buckets.find({placeId, targetId});
    // A missing bucket or reward returns early, before anything is remembered or logged.
    if (bucket == _buckets.end() || !contains(bucket->second, reward))
        return;
    auto& [address, rewards] = *bucket;
    logChange(address, reward, LogObject::DELETE_OBJ);
    rewards.erase(std::ranges::find(rewards, reward));
    // Upholds the rule that no empty bucket is held. It comes last because `address` and `rewards`
    // refer into the erased entry.
    if (rewards.empty())
        _buckets.erase(bucket);
}

void BucketsModel::removeBucketReward(const std::string& placeId, const std::string& reward) {
    removeTargetBucketReward(placeId, LOCATION_BUCKET_STRING, reward);
}

// Regroups the flat map by place: buckets at "a:b", "a:c" and "d:b" become two places, the first
// with two targets.
Value BucketsModel::buckets() const {
    Value::Map targetsByPlace;
    for (const auto& [address, rewards] : _buckets)
        targetsByPlace[address.placeId].push(Value::map({{"id", address.targetId}, {"rewardIds", rewards}}));

    Value places = Value::list();
    for (const auto& [placeId, targets] : targetsByPlace)
        places.push(Value::map({{"id", placeId}, {"targetIds", targets}}));
    return places;
}

void BucketsModel::logChange(const Address& address, Value reward, LogObject::Mode mode) {
    rememberEntry(_buckets, address);
    // The entry's name repeats the form that `Address::parse` reads, after a prefix:
    // "locBucket.a:b".
    log("locBucket." + address.placeId + ":" + address.targetId, std::move(reward), mode);
}

// Lists only the player's plain fields; the three collections keep journals under log keys of
// their own.
std::span<const RecordModel::Column> PlayerModel::columns() const {
    static const Column COLUMNS[] = {
        {"playerId", &PlayerModel::_playerId},     {"playerSecret", &PlayerModel::_playerSecret},
        {"locale", &PlayerModel::_locale},         {"currentPlace", &PlayerModel::_currentPlace},
        {"uidCounter", &PlayerModel::_uidCounter},
    };
    return COLUMNS;
}

ObjectId PlayerModel::getNextObjectId() {
    // Raised before it is read: from the initial -1 the first id is 0. Going through `change`
    // journals the counter along with the command that took the id.
    change("uidCounter", _uidCounter, _uidCounter + 1);
    return toInt64(_uidCounter);
}

// The secret and the id counter are left out here; only the snapshot carries them.
Value PlayerModel::getPlayerForResponse() const {
    return Value::map({
        {"playerId", textOrNull(_playerId)},
        {"locale", textOrNull(_locale)},
        {"scalars", _scalars.toJSON()},
        {"clientStorage", _clientStorage.toJSON()},
        {"currentPlace", textOrNull(_currentPlace)},
        {"buckets", _buckets.buckets()},
    });
}

Value PlayerModel::toJSON() const {
    Value snapshot = getPlayerForResponse();
    snapshot.set("playerSecret", textOrNull(_playerSecret)).set("uidCounter", _uidCounter);
    // Fields without a value are dropped from the snapshot, while the reply shows them as null.
    return withoutNulls(std::move(snapshot));
}

} // namespace mirel::localserver
