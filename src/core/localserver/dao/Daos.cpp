/*
 * Translates between the local database and the models: `select` turns rows into records, while
 * `insert`, `update`, `updateDelta` and `remove` write changes that are addressed by a key of
 * table and id. Shared base classes cover tables with one row per id, objects of a place, account
 * records and attribute-value pairs; the classes at the end add what their tables need. The
 * statements all pass through `query`, which keeps the data store in one spot.
 */
#include "core/localserver/dao/Daos.h"

#include "core/localserver/persistence/PersistenceManager.h"
#include "core/localserver/persistence/Schema.h"

#include <fmt/core.h>

namespace mirel::localserver {

namespace {

// Values travel as named parameters. Table and column names are formatted into the text instead,
// because SQL can't bind them, so they must come from the code or the schema.
Value::List query(const std::string& sql, const Value& params = {}) {
    return PersistenceManager::instance().dataStore().query(sql, params);
}

// What an accessor does for an operation that its table doesn't override: an unsupported change
// throws and isn't silently lost.
[[noreturn]] void refuse() {
    throw std::logic_error("Action not supported");
}

// The counterpart of the lookup by table: "name.17" gives "17".
std::string idOf(const std::string& key) {
    return after(key, ".");
}

// The id goes to the constructor and the row to `init`. Tables that hold a single record pass no
// id.
template <class Record, class... Id>
std::shared_ptr<Record> recordOf(const Value& row, Id... id) {
    auto record = std::make_shared<Record>(std::move(id)...);
    record->init(row);
    return record;
}

// Null tells the caller that there is no row yet.
template <class Record, class... Id>
std::shared_ptr<Record> firstRecordOf(const Value::List& rows, Id... id) {
    return rows.empty() ? nullptr : recordOf<Record>(rows.front(), std::move(id)...);
}

// The text after the attribute's dot holds both the place and the target of the bucket.
Value bucketParams(const std::string& attribute, const Value& reward) {
    const auto address = BucketsModel::Address::parse(after(attribute, "."));
    return Value::map({{"@placeId", address.placeId}, {"@targetId", address.targetId}, {"@reward", reward}});
}

} // namespace

void IDao::insert(const std::string&, const std::string&) const {
    refuse();
}

void IDao::updateDelta(const std::string&, const Changes&) const {
    refuse();
}

void IDao::remove(const std::string&, const Changes&) const {
    refuse();
}

// Writes the id alone; the other columns get their values through `update`.
void RowDao::insert(const std::string& key, const std::string&) const {
    query(fmt::format("INSERT INTO {} ({}) VALUES (@id)", _table, _idColumn),
          Value::map({{"@id", idOf(key)}}));
}

// Changes to "a" and "b" become "SET a = @a, b = @b". The placeholder takes the column's name and
// the value is bound under the attribute's, so the two must be the same. `changes` must not be
// empty, as SET needs at least one assignment.
void RowDao::update(const std::string& key, const Changes& changes) const {
    const Table& table = Table::named(_table);
    Strings assignments;
    Value params;
    for (const auto& [attribute, value] : changes) {
        assignments.push_back(fmt::format("{0} = @{0}", table.column(attribute)));
        params.set("@" + attribute, value);
    }
    std::string sql = fmt::format("UPDATE {} SET {}", _table, join(assignments, ", "));
    // A table without an id column holds a single record, so its update goes without a WHERE.
    if (_idColumn) {
        sql += fmt::format(" WHERE {} = @id", _idColumn);
        params.set("@id", idOf(key));
    }
    query(sql, params);
}

void RowDao::deleteRow(const std::string& key) const {
    query(fmt::format("DELETE FROM {} WHERE {} = @id", _table, _idColumn), Value::map({{"@id", idOf(key)}}));
}

template <class Record>
PlaceModel::Records<Record> ObjectDao<Record>::select(const std::string& placeId) const {
    PlaceModel::Records<Record> records;
    const std::string sql = fmt::format("SELECT * FROM {} WHERE placeId = @placeId", _table);
    for (const Value& row : query(sql, Value::map({{"@placeId", placeId}}))) {
        const ObjectId uid = toObjectId(row["uid"]);
        records[uid] = recordOf<Record>(row, uid);
    }
    return records;
}

template <class Record>
void ObjectDao<Record>::insert(const std::string& key, const std::string& placeId) const {
    // Inserting a uid that the table already holds is ignored, and the row keeps its place and its
    // values.
    query(fmt::format("INSERT OR IGNORE INTO {} (uid, placeId) VALUES (@uid, @placeId)", _table),
          Value::map({{"@uid", idOf(key)}, {"@placeId", placeId}}));
}

// The template's members are defined in this source file, so a new kind of placed record needs its
// own line here, or it fails to link.
template class ObjectDao<BuildableModel>;
template class ObjectDao<PlayerAvatarModel>;
template class ObjectDao<DecalsModel>;

template <class Record>
auto AccountDao<Record>::select() const -> Records {
    Records records;
    for (const Value& row : query(fmt::format("SELECT * FROM {}", _table))) {
        const std::string id = row[_idColumn].toText();
        records[id] = recordOf<Record>(row, id);
    }
    return records;
}

template class AccountDao<InAppPurchaseModel>;
template class AccountDao<QorvModel>;
template class AccountDao<MonetizationTokenModel>;

Value::List AttributeDao::select() const {
    return query(fmt::format("SELECT * FROM {}", _table));
}

void AttributeDao::update(const std::string&, const Changes& changes) const {
    // One statement per attribute: REPLACE creates the row or overwrites it, so the caller needn't
    // know whether the attribute exists.
    for (const auto& [attribute, value] : changes) {
        query(fmt::format("REPLACE INTO {} (attribute, value) VALUES (@attribute, @value)", _table),
              Value::map({{"@attribute", attribute}, {"@value", value}}));
    }
}

void AttributeDao::remove(const std::string&, const Changes& changes) const {
    // Only the names count here; the values that come with them are ignored.
    for (const std::string& attribute : changes.keys()) {
        query(fmt::format("DELETE FROM {} WHERE attribute = @attribute", _table),
              Value::map({{"@attribute", attribute}}));
    }
}

void BuildableDao::remove(const std::string& key, const Changes&) const {
    deleteRow(key);
    // The parameters belong to the buildable. Their select reaches them through `buildable_model`,
    // so rows left behind would never be loaded for a place, yet would return with a reused uid.
    query("DELETE FROM module_params WHERE uid = @uid", Value::map({{"@uid", idOf(key)}}));
}

std::shared_ptr<PlaceModel> PlaceDao::select(const std::string& placeId) const {
    return firstRecordOf<PlaceModel>(
        query("SELECT * FROM place_model WHERE placeId = @placeId", Value::map({{"@placeId", placeId}})),
        placeId);
}

std::shared_ptr<PlayerModel> PlayerDao::select() const {
    return firstRecordOf<PlayerModel>(query("SELECT * FROM player_model"));
}

void PlayerDao::insert(const std::string&, const std::string&) const {
    query("INSERT INTO player_model (playerId) VALUES ('')");
}

std::shared_ptr<ContentVersionModel> ContentVersionDao::select() const {
    return firstRecordOf<ContentVersionModel>(query("SELECT * FROM content_version_model"));
}

void ContentVersionDao::insert(const std::string&, const std::string&) const {
    // The fixed id keeps the table at one row: a second insert is ignored.
    query("INSERT OR IGNORE INTO content_version_model (id) VALUES (1)");
}

void ScalarsDao::updateDelta(const std::string&, const Changes& amounts) const {
    for (const auto& [attribute, amount] : amounts) {
        // An UPDATE changes nothing where there is no row, so a row with 0 has to exist first. A
        // new scalar with an amount of 5 goes from 0 to 5; an existing 7 is kept by the IGNORE and
        // becomes 12.
        query("INSERT OR IGNORE INTO scalars_model (attribute, value) VALUES (@attribute, 0)",
              Value::map({{"@attribute", attribute}}));
        // The cast makes the database add and round as the model does.
        query("UPDATE scalars_model SET value = value + CAST(@value AS REAL) WHERE attribute = @attribute",
              Value::map({{"@attribute", attribute}, {"@value", amount}}));
    }
}

Value::List BucketsDao::select() const {
    // The row order is the order in which the rewards were added, which a plain SELECT doesn't
    // promise.
    return query("SELECT * FROM buckets_model ORDER BY rowid");
}

void BucketsDao::update(const std::string&, const Changes& changes) const {
    for (const auto& [attribute, reward] : changes) {
        // A plain insert, since a bucket may hold the same reward more than once.
        query("INSERT INTO buckets_model (placeId, targetId, reward) VALUES (@placeId, @targetId, @reward)",
              bucketParams(attribute, reward));
    }
}

void BucketsDao::remove(const std::string&, const Changes& changes) const {
    // Chosen when the change carries no reward.
    constexpr const char* WHOLE_BUCKET =
        "DELETE FROM buckets_model WHERE placeId = @placeId AND targetId = @targetId";
    // Removes a single copy, the oldest: from A, B, A the removal of A leaves B, A. Without a
    // match the inner select gives NULL, and nothing is deleted.
    constexpr const char* ONE_REWARD = "DELETE FROM buckets_model WHERE rowid = (SELECT min(rowid) FROM "
                                       "buckets_model WHERE placeId = @placeId AND targetId = @targetId AND "
                                       "reward = @reward)";
    // The null reward is dropped from the parameters too, because the statement for the whole
    // bucket has no `@reward` to bind.
    for (const auto& [attribute, reward] : changes)
        query(reward.isNull() ? WHOLE_BUCKET : ONE_REWARD, withoutNulls(bucketParams(attribute, reward)));
}

std::map<ObjectId, Strings> ModuleParamsDao::select(const std::string& placeId) const {
    // The parameter rows don't name a place, so they are found through the buildables that stand
    // in it.
    constexpr const char* SQL = "SELECT * FROM module_params WHERE uid IN "
                                "(SELECT uid FROM buildable_model WHERE placeId = @placeId) ORDER BY rowid";
    std::map<ObjectId, Strings> params;
    // A buildable without parameters gets no entry in the map.
    for (const Value& row : query(SQL, Value::map({{"@placeId", placeId}})))
        params[toObjectId(row["uid"])].push_back(row["value"].toText());
    return params;
}

void ModuleParamsDao::update(const std::string& key, const Changes& changes) const {
    // The parameter's text is the key of the change, and the value beside it is unused. Rows are
    // appended, so their order is kept for `select`.
    for (const std::string& param : changes.keys()) {
        query("INSERT INTO module_params (uid, value) VALUES (@uid, @value)",
              Value::map({{"@uid", idOf(key)}, {"@value", param}}));
    }
}

void ModuleParamsDao::remove(const std::string& key, const Changes& changes) const {
    for (const std::string& param : changes.keys()) {
        // Equal parameters may occur twice on one buildable; only the oldest of them goes for each
        // one named.
        query("DELETE FROM module_params WHERE rowid = "
              "(SELECT min(rowid) FROM module_params WHERE uid = @uid AND value = @value)",
              Value::map({{"@uid", idOf(key)}, {"@value", param}}));
    }
}

} // namespace mirel::localserver
