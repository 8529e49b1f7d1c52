/*
 * Keeps the server's user accounts, one JSON record per user, and the latest game snapshot of
 * each. New users get rising numbers as ids, and a login is checked by finding the record under
 * the id at the front of its token or key. Snapshots are first kept in memory by keepSnapshot and
 * later written by writeSnapshot, which may run on another thread; _unwrittenLock guards the queue
 * between them. The destructor writes what is still queued.
 */
#include "Accounts.h"

#include "platform/Codecs.h"
#include "platform/Files.h"

#include <algorithm>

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

std::string counterFile(const std::string& folder) {
    return folder + "/last-user-id";
}

/// The number of a user that this server makes; none for another id.
std::optional<int> userNumber(std::string_view userId) {
    // Turning the number back into text rejects other spellings of it: "01000005" would come back
    // as "1000005" and is refused.
    const int number = toInt(userId);
    if (number < FIRST_USER_ID || toText(number) != userId)
        return std::nullopt;
    return number;
}

} // namespace

Accounts::Account Accounts::generate() {
    // A user whose record was lost keeps their number: it is never given to another.
    int number = std::max(FIRST_USER_ID, lastUserNumber() + 1);
    // Skips numbers whose file exists though the count missed them: with a last number of 1000004
    // and a file for 1000005, the new user gets 1000006.
    while (_disk.exists(accountFile(_folder, toText(number))))
        ++number;

    // The auth key starts with the user id because byAuthKey finds the record by the text before
    // the colon.
    const Account account{toText(number), randomSecret(), fmt::format("{}:{}", number, randomSecret())};
    write(account);
    // Written after the record: if the run ends in between, the next scan of the folder still
    // finds the number by its file.
    _disk.write(counterFile(_folder), toText(number));
    _lastUserNumber = number;
    return account;
}

std::string Accounts::lostRecord(const std::string& userId) const {
    const auto number = userNumber(userId);
    // Not lost are ids of a foreign form, numbers not yet given out and records that can still be
    // read.
    if (!number || *number > lastUserNumber() || find(userId))
        return "";
    const std::string file = accountFile(_folder, userId);
    // Something that is there, a folder in its place too, is no lost file.
    const bool there = _disk.exists(file) || platform::fileInfo(file);
    return fmt::format("{} is {}", file, there ? "damaged" : "missing");
}

std::optional<Accounts::Account> Accounts::remake(const std::string& userId, const std::string& secret) {
    if (secret.empty() || lostRecord(userId).empty())
        return std::nullopt;
    // Keeps the caller's secret but draws a new auth key, so the previous key stops matching.
    const Account account{userId, secret, fmt::format("{}:{}", userId, randomSecret())};
    write(account);
    if (_remade)
        _remade(userId);
    return account;
}

void Accounts::write(const Account& account) {
    const auto record = Value::map({{"secret", account.secret}, {"authKey", account.authKey}});
    _disk.write(accountFile(_folder, account.userId), toJson(record));
}

int Accounts::lastUserNumber() const {
    // Only this server gives numbers out, so the folder is read once: read at each call, a flood of new users
    // or of logins under lost numbers listed a folder that grew with every one of them.
    if (_lastUserNumber)
        return *_lastUserNumber;
    int last = toInt(std::string_view(_disk.read(counterFile(_folder)).value_or("")));
    // A folder from before the count was kept: the numbers of the records in it.
    for (const std::string& file : platform::listFiles(_folder)) {
        // The ending is tested too, so that a name such as 1000005.json.tmp does not count.
        if (const auto number = userNumber(before(file, ".json")); number && file.ends_with(".json"))
            last = std::max(last, *number);
    }
    _lastUserNumber = last;
    return last;
}

std::optional<Accounts::Account> Accounts::byRequestToken(const std::string& token) const {
    const auto pieces = split(token, ":");
    const auto account = find(pieces[0]);
    if (!account || pieces.size() != 3)
        return std::nullopt;
    // The third piece must be the hex HMAC-SHA256 of the first two, joined by a colon and keyed
    // with the account's secret.
    const auto signature =
        platform::toHex(platform::hmacSha256(account->secret, pieces[0] + ":" + pieces[1]));
    return platform::secretsEqual(pieces[2], signature) ? account : std::nullopt;
}

std::optional<Accounts::Account> Accounts::byAuthKey(const std::string& authKey) const {
    const auto account = find(before(authKey, ":"));
    return account && platform::secretsEqual(authKey, account->authKey) ? account : std::nullopt;
}

Accounts::~Accounts() {
    // The ids are copied first because write erases entries from the map and takes the lock
    // itself.
    Strings unwritten;
    for (const auto& [userId, snapshot] : _unwritten)
        unwritten.push_back(userId);
    for (const auto& userId : unwritten)
        write(userId, Retry::YES);
}

void Accounts::keepSnapshot(const Account& account, Value snapshot) {
    // _snapshots is used without the lock, so calls that touch it must not overlap; only
    // _unwritten is shared with the writing thread.
    Kept& kept = _snapshots[account.userId];
    ++kept.count;
    kept.snapshot = std::make_shared<const Value>(std::move(snapshot));
    const std::lock_guard lock(_unwrittenLock);
    Unwritten& unwritten = _unwritten[account.userId];
    unwritten.count = kept.count;
    unwritten.snapshot = kept.snapshot;
    // A new snapshot earns a new attempt, even if the last write failed.
    unwritten.failed = false;
}

void Accounts::writeSnapshot(const std::string& userId) {
    write(userId, Retry::NO);
}

void Accounts::write(const std::string& userId, Retry retry) {
    std::unique_lock lock(_unwrittenLock);
    auto unwritten = _unwritten.find(userId);
    // Leaves if nothing is queued, if another thread is already writing this user, or if the last
    // write failed and no retry is asked for.
    if (unwritten == _unwritten.end() || unwritten->second.writing ||
        (unwritten->second.failed && retry == Retry::NO))
        return;
    unwritten->second.writing = true;
    // A snapshot that comes while one is written is written next, by this thread.
    for (;;) {
        // The copy shares ownership of the snapshot, so it stays alive while the file is written
        // without the lock.
        const Unwritten next = unwritten->second;
        lock.unlock();
        const bool written = static_cast<bool>(
            platform::writeFile(accountFile(_folder + "/snapshots", userId), toJson(*next.snapshot)));
        lock.lock();
        unwritten = _unwritten.find(userId);
        // If count 4 was being written when 5 arrived, the counts differ and the loop goes on to
        // write 5, whether or not 4 succeeded.
        if (unwritten->second.count != next.count)
            continue;
        if (written)
            _unwritten.erase(unwritten);
        else
            unwritten->second = {next.count, next.snapshot, false, true};
        return;
    }
}

const Value& Accounts::snapshot(const std::string& userId) const {
    // Reads the disk only on first use; a missing or unreadable file becomes an empty value. Do
    // not hold the reference across keepSnapshot, which replaces the snapshot.
    Kept& kept = _snapshots[userId];
    if (!kept.snapshot)
        kept.snapshot = std::make_shared<const Value>(
            parseJson(_disk.read(accountFile(_folder + "/snapshots", userId)).value_or("")).valueOr({}));
    return *kept.snapshot;
}

// Counts the keepSnapshot calls of this run; a snapshot merely read from disk leaves it at 0.
std::uint64_t Accounts::snapshotsKept(const std::string& userId) const {
    const auto kept = _snapshots.find(userId);
    return kept == _snapshots.end() ? 0 : kept->second.count;
}

std::optional<Accounts::Account> Accounts::find(const std::string& userId) const {
    const auto record = parseJson(_disk.read(accountFile(_folder, userId)).value_or("")).valueOr({});
    // A record without both values counts as no account, which lostRecord then reports as damaged.
    if (!record["secret"].truthy() || !record["authKey"].truthy())
        return std::nullopt;
    return Account{userId, record["secret"].toText(), record["authKey"].toText()};
}

} // namespace mirel::standin
