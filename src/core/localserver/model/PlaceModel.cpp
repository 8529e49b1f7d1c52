/*
 * Holds one map's own fields and the objects, avatars and decals that stand on it. Plain fields
 * are reached through the column table, while the records arrive already built through
 * `initObjects`. Adding or removing a record remembers the map entry before touching it and
 * journals the change. The reply and the snapshot start from the same fields and differ in the
 * form they ask of each record.
 */
#include "core/localserver/model/PlaceModel.h"

#include "platform/Codecs.h"

#include <cmath>

namespace mirel::localserver {

namespace {

/// Far more than any map has, and still a bitmap that is cheap to store.
constexpr double MAX_TILES = 4096.0 * 4096.0;

// The pointer is borrowed: the map's shared_ptr keeps owning the record.
template <class Record>
Record* find(const PlaceModel::Records<Record>& records, ObjectId uid) {
    const auto found = records.find(uid);
    return found == records.end() ? nullptr : found->second.get();
}

// `form` is a pointer to a member function, so one loop serves both `toValue` and `toJSON`. The
// list follows the map's order, lowest id first.
template <class Record, class Form>
Value listOf(const PlaceModel::Records<Record>& records, Form form) {
    Value list = Value::list();
    for (const auto& [uid, record] : records)
        list.push(std::invoke(form, *record));
    return list;
}

} // namespace

std::span<const RecordModel::Column> PlaceModel::columns() const {
    // Static, because the returned span only points at the array.
    static const Column COLUMNS[] = {
        {"width", &PlaceModel::_width},
        {"height", &PlaceModel::_height},
        {"questExploration", &PlaceModel::_questExploration},
        {"questExplorationProgress", &PlaceModel::_questExplorationProgress},
        {"maxConcurrentActionStates", &PlaceModel::_maxConcurrentActionStates},
        {"revealedTiles", &PlaceModel::_revealedTiles},
    };
    return COLUMNS;
}

void PlaceModel::init(const Value& row) {
    RecordModel::init(row);
    // The discoveries are no column of the table above, so their stored text is parsed here.
    _questDiscoveriesFound.fromString(row["questDiscoveriesFound"].toText());
}

void PlaceModel::initObjects(Records<BuildableModel> objects, Records<PlayerAvatarModel> avatars,
                             Records<DecalsModel> decals) {
    _objects = std::move(objects);
    _avatars = std::move(avatars);
    _decals = std::move(decals);
}

void PlaceModel::setNewTilesRevealed(const std::vector<double>& tileIndexes) {
    // An unset width or height is not a number and fails the comparison, which gives 0 tiles, and
    // then no index passes the check below.
    const double tileCount = _width > 0 && _height > 0 ? std::min(_width * _height, MAX_TILES) : 0;
    std::string bitmap = platform::base64Decode(_revealedTiles).valueOr({});
    // Rounded up to whole bytes: 10 by 10 tiles need 13. The bitmap only grows, with zero bytes,
    // so bits already set survive.
    bitmap.resize(std::max<std::size_t>(bitmap.size(), toUint(std::ceil(tileCount / 8))));

    for (const double index : tileIndexes) {
        // Tested as a double before the conversion, which also drops an index that is not a
        // number. Index 10 sets bit 0x20 of byte 1.
        if (index >= 0 && index < tileCount)
            bitmap[toUint(index) / 8] |= static_cast<char>(0x80 >> toUint(index) % 8);
    }
    setRevealedTiles(platform::base64Encode(bitmap));
}

template <class Record>
Record& PlaceModel::add(Records<Record>& records, ObjectId uid) {
    // Must come before `records[uid]`, which creates the entry when it is absent. A record already
    // under this id is replaced by the fresh one.
    rememberEntry(records, uid);
    Record& record = *(records[uid] = std::make_shared<Record>(uid));
    record.logNew(_placeId);
    return record;
}

template <class Record>
void PlaceModel::remove(Records<Record>& records, ObjectId uid) {
    // An unknown id changes and journals nothing.
    if (const Record* record = find(records, uid)) {
        record->logRemoval();
        rememberEntry(records, uid);
        records.erase(uid);
    }
}

BuildableModel& PlaceModel::addObject(ObjectId uid) {
    return add(_objects, uid);
}

PlayerAvatarModel& PlaceModel::addAvatar(ObjectId uid) {
    return add(_avatars, uid);
}

DecalsModel& PlaceModel::addDecal(ObjectId uid) {
    return add(_decals, uid);
}

void PlaceModel::removeObject(ObjectId uid) {
    remove(_objects, uid);
}

void PlaceModel::removeAvatar(ObjectId uid) {
    remove(_avatars, uid);
}

BuildableModel* PlaceModel::getObjectByUid(ObjectId uid) const {
    return find(_objects, uid);
}

PlayerAvatarModel* PlaceModel::getAvatarByUid(ObjectId uid) const {
    return find(_avatars, uid);
}

// Adds to the columns what they lack, such as the place's id and the discoveries as an array.
Value PlaceModel::ownFields() const {
    Value fields = columnValues();
    fields.set("placeId", _placeId)
        .set("revealedTiles", _revealedTiles)
        .set("questDiscoveriesFound", _questDiscoveriesFound.toArray());
    return fields;
}

Value PlaceModel::getPlaceForResponse() const {
    Value reply = ownFields();
    reply.set("objects", listOf(_objects, &BuildableModel::toValue))
        .set("avatars", listOf(_avatars, &PlayerAvatarModel::toValue))
        .set("decals", listOf(_decals, &DecalsModel::toValue));
    return reply;
}

Value PlaceModel::toJSON() const {
    Value snapshot = ownFields();
    // The snapshot leaves out an empty exploration, whereas the reply above keeps the field.
    if (_questExploration.empty())
        snapshot.erase("questExploration");
    snapshot.set("objects", listOf(_objects, &BuildableModel::toJSON))
        .set("avatars", listOf(_avatars, &PlayerAvatarModel::toJSON))
        .set("decals", listOf(_decals, &DecalsModel::toJSON));
    return snapshot;
}

} // namespace mirel::localserver
