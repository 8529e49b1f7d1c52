#pragma once

#include "core/localserver/service/AbstractService.h"

namespace mirel::localserver {

/// Takes the player to places, and adds and removes the objects of the current one.
class PlaceService : public AbstractService, public Singleton<PlaceService> {
public:
    /// The module parameter of an attached buildable: this, and the id of the one that carries it.
    static constexpr const char* ATTACH = "ATTACH:";
    /// The module parameter of a carrier: this, and the ids of what it carries joined with "|".
    static constexpr const char* ATTACHED = "ATTACHED:";

    /// Makes a place current and moves the player there: the stored place, or on a first visit one built from
    /// its default layout. With neither it records META_NOT_FOUND and the current place stays.
    void getPlayerPlace(const std::string& placeId, Callback<void()> done);

    /// A stored place with all its objects, or null. It does not become current.
    std::shared_ptr<PlaceModel> readStoredPlace(const std::string& placeId) const;

    /// These give the new record the player's next object id.
    BuildableModel& addBuildable(const std::string& buildableUid, double x = 0, double y = 0);
    PlayerAvatarModel& addAvatar(const std::string& avatarUid, double x = 0, double y = 0);
    DecalsModel& addDecal(const std::string& decalUid, double x = 0, double y = 0);

    /// Removes what it carries too. These record BAD_INPUT when the place holds no such object.
    void removeBuildable(ObjectId id);
    void removeAvatar(ObjectId id);

private:
    bool enterStoredPlace(const std::string& placeId);
    void enterNewPlace(const std::string& requestedId, const Value& layout);
    void create(const std::string& placeId, const Value& layout);
    void movePlayerTo(const std::string& placeId);
    void detachFromCarrier(const BuildableModel& buildable);
    void removeWithAttached(ObjectId id);
};

} // namespace mirel::localserver
