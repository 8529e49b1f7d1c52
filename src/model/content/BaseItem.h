#pragma once

#include "base/Text.h"

namespace mirel::model {

class ColumnTable;

/// The base of every content row. A row is made by its codec, keeps its address for as long as that codec
/// lives, and may therefore be held by plain pointer or reference.
class BaseItem {
public:
    BaseItem() = default;
    BaseItem(const BaseItem&) = delete;
    BaseItem& operator=(const BaseItem&) = delete;
    virtual ~BaseItem() = default;

    /// The columns that content may fill. A row class with fields of its own overrides this: see ColumnTable.
    virtual const ColumnTable& columns() const;
    /// A sheet lists this row, and is about to store its cells.
    virtual void onListed() {}

    bool hasTag(std::string_view tag) const;
    bool hasDecorator(std::string_view decorator) const;

    std::string uid;
    std::string objecttype;
    Strings tags;
    Strings decorators;

    /// False for the empty row that a lookup or a reference leaves behind, true once a sheet has listed it.
    bool isDefined = false;
};

/// The content address of a file under "icons/"; empty when the manifest does not list it.
std::string iconUri(std::string_view fileName);

} // namespace mirel::model
