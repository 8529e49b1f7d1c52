#pragma once

#include "Ledger.h"

namespace mirel::standin {

class ContentNetwork;

/// The host page's script of the blitz challenges: races through a hidden-object scene between two players of
/// the page, or between a player and a resident of the valley when nobody else is there. It offers a race to a
/// game of the code "talvorn", hears the play's start from the game ("startHog", "forfeitBlitz",
/// "dismissBlitzAvatar") and its score from the game server, and tells both sides how it ended.
/// docs/standin.md tells the rules.
class BlitzRaces {
public:
    /// The game code whose games race.
    static constexpr const char* GAME = "talvorn";

    BlitzRaces(Disk& disk, std::string folder, ContentNetwork& content)
        : _ledgers(disk, std::move(folder)), _content(content) {}

    /// Where the residents' portraits are served: an address that their ids complete.
    void setPhotos(std::string address) { _photos = std::move(address); }

    /// Messages for viewers: {"viewer", "event"}, or {"viewer", "callback", "arguments"} for a call of one of
    /// the game's page functions.
    using Messages = Value;

    /// What a game sends; `text` is empty when a run of a game first shows itself to the page. `page` holds
    /// "people" (user records) and "game", the viewer's game code.
    Messages answer(const std::string& viewer, const std::string& text, const Value& page, EpochMs now);
    /// The game server has finished a play of the scene with that score; `people` are the page's user records.
    Messages finished(const std::string& viewer, const std::string& scene, double score, const Value& people,
                      EpochMs now);

private:
    Messages offer(const std::string& viewer, const Value& page);
    Messages raceResident(const std::string& viewer, Value& ledger, const Value& race, double score, EpochMs now);
    /// Each event that names somebody comes after a word of who they are, since a run of the game that has just
    /// started may not know them yet.
    void tell(Messages& messages, const std::string& viewer, const std::string& about, std::string event,
              const Value& people) const;
    std::string raceScene() const;
    std::string record(const Value& ledger) const;
    /// A newsfeed result for `to` about `about`.
    void result(Messages& messages, const std::string& to, const std::string& about, double time, int outcome,
                const Value& people) const;
    /// Counts a race won or lost in the ledger of `player`, which is not the one being answered.
    void count(const std::string& player, int outcome);

    Ledger _ledgers;
    ContentNetwork& _content;
    std::string _photos;
};

} // namespace mirel::standin
