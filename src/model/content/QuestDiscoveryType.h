#pragma once

#include "base/Numbers.h"
#include "model/content/Codec.h"

namespace mirel::game {

class Buildable;
class Location;

/// A row of the table "QuestDiscovery": something that exploring can find.
class QuestDiscoveryType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// Null for the home place.
    Location* location = nullptr;
    /// The exploring taps that it takes to find.
    int clicksIn = 0;
    /// The lowest is searched for first.
    int sortOrder = 0;
    /// Must be set for the discovery to be searched for.
    std::string terraformTo;
    /// The side of the square that a tap reveals, in tiles.
    int revealSize = 1;
    /// The chance of debris on each revealed tile.
    double density = NOT_A_NUMBER;
    double clearRadius = NOT_A_NUMBER;
    std::string quest;
    /// Placed when it is found.
    Buildable* discoveryObject = nullptr;
    Strings requirements;
    Strings reward;
    std::vector<Buildable*> debris;
};

/// The table "QuestDiscovery".
class QuestDiscoveryCodec : public model::Codec<QuestDiscoveryType> {
public:
    QuestDiscoveryType& getQuestDiscoveryType(std::string_view uid) { return getItem(uid); }
    std::vector<QuestDiscoveryType*> getAllQuestDiscoveryTypes() const { return getItems(); }
};

} // namespace mirel::game
