/*
 * Maps the columns of single effects and of the lists that group them, and builds the address of
 * an effect's art. A list holds pointers to ParticlesType rows, so effects can be shared between
 * lists.
 */
#include "model/content/ParticlesType.h"

#include "model/content/ColumnTable.h"
#include "model/content/RowFiles.h"

namespace mirel::game {

const model::ColumnTable& ParticlesType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"inWorldArt", &ParticlesType::inWorldArt},
                                              {"offsetPoint", &ParticlesType::offsetPoint},
                                              {"autoScale", &ParticlesType::autoScale},
                                              {"verticalAlign", &ParticlesType::verticalAlign},
                                              {"depthAlign", &ParticlesType::depthAlign},
                                          }};
    return table;
}

// Built from `inWorldArt` on each call, so a changed name takes effect at once. The row is passed
// along with the error text for the case that the name is empty.
std::string ParticlesType::artUrl() const {
    return animatedArtUri(*this, inWorldArt, "in world art null for buildable: ");
}

const model::ColumnTable& ParticlesListType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"particles", &ParticlesListType::particles},
                                          }};
    return table;
}

} // namespace mirel::game
