#pragma once

#include "Ledger.h"

namespace mirel::standin {

class ContentNetwork;

/// The host page's script of the village contests. It answers what a game sends ("getPVPtargetList",
/// "getLeaderboard", "PVP_doAction KIND UID") with the page's events, decides each contest by its own rule
/// and keeps, per player, the contests left and what the contests granted. docs/standin.md tells the rule.
class PvpArena {
public:
    PvpArena(Disk& disk, std::string folder, ContentNetwork& content)
        : _ledgers(disk, std::move(folder)), _content(content) {}

    /// The messages for the game that sent `text`: {"event"} or {"callback", "arguments"}. `people` are the
    /// page's user records; the others among them are rivals too.
    Value answer(const std::string& viewer, const std::string& text, const Value& people, EpochMs now);

    /// {uid, quantity} for every total that the contests have granted.
    Value grants(const std::string& userId) const;

    /// The rule of a contest. The rival pulls on the day with their strength times a form from 0.5 to 1.5,
    /// which the draw (from 0 to 1) gives, rounded; the player wins with a strength above that pull. A tie
    /// moves nobody over the line, and is no win.
    static double pullOnTheDay(double strength, double draw);
    static bool wins(double mine, double rivalsPull) { return mine > rivalsPull; }
    /// The share of the draws that the player wins, which the page tells as the chance.
    static double chance(double mine, double theirs);
    /// The draw of one contest, from 0 to 1 in steps of a thousandth: the same for the same seed.
    static double draw(const std::string& seed);

private:
    struct Rival {
        std::string uid;
        std::string name;
        double level;
        double wins;
        double losses;
        /// Raid, trade and party.
        double strength[3];
        std::string gender;
        double helpers;
        double neighbors;
        std::string buildings;
    };

    std::vector<Rival> rivalsOf(const std::string& viewer, const Value& people) const;
    /// The ledger with its regeneration brought up to now.
    Value ledgerAt(const std::string& userId, EpochMs now) const;
    double strengthOf(const Value& ledger, int kind) const;
    Value listing(const std::string& viewer, const Value& people, bool byWins, EpochMs now);
    Value contest(const std::string& viewer, const std::string& arguments, const Value& people, EpochMs now);
    Value actionTime(const Value& ledger) const;

    Ledger _ledgers;
    ContentNetwork& _content;
};

} // namespace mirel::standin
