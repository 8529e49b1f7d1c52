#pragma once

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

    explicit Accounts(std::string folder) : _folder(std::move(folder)) {}

    Result<Account> generate();

    /// The account whose secret signed "USER:NONCE:SIGNATURE".
    std::optional<Account> byRequestToken(const std::string& token) const;
    std::optional<Account> byAuthKey(const std::string& authKey) const;
    bool exists(const std::string& userId) const { return find(userId).has_value(); }

    /// Keeps the latest only.
    Result<void> keepSnapshot(const Account& account, const Value& snapshot);
    /// The latest snapshot as it was kept; empty when there is none.
    std::string snapshot(const std::string& userId) const;

private:
    std::optional<Account> find(const std::string& userId) const;

    std::string _folder;
};

} // namespace mirel::standin
