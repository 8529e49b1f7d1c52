#pragma once

#include "core/localserver/model/ObjectModels.h"

#include <map>

namespace mirel::localserver {

/// One map of the player's, with all that stands on it. A record that is removed lives until the command
/// ends, so a rule may keep plain pointers for as long as it runs.
class PlaceModel : public RecordModel {
public:
    static constexpr const char* LOG_KEY = "place_model";
    std::string getLogKey() const override { return std::string(LOG_KEY) + "." + _placeId; }

    template <class Record>
    using Records = std::map<ObjectId, std::shared_ptr<Record>>;

    explicit PlaceModel(std::string placeId) : _placeId(std::move(placeId)) {}

    void init(const Value& row) override;

    /// Takes the stored objects, and journals nothing.
    void initObjects(Records<BuildableModel> objects, Records<PlayerAvatarModel> avatars,
                     Records<DecalsModel> decals);

    const std::string& placeId() const { return _placeId; }
    double width() const { return _width; }
    double height() const { return _height; }
    const std::string& questExploration() const { return _questExploration; }
    int questExplorationProgress() const { return _questExplorationProgress; }
    double maxConcurrentActionStates() const { return _maxConcurrentActionStates; }
    const std::string& revealedTiles() const { return _revealedTiles; }

    void setWidth(double value) { change("width", _width, value); }
    void setHeight(double value) { change("height", _height, value); }
    void setQuestExploration(std::string value) {
        change("questExploration", _questExploration, std::move(value));
    }
    void setQuestExplorationProgress(int value) {
        change("questExplorationProgress", _questExplorationProgress, value);
    }
    void setMaxConcurrentActionStates(double value) {
        change("maxConcurrentActionStates", _maxConcurrentActionStates, value);
    }
    void setRevealedTiles(std::string value) { change("revealedTiles", _revealedTiles, std::move(value)); }

    PersistedArray& questDiscoveriesFound() { return _questDiscoveriesFound; }

    /// A tile's index is y * width + x. Indexes outside the place are skipped.
    void setNewTilesRevealed(const std::vector<double>& tileIndexes);

    /// These add a new record with nothing set.
    BuildableModel& addObject(ObjectId uid);
    PlayerAvatarModel& addAvatar(ObjectId uid);
    DecalsModel& addDecal(ObjectId uid);

    void removeObject(ObjectId uid);
    void removeAvatar(ObjectId uid);

    /// Null when the place holds none of that id.
    BuildableModel* getObjectByUid(ObjectId uid) const;
    PlayerAvatarModel* getAvatarByUid(ObjectId uid) const;

    /// By id, lowest first.
    const Records<BuildableModel>& objects() const { return _objects; }
    const Records<PlayerAvatarModel>& avatars() const { return _avatars; }
    const Records<DecalsModel>& decals() const { return _decals; }

    /// The reply of "player.place.get".
    Value getPlaceForResponse() const;

    /// The snapshot for the remote server.
    Value toJSON() const;

private:
    std::span<const Column> columns() const override;
    Value ownFields() const;

    template <class Record>
    Record& add(Records<Record>& records, ObjectId uid);
    template <class Record>
    void remove(Records<Record>& records, ObjectId uid);

    std::string _placeId;
    double _width = NOT_A_NUMBER; ///< In tiles.
    double _height = NOT_A_NUMBER;
    std::string _questExploration; ///< The discovery being explored.
    int _questExplorationProgress = 0;
    double _maxConcurrentActionStates = NOT_A_NUMBER;
    std::string _revealedTiles; ///< Base64 of one bit a tile, row by row, highest bit first.
    PersistedArray _questDiscoveriesFound{*this, "questDiscoveriesFound"};
    Records<BuildableModel> _objects;
    Records<PlayerAvatarModel> _avatars;
    Records<DecalsModel> _decals;
};

} // namespace mirel::localserver
