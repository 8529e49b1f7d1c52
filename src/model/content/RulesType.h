#pragma once

#include "base/Value.h"
#include "model/content/BaseItem.h"

namespace mirel::model {

/// A row whose column `value` holds a JSON document; the row of the tables "Rules" and "Scene".
class RulesType : public BaseItem {
public:
    const ColumnTable& columns() const override;

    const Value& valueObject() const { return _valueObject; }
    /// Takes the document's text, or the document itself.
    void setValue(const Value& json);

private:
    Value _valueObject;
};

} // namespace mirel::model
