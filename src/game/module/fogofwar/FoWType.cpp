/*
 * Binds the columns of the two fog tables to the fields of their rows, and turns a texture's name
 * into the address of its file. Each table joins the base item's columns to the row's own, and a
 * fog row refers to its layers by pointer.
 */
#include "game/module/fogofwar/FoWType.h"

#include "loading/CMS.h"
#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& FoWLayerType::columns() const {
    // Built at the first call and then shared by all rows, which works because it holds pointers
    // to members and not the values of one row.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"textures", &FoWLayerType::textures},
                                              {"movement", &FoWLayerType::movement},
                                              {"density", &FoWLayerType::density},
                                              {"xVariance", &FoWLayerType::xVariance},
                                              {"yVariance", &FoWLayerType::yVariance},
                                              {"xScale", &FoWLayerType::xScale},
                                              {"yScale", &FoWLayerType::yScale},
                                          }};
    return table;
}

// `FoWView` uses the result only to load the picture; in the atlas the picture goes by its bare
// name.
std::string FoWLayerType::getTextureURN(const std::string& texture) {
    return loading::CMS::getFileUri("fow/" + texture);
}

const model::ColumnTable& FoWType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"movementRange", &FoWType::movementRange},
                                              {"movementSpeed", &FoWType::movementSpeed},
                                              {"innerDistance", &FoWType::innerDistance},
                                              {"liningDistance", &FoWType::liningDistance},
                                              {"edgeFog", &FoWType::edgeFog},
                                              {"liningFog", &FoWType::liningFog},
                                              {"innerFog", &FoWType::innerFog},
                                          }};
    return table;
}

} // namespace mirel::game
