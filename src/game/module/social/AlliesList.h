#pragma once

#include "base/Events.h"
#include "model/content/Codec.h"
#include "model/player/FriendItem.h"

namespace mirel::game {

/// A friend from the web social service who plays the game; the uid is their user id at the service.
class Ally : public model::BaseItem {
public:
    explicit Ally(bool placeholder = false) : isPlaceholder(placeholder) {}

    /// For log lines: each field after its name, "none" for a world not known yet.
    std::string toString() const;

    /// The display name, as plain text.
    std::string label;
    /// The id of the ally's world; none while unknown.
    std::optional<std::string> worldName;
    std::uint32_t level = 0;
    std::uint32_t xp = 0;
    /// An address, or the name of an icon file of the content; empty for an ally without a picture.
    std::string picURL;
    bool isAlly = false;
    /// Stands for an empty place that invites a friend, not for a friend.
    bool isPlaceholder = false;
    bool canPlaceGift = true;
    bool invited = false;
};

/// The ally records, made on first lookup, and two lists of the service's users who are not allies. The
/// players that the host page knows become allies (`requestFromPage`).
class AlliesList : public model::Codec<Ally>, public Tracked {
public:
    static constexpr std::string_view NOT_PLAYING_FRIENDS_CHANGE = "notPlayingFriendsChange";

    /// Never fails: an unknown uid gets a new record with the start values.
    Ally& getAlly(std::string_view uid) { return getItem(uid); }
    /// The owner of the world being visited, or null.
    Ally* getWorldOwner() const;

    void update() { events.dispatchEvent(Event::CHANGE); }
    void invitedFriendToBeAlly(std::string_view uid);
    /// Deletes the record of that uid, else the friend not playing whose `user_id` it is.
    void removeAlly(std::string_view uid);

    FriendItems& friendsNotPlaying() { return _friendsNotPlaying; }
    FriendItems& friendsPlayingNotAlly() { return _friendsPlayingNotAlly; }
    void addFriendNotPlaying(FriendItem friendItem);
    void addFriendPlayingNotAlly(FriendItem friendItem) {
        _friendsPlayingNotAlly.push_back(std::move(friendItem));
    }

    /// Asks the host page for the players among the viewer's friends, and keeps every friends answer of the
    /// page as allies. Without a page, nothing changes.
    void requestFromPage();
    /// Takes the records of a friends answer: each player is an ally whose world goes by their id. Their
    /// levels follow from the game server.
    void takeFriends(const FriendItems* friends);
    /// What the game server knows of allies, by uid: `level`, and `worldName` where it has one.
    void takeGameData(const Value& byId);

    EventDispatcher events;

private:
    FriendItems _friendsNotPlaying;
    FriendItems _friendsPlayingNotAlly;
    bool _listening = false;
};

} // namespace mirel::game
