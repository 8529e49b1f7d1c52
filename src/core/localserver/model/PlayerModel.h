#pragma once

#include "core/localserver/model/AbstractModel.h"

#include <map>

namespace mirel::localserver {

/// The player's named numbers: currencies, items, quest states, flags. They are always finite.
class ScalarsModel : public AbstractModel {
public:
    static constexpr const char* LOG_KEY = "scalars_model";
    std::string getLogKey() const override { return LOG_KEY; }

    void init(const Value::List& rows);

    /// True also for a scalar that holds 0.
    bool has(std::string_view uid) const { return _scalars.contains(uid); }

    /// 0 when absent.
    double get(std::string_view uid) const;

    void set(const std::string& uid, double value);
    void add(const std::string& uid, double amount);
    void remove(const std::string& uid);

    /// Changes nothing, but puts an entry into the reply's delta for the client to act on.
    void addMock(const std::string& text, double value) const { log(text, value, LogObject::MOCK_DELTA); }

    Value toJSON() const;

private:
    bool hold(const std::string& uid, double value);

    std::map<std::string, double, std::less<>> _scalars;
};

/// Named texts and numbers that the client keeps on the server's side. A number is stored as its text, and is
/// one after the next start.
class ClientStorageModel : public AbstractModel {
public:
    static constexpr const char* LOG_KEY = "client_storage_model";
    std::string getLogKey() const override { return LOG_KEY; }

    void init(const Value::List& rows);

    bool has(std::string_view name) const { return _values.contains(name); }

    /// Null when absent.
    Value get(std::string_view name) const;

    void setString(const std::string& name, std::string text) { hold(name, std::move(text)); }
    void setNumber(const std::string& name, double number) { hold(name, number); }
    void deleteAttribute(const std::string& name);

    Value toJSON() const;

private:
    void hold(const std::string& name, Value value);

    std::map<std::string, Value, std::less<>> _values;
};

/// Rewards held back for later, by place and by target within the place.
class BucketsModel : public AbstractModel {
public:
    static constexpr const char* LOG_KEY = "buckets_model";
    std::string getLogKey() const override { return LOG_KEY; }

    /// The target of a place's own bucket.
    static constexpr const char* LOCATION_BUCKET_STRING = "_location_bucket_";

    /// Which bucket is meant.
    struct Address {
        /// From a place id, or a place id, ":" and a target id.
        static Address parse(std::string_view location);

        std::string placeId;
        std::string targetId;

        auto operator<=>(const Address&) const = default;
    };

    void init(const Value::List& rows);

    /// These answer copies, because paying a reward may change the bucket that it came from.
    Strings getLocationBucketTargets(const std::string& placeId) const;
    Strings getTargetBucket(const std::string& placeId, const std::string& targetId) const;
    Strings getLocationBucket(const std::string& placeId) const;

    /// `location` is in the form of `Address::parse`.
    void addToLocationBucket(std::string_view location, const std::string& reward);

    void removeTargetBucket(const std::string& placeId, const std::string& targetId);
    void removeBucket(const std::string& placeId);

    /// Of several equal rewards only the first goes.
    void removeTargetBucketReward(const std::string& placeId, const std::string& targetId,
                                  const std::string& reward);
    void removeBucketReward(const std::string& placeId, const std::string& reward);

    /// `[{id, targetIds: [{id, rewardIds}]}]`
    Value buckets() const;

private:
    void logChange(const Address& address, Value reward, LogObject::Mode mode);

    /// Like the table, this holds no empty bucket.
    std::map<Address, Strings> _buckets;
};

/// The one player of this device.
class PlayerModel : public RecordModel {
public:
    static constexpr const char* LOG_KEY = "player_model";
    std::string getLogKey() const override { return LOG_KEY; }

    explicit PlayerModel(std::string playerId = {}) : _playerId(std::move(playerId)) {}

    const std::string& playerId() const { return _playerId; }
    const std::string& locale() const { return _locale; }
    const std::string& currentPlace() const { return _currentPlace; }

    void setPlayerId(std::string id) { change("playerId", _playerId, std::move(id)); }
    void setPlayerSecret(std::string secret) { change("playerSecret", _playerSecret, std::move(secret)); }
    void setLocale(std::string locale) { change("locale", _locale, std::move(locale)); }
    void setCurrentPlace(std::string placeId) { change("currentPlace", _currentPlace, std::move(placeId)); }

    ScalarsModel& scalars() { return _scalars; }
    ClientStorageModel& clientStorage() { return _clientStorage; }
    BucketsModel& buckets() { return _buckets; }

    ObjectId getNextObjectId();

    /// The reply of "player.get".
    Value getPlayerForResponse() const;

    /// The snapshot for the remote server.
    Value toJSON() const;

private:
    std::span<const Column> columns() const override;

    std::string _playerId;
    std::string _playerSecret;
    std::string _locale;
    std::string _currentPlace;
    double _uidCounter = -1;
    ScalarsModel _scalars;
    ClientStorageModel _clientStorage;
    BucketsModel _buckets;
};

} // namespace mirel::localserver
