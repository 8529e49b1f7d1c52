#pragma once

#include "game/module/social/KPLXManager.h"

namespace mirel::display {
class Bitmap;
class DisplayObject;
} // namespace mirel::display

namespace mirel::game {

/// Small functions that the social SDK manager stands on.
class KPLXUtils {
public:
    /// The string table's text as plain text.
    static std::string LOCALIZE(std::string_view key);
    static bool is_iOS();
    /// NO_DATA_AVAILABLE and NOT_FOUND: an empty answer, not a failure.
    static bool isNoDataAvailable(const KPLXStatus& status);

    /// Fits a photo into a container whose first child is its frame: removes earlier photos, fills the box
    /// along the photo's shorter side, adds it on top and centres the overflow.
    static void scalePositionAddPhoto(const std::shared_ptr<display::Bitmap>& bitmap,
                                      display::DisplayObjectContainer* destination);
    static void positionImage(display::DisplayObject& image, const display::DisplayObjectContainer& destination);

    /// The first status that is not SUCCESS, else SUCCESS.
    static KPLXStatus isSuccessOrWhichFailed(std::initializer_list<KPLXStatus> statuses);
    static bool containsSNUsersOfType(const UserList& users, const KPLXSocialNetwork& network);
    static UserList getUniqueUserListFromLists(bool useSNSearch, std::initializer_list<const UserList*> lists);
    static bool findStringInKPLXArray(std::string_view text, const kplx::KPLXArray& array);
    /// Whether the name holds the search text, regardless of case in any script.
    static bool nameMatches(std::string_view name, std::string_view search);
};

} // namespace mirel::game
