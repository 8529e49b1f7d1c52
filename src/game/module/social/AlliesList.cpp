/*
 * Keeps the records of allies and of friends who don't play, and tells listeners when either
 * changes. Friends arrive in two steps: takeFriends() makes allies of the players in the host
 * page's answer, and takeGameData() then adds their levels from the game server, matched by uid.
 * Changes to allies raise CHANGE, and changes to friends not playing raise an event of their own.
 */
#include "game/module/social/AlliesList.h"

#include "foundation/Log.h"
#include "game/module/social/NeighborGameData.h"
#include "game/module/social/RWTManager.h"
#include "platform/HostPage.h"
#include "shell/FrontController.h"

#include <fmt/format.h>

namespace mirel::game {

std::string Ally::toString() const {
    return fmt::format("Ally label: {}, isAlly: {}, picURL: {}, level: {}, xp: {}, worldName: {}, isPlaceholder: {}, "
                       "canPlaceGift: {}",
                       label, isAlly, picURL, level, xp, worldName.value_or("none"), isPlaceholder, canPlaceGift);
}

Ally* AlliesList::getWorldOwner() const {
    return find(shell::FrontController::instance().currentWorldOwnerId);
}

void AlliesList::invitedFriendToBeAlly(std::string_view uid) {
    // Looks up with find(), because getAlly() would make a record for an unknown uid.
    if (auto* ally = find(uid)) {
        ally->invited = true;
        update();
    }
}

void AlliesList::removeAlly(std::string_view uid) {
    // An ally's record goes first and ends the call, so a friend not playing with the same id
    // stays in the list.
    if (find(uid)) {
        removeItem(uid);
        return update();
    }
    Log::info(fmt::format("removeAlly uid = {}", uid));
    const auto found = std::ranges::find_if(
        _friendsNotPlaying, [&](const FriendItem& friendItem) { return friendItem.user_id == uid; });
    if (found == _friendsNotPlaying.end())
        return;
    Log::info(fmt::format("removeAlly deleted ally uid = {}", uid));
    _friendsNotPlaying.erase(found);
    events.dispatchEvent(NOT_PLAYING_FRIENDS_CHANGE);
}

void AlliesList::addFriendNotPlaying(FriendItem friendItem) {
    _friendsNotPlaying.push_back(std::move(friendItem));
    events.dispatchEvent(NOT_PLAYING_FRIENDS_CHANGE);
}

void AlliesList::requestFromPage() {
    if (!platform::HostPage::instance().available())
        return;
    auto& bridge = RWTManager::instance();
    // The listener is added at the first request alone; a second one would make takeFriends() run
    // twice for each answer.
    if (!std::exchange(_listening, true))
        bridge.addFriendsListener({this, &AlliesList::takeFriends});
    bridge.requestFriends(RWTManager::GET_APP_FRIENDS, RWTManager::FRIENDS_PARAM);
}

void AlliesList::takeFriends(const FriendItems* friends) {
    if (!friends)
        return;
    Strings players;
    for (const auto& friendItem : *friends) {
        // The flag is text, so it is compared with "true". Records without an id are skipped, as
        // the id becomes the ally's uid.
        if (!friendItem.jastrel_user_id || friendItem.jastrel_user_id->empty() ||
            friendItem.is_app_user != "true")
            continue;
        auto& ally = getAlly(*friendItem.jastrel_user_id);
        ally.isAlly = true;
        // A field missing from the answer keeps the value the ally already had.
        ally.label = friendItem.first_name.value_or(ally.label);
        ally.picURL = friendItem.pic_square.value_or(ally.picURL);
        // Just a first guess, so that a name from the game server survives a later friends answer.
        if (!ally.worldName)
            ally.worldName = ally.uid;
        players.push_back(ally.uid);
    }
    if (players.empty())
        return;
    // Listeners can show names and pictures at once, without waiting for the levels.
    update();
    // The service's records tell no levels: the game server keeps them, by the same ids.
    NeighborGameData::request(players, {this, &AlliesList::takeGameData});
}

void AlliesList::takeGameData(const Value& byId) {
    bool changed = false;
    for (const auto& [uid, data] : byId.members()) {
        // An ally removed while the request was under way is not made again.
        auto* ally = find(uid);
        if (!ally)
            continue;
        ally->level = toUint(data["level"].toNumber());
        if (data["worldName"].isText())
            ally->worldName = data["worldName"].text();
        changed = true;
    }
    // One event for the whole answer, and none if it matched no ally.
    if (changed)
        update();
}

} // namespace mirel::game
