/*
 * Collects the results of blitz challenges and words them for display. Each result arrives as
 * comma-separated text, is checked for numbers, parsed, and kept only if the ally table knows its
 * user id. An item holds that id rather than the ally, so name and picture are looked up anew at
 * each call. Sorting waits until the list is read.
 */
#include "game/module/minigame/BlitzNewsfeedModel.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "foundation/Log.h"
#include "game/module/social/AlliesList.h"
#include "hud/Shortcuts.h"
#include "model/content/BaseItem.h"
#include "shell/FrontController.h"

#include <algorithm>
#include <cmath>

namespace mirel::game {

namespace {

const Ally* allyOf(const std::string& userId) {
    const auto* ally = shell::FrontController::instance().getAllyList().find(userId);
    if (!ally)
        Log::error("null allyList data for BlitzNewsfeedItem : " + userId);
    return ally;
}

} // namespace

BlitzNewsfeedItem BlitzNewsfeedItem::parse(const std::string& arguments) {
    const Strings fields = split(arguments, ",");
    if (fields.size() < 3)
        Log::error("BlitzNewsfeedItem args error: args == " + arguments);
    return {.userId = slice(pieceAt(fields, 0), 1),
            .time = toUint(pieceAt(fields, 1)),
            .result = toUint(pieceAt(fields, 2))};
}

bool BlitzNewsfeedItem::isValid() const {
    return allyOf(userId) != nullptr;
}

std::string BlitzNewsfeedItem::desc() const {
    // The ally may have left the table since addItem checked it, so this lookup can miss.
    const auto* ally = allyOf(userId);
    if (!ally)
        return {};
    // In the player's language, as the race's popups are.
    const auto said = [&](std::string_view key) {
        return hud::stringOf(key).format({{"opponentName", ally->label}});
    };
    switch (result) {
    case ALLY_WON:
        return said("BLITZ_NEWSFEED_LOST");
    case PLAYER_WON:
        return said("BLITZ_NEWSFEED_WON");
    case TIE:
        return said("BLITZ_NEWSFEED_TIE");
    default:
        // Reached by a result such as 7, since addItem tests only that the field is a finite
        // number.
        return "??";
    }
}

std::string BlitzNewsfeedItem::getIconURN() const {
    const auto* ally = allyOf(userId);
    if (!ally || ally->picURL.empty())
        return {};
    return contains(ally->picURL, "://") ? ally->picURL : model::iconUri(ally->picURL);
}

void BlitzNewsfeedModel::addItem(const std::string& arguments) {
    const Strings fields = split(arguments, ",");
    // Tested before parsing, because parse reads an absent number as 0, and a result of 0 means
    // ALLY_WON.
    const bool numeric = fields.size() >= 3 && !trim(fields[1]).empty() && !trim(fields[2]).empty() &&
                         std::isfinite(toNumber(fields[1])) && std::isfinite(toNumber(fields[2]));
    if (!numeric)
        return Log::error("blitz_addNewsfeedResult refused: " + arguments);
    auto item = BlitzNewsfeedItem::parse(arguments);
    if (item.isValid())
        _items.push_back(std::move(item));
}

const std::vector<BlitzNewsfeedItem>& BlitzNewsfeedModel::getItems() {
    // Sorts the member itself; being stable, it leaves items of equal time in the order they were
    // added.
    std::stable_sort(_items.begin(), _items.end(), [](const auto& a, const auto& b) { return a.time > b.time; });
    return _items;
}

} // namespace mirel::game
