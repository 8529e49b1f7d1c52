/*
 * Binds the columns of menus and their buttons to members, so that rows can be filled by column
 * name. Each table starts from the base item's columns and adds its own. A menu holds pointers to
 * its buttons, and a button may point to a further menu, so menus can form chains or lead back to
 * each other.
 */
#include "model/content/ContextMenuSetType.h"

#include "model/content/ColumnTable.h"
#include "model/content/RowFiles.h"

namespace mirel::game {

const model::ColumnTable& ContextMenuItemType::columns() const {
    // Built on the first call and then shared by all rows, since it holds pointers to members
    // rather than a row's values.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"contextCommand", &ContextMenuItemType::contextCommand},
                                              {"icon", &ContextMenuItemType::icon},
                                              {"frame", &ContextMenuItemType::frame},
                                              {"newMenuSet", &ContextMenuItemType::newMenuSet},
                                              {"labelText", &ContextMenuItemType::labelText},
                                          }};
    return table;
}

std::string ContextMenuItemType::getIconURN() const {
    return requiredIconUri(*this, icon, "null iconURL for ContextMenuItemType : ");
}

const model::ColumnTable& ContextMenuSetType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"menuItems", &ContextMenuSetType::menuItems},
                                          }};
    return table;
}

} // namespace mirel::game
