#include "Accounts.h"

#include "platform/Codecs.h"

#include <fmt/format.h>

namespace mirel::standin {
namespace {

constexpr int FIRST_USER_ID = 1000001;

std::string randomSecret() {
    return platform::toHex(platform::secureRandomBytes(16));
}

std::string accountFile(const std::string& folder, std::string_view userId) {
    return fmt::format("{}/{}.json", folder, percentEncode(userId));
}

} // namespace

Accounts::Account Accounts::generate() {
    int number = FIRST_USER_ID;
    while (_disk.exists(accountFile(_folder, toText(number))))
        ++number;

    const Account account{toText(number), randomSecret(), fmt::format("{}:{}", number, randomSecret())};
    const auto record = Value::map({{"secret", account.secret}, {"authKey", account.authKey}});
    _disk.write(accountFile(_folder, account.userId), toJson(record));
    return account;
}

std::optional<Accounts::Account> Accounts::byRequestToken(const std::string& token) const {
    const auto pieces = split(token, ":");
    const auto account = find(pieces[0]);
    if (!account || pieces.size() != 3)
        return std::nullopt;
    const auto signature =
        platform::toHex(platform::hmacSha256(account->secret, pieces[0] + ":" + pieces[1]));
    return platform::secretsEqual(pieces[2], signature) ? account : std::nullopt;
}

std::optional<Accounts::Account> Accounts::byAuthKey(const std::string& authKey) const {
    const auto account = find(before(authKey, ":"));
    return account && platform::secretsEqual(authKey, account->authKey) ? account : std::nullopt;
}

void Accounts::keepSnapshot(const Account& account, const Value& snapshot) {
    _disk.write(accountFile(_folder + "/snapshots", account.userId), toJson(snapshot));
    Kept& kept = _snapshots[account.userId];
    ++kept.count;
    kept.snapshot = snapshot;
}

const Value& Accounts::snapshot(const std::string& userId) const {
    Kept& kept = _snapshots[userId];
    if (!kept.snapshot)
        kept.snapshot = parseJson(_disk.read(accountFile(_folder + "/snapshots", userId)).value_or("")).valueOr({});
    return *kept.snapshot;
}

std::uint64_t Accounts::snapshotsKept(const std::string& userId) const {
    const auto kept = _snapshots.find(userId);
    return kept == _snapshots.end() ? 0 : kept->second.count;
}

std::optional<Accounts::Account> Accounts::find(const std::string& userId) const {
    const auto record = parseJson(_disk.read(accountFile(_folder, userId)).value_or("")).valueOr({});
    if (!record["secret"].truthy() || !record["authKey"].truthy())
        return std::nullopt;
    return Account{userId, record["secret"].toText(), record["authKey"].toText()};
}

} // namespace mirel::standin
