#pragma once

#include "Accounts.h"
#include "BlitzRaces.h"
#include "HogServer.h"
#include "OfferNetwork.h"
#include "PvpArena.h"
#include "Receipts.h"

#include <map>

namespace mirel::standin {

class ContentNetwork;
class HostPage;

/// Answers the batches of commands that always go to the remote game server.
class GameServer {
public:
    /// The accounts are the stand-in's, which the host page reads too.
    GameServer(Disk& disk, Accounts& accounts, std::string accountsFolder, ContentNetwork& content,
               Receipts receipts)
        : _accounts(accounts),
          _content(content),
          _hog(disk, accountsFolder + "/hog", content),
          _pvp(disk, accountsFolder + "/pvp", content),
          _blitz(disk, accountsFolder + "/blitz", content),
          _receipts(std::move(receipts)),
          _offers(disk, accountsFolder, {},
                  [&accounts](const std::string& userId) { return accounts.exists(userId); }) {}

    /// More commands than a game sends in one batch: it sends one batch at a time, of up to 11 calls unless
    /// more gathered while the one before was under way, and seldom more than 3.
    static constexpr std::size_t MAX_COMMANDS = 100;

    /// The refusal of a batch that no game sends, which the server need not look into; nothing for any other.
    static std::optional<Value> refused(const Value& batch);
    Value answer(const Value& batch, EpochMs now);

    /// Staffing is the page's: it finds the friends who staff a building.
    void setPage(HostPage& page) { _page = &page; }
    /// The host page's contests, whose grants reach the game with the hidden-object game's.
    PvpArena& pvp() { return _pvp; }
    /// The host page's blitz races, which hear of each play's score here.
    BlitzRaces& blitz() { return _blitz; }

private:
    using Caller = std::optional<Accounts::Account>;

    Value run(const Value& command, const std::string& authKey, Caller& caller);
    Value runAs(const Accounts::Account& account, const std::string& action, const Value& args);
    Value generateUser();
    Value staffing(const Accounts::Account& account, const std::string& action, const Value& args);
    Value neighbours(const Value& gameAccountIds) const;
    double levelOf(const std::string& userId, double start) const;
    struct Level {
        std::uint64_t snapshot = 0;
        double level = 0;
    };
    /// The level of each player's latest snapshot, read from it once: by user id.
    mutable std::map<std::string, Level, std::less<>> _levels;
    /// The totals that the game server's rules have granted, summed over them by uid.
    Value grants(const Accounts::Account& account) const;
    void tellLeaderboard(const Accounts::Account& account, const std::string& sceneUid);

    Accounts& _accounts;
    ContentNetwork& _content;
    HogServer _hog;
    PvpArena _pvp;
    BlitzRaces _blitz;
    /// The time of the batch being answered.
    EpochMs _now = 0;
    Receipts _receipts;
    /// Only read: the credits that the offer network keeps.
    OfferNetwork _offers;
    HostPage* _page = nullptr;
};

} // namespace mirel::standin
