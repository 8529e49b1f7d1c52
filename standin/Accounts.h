#pragma once

#include "Disk.h"
#include "base/Value.h"

#include <string>

namespace mirel::standin {

/// The device users that the server has made, a file each. Not safe from several threads at once.
class Accounts {
public:
    struct Account {
        std::string userId;
        std::string secret;
        std::string authKey;
    };

    Accounts(Disk& disk, std::string folder) : _disk(disk), _folder(std::move(folder)) {}

    Account generate();

    /// The account whose secret signed "USER:NONCE:SIGNATURE".
    std::optional<Account> byRequestToken(const std::string& token) const;
    std::optional<Account> byAuthKey(const std::string& authKey) const;
    bool exists(const std::string& userId) const { return find(userId).has_value(); }

    /// Keeps the latest only.
    void keepSnapshot(const Account& account, const Value& snapshot);
    /// The latest snapshot as it was kept; empty when there is none.
    std::string snapshot(const std::string& userId) const;

private:
    std::optional<Account> find(const std::string& userId) const;

    Disk& _disk;
    std::string _folder;
};

} // namespace mirel::standin
