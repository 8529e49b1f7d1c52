#pragma once

#include "base/Events.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace mirel::model {
class PlayerScalarItemType;
}

namespace mirel::game {

/// The kinds of contest. The code travels in "PVP_doAction".
enum PvPkind : int { OVER_NONE = 0, OVER_RAID = 1, OVER_TRADE = 2, OVER_PARTY = 3 };

/// What each kind of contest is called in strings, scalars, buttons and frames.
struct PvPkindInfo {
    PvPkind kind;
    std::string_view name;
    std::string_view advicePrefix;
    std::string_view scoreScalar;
    std::string_view winLabel;
    std::string_view lossLabel;
};

/// Null for OVER_NONE and codes out of range.
const PvPkindInfo* pvpKind(int kind);
/// The kind whose name ("raid", "trade", "party") the text holds; OVER_NONE for none.
PvPkind pvpKindNamedIn(std::string_view text);

/// One opponent on the list.
struct PvPtarget {
    std::string name;
    std::uint32_t wins = 0;
    std::uint32_t losses = 0;
    std::uint32_t level = 0;
    std::string uid;
    /// The player's chances to win, from 0 to 1; NaN when unknown.
    double partyChance = 0;
    double tradeChance = 0;
    double raidChance = 0;
    /// A frame label of the opponent's figure.
    std::string gender;

    double chanceOf(PvPkind kind) const;
};

/// The outcome of one contest. The scores, helpers and neighbours are the opponent's.
struct PvPresult {
    bool isWin = false;
    /// Null when the opponent was not on the list.
    std::shared_ptr<const PvPtarget> target;
    std::uint32_t trade = 0;
    std::uint32_t raid = 0;
    std::uint32_t party = 0;
    std::uint32_t helpers = 0;
    std::uint32_t neighbors = 0;
    /// Blank-separated entries, each a scalar uid, optionally after a count and "*".
    std::string buildingsMe;
    std::string buildingsThem;
    std::string reward;

    /// The opponent's score of the kind whose score scalar this is; party for any other.
    std::uint32_t getStat(const model::PlayerScalarItemType& scalar) const;
};

/// The opponents that the outside has listed, and the last contest's outcome. Sends "change" when a target
/// is added and when a result is set.
class PvPmodel : public EventDispatcher {
public:
    using Targets = std::vector<std::shared_ptr<const PvPtarget>>;

    /// "PVP_ACTION_COUNT", cut to a whole number.
    static std::int32_t getRemainingInteractions();
    /// The advice for a kind at the target's chance, from the string table.
    static std::string getChanceToWinText(const PvPtarget& target, PvPkind kind);
    /// The band of a chance, "5" to "100"; NaN is "100".
    static std::string_view chanceBand(double chance);

    const Targets& getTargets() const { return _targets; }
    /// Sends nothing.
    void clearTargets() { _targets.clear(); }
    void addTarget(PvPtarget target);
    /// The first listed with that uid, else the opponent of the contest last asked for; null, with an error in
    /// the log, for none.
    std::shared_ptr<const PvPtarget> getTarget(std::string_view uid) const;
    /// The opponent of a contest just asked for: its outcome may come back after the list was emptied to be
    /// asked for again (the player went back to the list while it was on its way).
    void setContested(std::shared_ptr<const PvPtarget> target) { _contested = std::move(target); }

    void setResult(PvPresult result);
    const std::optional<PvPresult>& getResult() const { return _result; }
    /// Counts the results set so far, so that a reader can tell a new one from an old.
    std::uint64_t resultCount() const { return _resultCount; }

    /// The page's events, "uid,name,level,wins,losses,raid,trade,party,gender" and
    /// "win,uid,raid,trade,party,helpers,neighbors,buildingsMe,buildingsThem,reward". A malformed one is
    /// logged and changes nothing.
    void onAddTarget(const std::string& arguments);
    void onSetDetails(const std::string& arguments);

private:
    Targets _targets;
    std::shared_ptr<const PvPtarget> _contested;
    std::optional<PvPresult> _result;
    std::uint64_t _resultCount = 0;
};

} // namespace mirel::game
