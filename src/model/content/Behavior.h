#pragma once

#include "model/content/BaseItem.h"

namespace mirel::model {

/// A row of the table "Behavior": how objects of a place are swapped, attached or spawned.
class Behavior : public BaseItem {
public:
    const ColumnTable& columns() const override;

    /// Two uids for a swap or an attachment. For a spawn: the cap, and from the third on the candidates.
    Strings arguments;
    /// For a spawn: the weights of the candidates.
    Strings parameters;
    std::string type;
};

} // namespace mirel::model
