/*
 * Binds the columns of a "WEB" row to its fields and looks up single settings in the row's `meta`
 * text.
 */
#include "game/module/ads/WebType.h"

#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& WebType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"url", &WebType::url},
                                              {"meta", &WebType::meta},
                                              {"conditions", &WebType::conditions},
                                          }};
    return table;
}

std::string WebType::getMeta(std::string_view key) const {
    if (!_metaTable) {
        _metaTable.emplace();
        for (const std::string& token : meta.empty() ? Strings() : split(meta, " ")) {
            const Strings parts = split(token, ":");
            // Only the part between the first and second colon counts: "a:b:c" gives "b", and a
            // key without a colon gets an empty value.
            const std::string given = parts.size() > 1 ? parts[1] : std::string();
            // A failed insert leaves `entry` at the earlier value, so "k:big k:red" ends as "big
            // red".
            if (auto [entry, fresh] = _metaTable->try_emplace(parts[0], given); !fresh)
                entry->second += " " + given;
        }
    }
    const auto found = _metaTable->find(key);
    return found == _metaTable->end() ? std::string() : found->second;
}

} // namespace mirel::game
