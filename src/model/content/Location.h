#pragma once

#include "model/content/StringList.h"

#include <cstdint>
#include <optional>

namespace mirel::loading {
class ResourceBundleType;
}
namespace mirel::model {
class Behavior;
class PlayerScalarItemType;
} // namespace mirel::model
namespace mirel::sound {
class SoundFile;
}

namespace mirel::game {

class QuestDiscoveryType;

/// A row of the table "Location": a place that the player can be in.
class Location : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    void setIcon(std::string_view fileName);
    /// Empty, with an error in the log, for a row without an icon.
    std::string getIconURN() const;
    /// Sets the start tile from "column-row".
    void setCameraLocation(std::string_view tile);

    /// The tile styles, "id:file:blocking" each: those of the home place, overridden by this place's own.
    const Strings& tiles() const;
    void setTiles(Strings styles);

    bool isFeatured() const { return hasTag("@FEATURED"); }
    bool isExpiring() const { return !revealDate.empty() && !expirationDate.empty() && itemNumber > 0; }
    bool isComplete() const { return false; }

    /// The travel map lists the highest first.
    int sortOrder = 0;
    /// The discovery that ordinary exploring advances.
    QuestDiscoveryType* expansion = nullptr;
    /// The price of one exploring tap.
    Strings expansionCost;
    std::string expansionConsumable = "LANTERN_OIL";
    /// The top bar's energy meter, when the row is tagged "@ENERGY_UI".
    model::PlayerScalarItemType* energyScalar = nullptr;
    std::uint32_t uiLinkId = 0;
    /// What unlocks the travel card.
    Strings requirement;
    /// What it takes for the travel card to be listed.
    Strings revealRequirement;
    Strings requirementUnlockCost;
    Strings revealDate;
    Strings expirationDate;
    std::uint32_t itemNumber = 0;
    /// The terrain bitmap, under "defaults/".
    std::string baseMapImage;
    /// How debris spawns here.
    model::Behavior* behavior = nullptr;
    loading::ResourceBundleType* resourceBundle = nullptr;
    std::string shadowMap;
    /// Under "terrain/".
    std::string exploreTileTexture;
    /// The side of an exploring cell, in tiles.
    int exploreGridSize = 4;
    std::string backgroundColor = "#000000";
    sound::SoundFile* bgMusic = nullptr;
    sound::SoundFile* ambSfx = nullptr;
    int shroudTopDensity = 0;
    int shroudTop2Density = 0;
    int shroudBottomDensity = 0;
    int shroudBottom2Density = 0;
    /// The uid of a "FogOfWar" row; empty for no fog.
    std::string fow;
    // The start tile.
    int cameraX = 0;
    int cameraY = 0;
    const model::StringValue* title = model::NO_VALUE;
    const model::StringValue* desc = model::NO_VALUE;
    // Art files under "fow/".
    Strings shroudTop;
    Strings shroudTop2;
    Strings shroudBottom;
    Strings shroudBottom2;

private:
    std::string _icon;
    Strings _ownTiles;
    mutable std::optional<Strings> _mergedTiles;
};

/// The table "Location".
class LocationCodec : public model::Codec<Location> {
public:
    Location& getLocation(std::string_view uid) { return getItem(uid); }
};

/// One stop on the chapter map of the hidden-object game.
class MapLocationItemType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    int locked = 0;
    std::string chapter;
    std::string unlockfx;
    int isgame = 0;
    int starreq = 0;
    int maxstars = 0;
    std::string gas;
    std::string scene = "QuimbleTower_sc";
    Strings unlock_requirement;
};

} // namespace mirel::game
