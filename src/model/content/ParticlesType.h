#pragma once

#include "model/content/Codec.h"

namespace mirel::game {

/// A row of the table "Particles": one effect that can be emitted on a world object.
class ParticlesType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// Empty, with an error in the log, for a row without art.
    std::string artUrl() const;

    std::string inWorldArt;
    std::string offsetPoint;
    std::string autoScale;
    std::string verticalAlign;
    /// When set, the effect is drawn outside its object: above everything near it for "top".
    std::string depthAlign;
};

/// A row of the table "ParticlesList": several effects under one uid, in playing order.
class ParticlesListType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    std::vector<ParticlesType*> particles;
};

/// The table "Particles".
class ParticlesCodec : public model::Codec<ParticlesType> {
public:
    ParticlesType& getParticlesType(std::string_view uid) { return getItem(uid); }
};

/// The table "ParticlesList".
class ParticlesListCodec : public model::Codec<ParticlesListType> {
public:
    ParticlesListType& getParticlesListType(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
