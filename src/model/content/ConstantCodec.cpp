/*
 * Reads tunable constants, stored as text, as numbers or millisecond delays.
 */
#include "model/content/ConstantCodec.h"

#include "base/Numbers.h"
#include "model/content/ColumnTable.h"

namespace mirel::model {

const ColumnTable& ConstantType::columns() const {
    static const ColumnTable table{BaseItem::columns(),
                                   {
                                       {"string", &ConstantType::string},
                                   }};
    return table;
}

double ConstantType::number() const {
    return toNumber(string);
}

double ConstantCodec::numberOr(std::string_view uid, double fallback) const {
    const auto* constant = find(uid);
    // A row that a lookup left empty counts as missing, but text that is no number gives NaN, not
    // the fallback.
    return constant && !constant->string.empty() ? constant->number() : fallback;
}

std::uint32_t ConstantCodec::delay(std::string_view secondsConstant) {
    // Scales before converting, so "2.5" gives 2500.
    return toUint(getConstant(secondsConstant).number() * 1000);
}

} // namespace mirel::model
