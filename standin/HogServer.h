#pragma once

#include "Accounts.h"
#include "Ledger.h"

namespace mirel::standin {

class ContentNetwork;

/// The game server's rules of the hidden-object game: a play's start and finish. What they grant is kept
/// per player as running totals, which the client credits to its save through the grants it fetches.
class HogServer {
public:
    HogServer(Disk& disk, std::string folder, ContentNetwork& content)
        : _ledgers(disk, std::move(folder)), _content(content) {}

    /// A result, or the reason for a refusal.
    Result<Value> start(const Accounts::Account& account, const Value& args);
    Result<Value> finish(const Accounts::Account& account, const Value& args);
    /// {uid, quantity} for every total that the game has granted.
    Value grants(const Accounts::Account& account) const;
    /// The player has seen that a newly unlocked scene is open, by its popup or the tutorial: the scene is open and
    /// seen (2), so that the popup is not shown again at every start until the scene is first played.
    void acknowledgeUnlock(const std::string& userId, const std::string& sceneUid);
    /// The best final score of a player in a scene; none before their first finished play of it.
    std::optional<double> best(const std::string& userId, const std::string& sceneUid) const;

private:
    Value ledgerOf(const Accounts::Account& account) const;
    void keep(const Accounts::Account& account, const Value& ledger) const;
    /// The rows of a content sheet, by uid.
    Value sheet(std::string_view name) const;
    /// Quest steps that wait for a play of the scene are done.
    /// `named`, a list of the steps that the game says wait for the scene, keeps the others as they are.
    void completeStepsWaitingFor(Value& ledger, const std::string& sceneUid, const Value& named) const;

    Ledger _ledgers;
    ContentNetwork& _content;
};

} // namespace mirel::standin
