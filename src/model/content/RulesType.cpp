/*
 * Fills a row's JSON value from its column, whether that arrives as text or already parsed, so
 * that readers of valueObject() meet one form.
 */
#include "model/content/RulesType.h"

#include "model/content/ColumnTable.h"

namespace mirel::model {

const ColumnTable& RulesType::columns() const {
    static const ColumnTable table{BaseItem::columns(),
                                   {
                                       {"value", &RulesType::setValue},
                                   }};
    return table;
}

void RulesType::setValue(const Value& json) {
    if (!json.isText()) {
        _valueObject = json;
        return;
    }
    auto document = parseJson(json.toText());
    if (!document)
        throw ContentError("is not valid JSON: " + document.error());
    // Reached only after a successful parse; when the text is bad, the exception leaves the
    // earlier value in place.
    _valueObject = std::move(*document);
}

} // namespace mirel::model
