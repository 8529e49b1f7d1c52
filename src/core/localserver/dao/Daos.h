#pragma once

#include "core/localserver/dao/IDao.h"
#include "core/localserver/model/AccountModels.h"
#include "core/localserver/model/PlaceModel.h"
#include "core/localserver/model/PlayerModel.h"

// The accessors of the save's tables. They hold nothing and work on whichever data store is configured.
// Each `select` answers at once, and throws `DatabaseError`.
namespace mirel::localserver {

/// A table with one row for each record and a column for each attribute.
class RowDao : public IDao {
public:
    void insert(const std::string& key, const std::string& placeId) const override;
    void update(const std::string& key, const Changes& changes) const override;

protected:
    /// Without an id column the table holds a single row.
    explicit constexpr RowDao(const char* table, const char* idColumn = nullptr)
        : _table(table), _idColumn(idColumn) {}

    void deleteRow(const std::string& key) const;

    const char* _table;
    const char* _idColumn;
};

/// A table of the objects that stand in places.
template <class Record>
class ObjectDao : public RowDao {
public:
    PlaceModel::Records<Record> select(const std::string& placeId) const;
    void insert(const std::string& key, const std::string& placeId) const override;

protected:
    explicit constexpr ObjectDao(const char* table) : RowDao(table, "uid") {}
};

/// A table of account records with ids from outside.
template <class Record>
class AccountDao : public RowDao {
public:
    using Records = std::map<std::string, std::shared_ptr<Record>>;
    Records select() const;

protected:
    using RowDao::RowDao;
};

/// A table with one row for each attribute.
class AttributeDao : public IDao {
public:
    Value::List select() const;
    void update(const std::string& key, const Changes& changes) const override;
    void remove(const std::string& key, const Changes& changes) const override;

protected:
    explicit constexpr AttributeDao(const char* table) : _table(table) {}

private:
    const char* _table;
};

struct BuildableDao final : ObjectDao<BuildableModel> {
    constexpr BuildableDao() : ObjectDao("buildable_model") {}

    /// Takes the buildable's module parameters along.
    void remove(const std::string& key, const Changes& changes) const override;
};

struct PlayerAvatarDao final : ObjectDao<PlayerAvatarModel> {
    constexpr PlayerAvatarDao() : ObjectDao("player_avatar_model") {}
    void remove(const std::string& key, const Changes&) const override { deleteRow(key); }
};

struct DecalsDao final : ObjectDao<DecalsModel> {
    constexpr DecalsDao() : ObjectDao("decals") {}
};

struct PlaceDao final : RowDao {
    constexpr PlaceDao() : RowDao("place_model", "placeId") {}

    /// Without its objects. Null when the place is not stored.
    std::shared_ptr<PlaceModel> select(const std::string& placeId) const;
};

struct PlayerDao final : RowDao {
    constexpr PlayerDao() : RowDao("player_model") {}

    /// Without scalars, client storage and buckets. Null when no player is stored.
    std::shared_ptr<PlayerModel> select() const;
    void insert(const std::string& key, const std::string& placeId) const override;
};

struct ContentVersionDao final : RowDao {
    constexpr ContentVersionDao() : RowDao("content_version_model") {}

    std::shared_ptr<ContentVersionModel> select() const;
    void insert(const std::string& key, const std::string& placeId) const override;
};

struct InAppPurchaseDao final : AccountDao<InAppPurchaseModel> {
    constexpr InAppPurchaseDao() : AccountDao("in_app_purchase_model", "transactionId") {}
    void remove(const std::string& key, const Changes&) const override { deleteRow(key); }
};

struct QorvDao final : AccountDao<QorvModel> {
    constexpr QorvDao() : AccountDao("qorv_model", "uid") {}
};

struct MonetizationTokenDao final : AccountDao<MonetizationTokenModel> {
    constexpr MonetizationTokenDao() : AccountDao("monetizationtoken_model", "token") {}
};

struct ScalarsDao final : AttributeDao {
    constexpr ScalarsDao() : AttributeDao("scalars_model") {}

    /// Adds to what is stored, which is right also before the player has been loaded.
    void updateDelta(const std::string& key, const Changes& amounts) const override;
};

struct ClientStorageDao final : AttributeDao {
    constexpr ClientStorageDao() : AttributeDao("client_storage_model") {}
};

struct BucketsDao final : IDao {
    /// The rewards of every place, oldest first.
    Value::List select() const;
    void update(const std::string& key, const Changes& changes) const override;
    void remove(const std::string& key, const Changes& changes) const override;
    bool writesEveryChange() const override { return true; }
};

struct ModuleParamsDao final : IDao {
    /// The parameters of a place's buildables, oldest first.
    std::map<ObjectId, Strings> select(const std::string& placeId) const;
    void update(const std::string& key, const Changes& changes) const override;
    void remove(const std::string& key, const Changes& changes) const override;
    bool writesEveryChange() const override { return true; }
};

} // namespace mirel::localserver
