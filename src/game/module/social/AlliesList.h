#pragma once

#include "model/content/Codec.h"

namespace mirel::game {

/// A friend who plays the game; the uid is their user id at the social service.
class Ally : public model::BaseItem {
public:
    // TODO: the profile's other fields.

    /// The display name, as plain text.
    std::string label;
    /// Empty for an ally without a picture.
    std::string picURL;
};

/// The player's allies.
class AlliesList : public model::Codec<Ally> {
public:
    // TODO: the events, and the lists of friends who are no allies.

    Ally& getAlly(std::string_view uid) { return getItem(uid); }
    /// The owner of the world being visited, or null.
    Ally* getWorldOwner() const;
};

} // namespace mirel::game
