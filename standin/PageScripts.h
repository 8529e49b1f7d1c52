#pragma once

#include "Disk.h"
#include "base/Value.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace mirel::standin {

class Accounts;
class ContentNetwork;

/// The host page's scripts of its own, which read what the game server knows of a player: the sales that the
/// page runs for them and the achievements that it awards them. Not safe from several threads at once.
class PageScripts {
public:
    /// What a visit tells the player: UI client events for the run of the game that is there now, and events
    /// that wait for whichever run comes next.
    struct Told {
        Strings thisRun;
        Strings anyRun;
    };

    /// What the page has done for each player is kept in `folder`, so that a restart does it no second time.
    PageScripts(Disk& disk, std::string folder, ContentNetwork& content, Accounts& accounts,
                std::function<double()> now)
        : _disk(disk), _folder(std::move(folder)), _content(content), _accounts(accounts),
          _now(std::move(now)) {}

    /// Runs at each exchange of a player, with the page calls that it hands over: `session` names the run of
    /// the game, and `newRun` says that this is its first exchange.
    Told visit(const std::string& viewer, const std::string& session, bool newRun, const Value& calls);

private:
    struct Player {
        /// Sale uid → when it ends, in ms of the server's clock.
        std::map<std::string, double> sales;
        std::set<std::string> awarded;
        /// Awarded steps whose window the player has not closed yet → the run that was last told of each. A
        /// run that quits before the window shows leaves the award to the next run.
        std::map<std::string, std::string> unshown;
        /// `Accounts::snapshotsKept` when the page last read the player's snapshot.
        std::optional<std::uint64_t> snapshotsRead;
    };

    void startSales(Player& player, const Value& scalars, Told& told);
    void award(Player& player, const Value& scalars);
    bool noteShown(Player& player, const Value& calls) const;
    void tellUnshown(Player& player, const std::string& session, Told& told) const;
    void tellRunningSale(const Player& player, Told& told) const;

    Player& playerOf(const std::string& viewer);
    void keep(const std::string& viewer, const Player& player) const;

    Disk& _disk;
    std::string _folder;
    ContentNetwork& _content;
    Accounts& _accounts;
    std::function<double()> _now;
    std::map<std::string, Player> _players;
};

} // namespace mirel::standin
