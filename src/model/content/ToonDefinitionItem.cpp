/*
 * Describes two kinds of row, the things a toon carries and the toons themselves, and gives the
 * address of a toon's icon. The icon name is put in lower case on loading and checked for
 * emptiness only when its address is asked for.
 */
#include "model/content/ToonDefinitionItem.h"

#include "model/content/ColumnTable.h"
#include "model/content/RowFiles.h"

namespace mirel::game {

const model::ColumnTable& EquipableItem::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"target", &EquipableItem::target},
                                              {"modelFile", &EquipableItem::modelFile},
                                              {"artFile", &EquipableItem::artFile},
                                          }};
    return table;
}

const model::ColumnTable& ToonDefinitionItem::columns() const {
    // Scale, interval and range start as NOT_A_NUMBER, so an unset one differs from 0; the speeds
    // start at 0 and cannot show that difference. `anims` is stored unsplit: "walk=a*b" remains
    // one entry, which its reader must divide into the name "walk" and the files "a" and "b".
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"icon", &ToonDefinitionItem::setIcon},
                                              {"walk_speed", &ToonDefinitionItem::walk_speed},
                                              {"run_speed", &ToonDefinitionItem::run_speed},
                                              {"character_scale", &ToonDefinitionItem::character_scale},
                                              {"anim_interval_s", &ToonDefinitionItem::anim_interval_s},
                                              {"range", &ToonDefinitionItem::range},
                                              {"buildable", &ToonDefinitionItem::buildable},
                                              {"body_file", &ToonDefinitionItem::body_file},
                                              {"body_texture", &ToonDefinitionItem::body_texture},
                                              {"head_texture", &ToonDefinitionItem::head_texture},
                                              {"anims", &ToonDefinitionItem::anims},
                                              {"label", &ToonDefinitionItem::label},
                                          }};
    return table;
}

void ToonDefinitionItem::setIcon(std::string_view fileName) {
    _icon = toLower(fileName);
}

std::string ToonDefinitionItem::getIconURN() const {
    // Passes the row itself so that the log can name its uid. A row without an icon is logged at
    // each call.
    return requiredIconUri(*this, _icon, "null iconURL for ToonDefintionItem : ");
}

} // namespace mirel::game
