#pragma once

#include "model/content/Codec.h"

namespace mirel::game {

/// A row of the table "Decal": a flat picture drawn on the ground.
class DecalType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// Empty, with an error in the log, for a row without a picture.
    std::string artUrl() const;

    int size = 0;
    /// A file under "decal/".
    std::string asset;
};

/// The table "Decal".
class DecalCodec : public model::Codec<DecalType> {
public:
    DecalType& getDecalType(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
