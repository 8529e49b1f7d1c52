/*
 * Holds nothing in memory: `read` parses a player's whole file and `keep` replaces it, so a
 * changed ledger lasts only once it is kept.
 */
#include "Ledger.h"

#include <fmt/format.h>

namespace mirel::standin {

Value Ledger::read(const std::string& userId) const {
    auto text = _disk.read(fmt::format("{}/{}.json", _folder, percentEncode(userId)));
    return parseJson(std::move(text).value_or("")).valueOr(Value::map());
}

void Ledger::keep(const std::string& userId, const Value& ledger) const {
    _disk.write(fmt::format("{}/{}.json", _folder, percentEncode(userId)), toJson(ledger));
}

} // namespace mirel::standin
