#pragma once

#include "model/content/Codec.h"

namespace mirel::game {

/// A row of the table "FogOfWarLayer": one kind of cloud.
class FoWLayerType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    static std::string getTextureURN(const std::string& texture);

    /// Files under "fow/"; each cloud picks one.
    Strings textures;
    /// How it drifts: one of the movement types of `FoWBatch`.
    std::string movement;
    /// Every so many tiles get a cloud; none at 0.
    int density = 0;
    /// How far a cloud may stray from its tile, in world pixels.
    double xVariance = 0;
    double yVariance = 0;
    double xScale = 1;
    double yScale = 1;
};

/// A row of the table "FogOfWar": the clouds of a place, from the edge of the revealed ground inwards.
class FoWType : public model::BaseItem {
public:
    using Layers = std::vector<FoWLayerType*>;

    const model::ColumnTable& columns() const override;

    /// The drift, in world pixels and in turns a frame.
    int movementRange = 0;
    double movementSpeed = 0;
    /// How far inner clouds keep from open ground, and lining clouds from the edge, in tiles.
    int innerDistance = 0;
    int liningDistance = 0;
    Layers edgeFog;
    Layers liningFog;
    Layers innerFog;
};

class FoWCodec : public model::Codec<FoWType> {
public:
    FoWType& getItemType(std::string_view uid) { return getItem(uid); }
};

class FoWLayerCodec : public model::Codec<FoWLayerType> {
public:
    FoWLayerType& getItemType(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
