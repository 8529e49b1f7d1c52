/*
 * Binds a decal's columns and turns its `asset` into the address of a picture.
 */
#include "model/content/DecalType.h"

#include "foundation/Log.h"
#include "loading/CMS.h"
#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& DecalType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"size", &DecalType::size},
                                              {"asset", &DecalType::asset},
                                          }};
    return table;
}

std::string DecalType::artUrl() const {
    // Without this test the result would be the address of the bare folder "decal/", which a
    // caller couldn't tell from a real picture.
    if (asset.empty()) {
        Log::error("asset null for decal: " + uid);
        return {};
    }
    return loading::CMS::getFileUri("decal/" + asset);
}

} // namespace mirel::game
