#pragma once

#include "model/content/StringList.h"

namespace mirel::game {

class ContextMenuSetType;

/// A row of the table "ContextMenuItem": one button of a menu.
class ContextMenuItemType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// Empty, with an error in the log, for a row without an icon.
    std::string getIconURN() const;

    /// The name of the command that a tap runs.
    std::string contextCommand;
    std::string icon;
    int frame = 0;
    /// The menu that the commands OPEN_MENU and MOVE go on to.
    ContextMenuSetType* newMenuSet = nullptr;
    const model::StringValue* labelText = model::NO_VALUE;
};

using ContextMenuItems = std::vector<ContextMenuItemType*>;

/// A row of the table "ContextMenuSet": one menu.
class ContextMenuSetType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    ContextMenuItems menuItems;
};

/// The table "ContextMenuItem".
class ContextMenuItemCodec : public model::Codec<ContextMenuItemType> {
public:
    ContextMenuItemType& getMenuItem(std::string_view uid) { return getItem(uid); }
};

/// The table "ContextMenuSet".
class ContextMenuSetCodec : public model::Codec<ContextMenuSetType> {
public:
    ContextMenuSetType& getMenuSet(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
