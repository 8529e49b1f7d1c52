/*
 * Turns the file names in rows into addresses and logs the rows that name none. The two icon
 * functions differ only in the severity of that log entry, while the movie function also consults
 * the list of known files.
 */
#include "model/content/RowFiles.h"

#include "foundation/Log.h"
#include "loading/CMS.h"
#include "loading/FileManifest.h"

namespace mirel::game {

std::string requiredIconUri(const model::BaseItem& row, std::string_view fileName,
                            std::string_view complaint) {
    if (!fileName.empty())
        return model::iconUri(fileName);
    // The uid is appended directly, so a complaint must bring its own separator.
    Log::error(std::string(complaint) + row.uid);
    return {};
}

std::string optionalIconUri(const model::BaseItem& row, std::string_view fileName,
                            std::string_view complaint) {
    if (!fileName.empty())
        return model::iconUri(fileName);
    Log::warn(std::string(complaint) + row.uid);
    return {};
}

std::string animatedArtUri(const model::BaseItem& row, std::string_view artId, std::string_view complaint) {
    if (artId.empty()) {
        Log::error(std::string(complaint) + row.uid);
        return {};
    }
    const std::string path = std::string(artId) + ".movie";
    const auto* listed = loading::CMS::files();
    // Without a list the check is skipped. Only the lookup is in lower case: "Oak" is sought as
    // "oak.movie" but addressed as "Oak.movie".
    if (listed && !listed->contains(toLower(path)))
        return {};
    return loading::CMS::getFileUri(path);
}

} // namespace mirel::game
