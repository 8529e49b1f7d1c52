/*
 * Binds the movie columns and chooses where a movie plays from: the device's cached copy first,
 * else the content address of the same path.
 */
#include "model/content/CutsceneType.h"

#include "foundation/Log.h"
#include "loading/AssetCache.h"
#include "loading/CMS.h"
#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& CutsceneType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"file", &CutsceneType::file},
                                              {"completeReward", &CutsceneType::completeReward},
                                          }};
    return table;
}

std::string CutsceneType::movieUrl() const {
    if (file.empty()) {
        Log::error("movie url null for movie clip: " + uid);
        return {};
    }
    // One path serves both the cache and the address, so a `file` of "a.mp4" is looked up as
    // "movies/a.mp4" in either place.
    const std::string path = "movies/" + file;
    if (loading::CMS::isAssetCached(path))
        return loading::AssetCache::instance().getCachedURN(path);
    return loading::CMS::getFileUri(path);
}

} // namespace mirel::game
