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
    std::string value;
    for (const std::string& setting : split(meta, " "))
        if (before(setting, ":") == key)
            value = after(setting, ":");
    return value;
}

} // namespace mirel::game
