#pragma once

#include "Ledger.h"

namespace mirel::standin {

class ContentNetwork;

/// The host page's script of the blitz challenges: races through a hidden-object scene between two players of
/// the page. It offers a race to a game of the code "talvorn" that has another player beside it, hears the
/// play's start from the game ("startHog", "forfeitBlitz", "dismissBlitzAvatar") and its score from the game
/// server, and tells both players how it ended. docs/standin.md tells the rules.
class BlitzRaces {
public:
    /// The game code whose games race.
    static constexpr const char* GAME = "talvorn";

    BlitzRaces(std::string folder, ContentNetwork& content) : _ledgers(std::move(folder)), _content(content) {}

    /// One message for a viewer: {"viewer", "event"}.
    using Messages = Value;

    /// What a game sends; `text` is empty when a run of a game first shows itself to the page. `page` holds
    /// "people" (user records) and "game", the viewer's game code.
    Messages answer(const std::string& viewer, const std::string& text, const Value& page, EpochMs now);
    /// The game server has finished a play of the scene with that score.
    Messages finished(const std::string& viewer, const std::string& scene, double score, EpochMs now);

private:
    Messages offer(const std::string& viewer, const Value& page);
    std::string raceScene() const;
    std::string record(const Value& ledger) const;
    /// A newsfeed result for `to` about `about`.
    Value result(const std::string& to, const std::string& about, double time, int outcome) const;

    Ledger _ledgers;
    ContentNetwork& _content;
};

} // namespace mirel::standin
