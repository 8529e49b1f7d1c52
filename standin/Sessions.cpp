/*
 * Hands out random tokens and remembers their SHA-256 digests, each mapped to the person it was
 * opened for. The map is loaded once at construction and written back when open or end changes it,
 * while holder just looks a token up.
 */
#include "Sessions.h"

#include "platform/Codecs.h"

namespace mirel::standin {
namespace {

constexpr std::size_t TOKEN_BYTES = 16;

std::string digestOf(const std::string& token) {
    return platform::toHex(platform::sha256(token));
}

} // namespace

Sessions::Sessions(Disk& disk, std::string file)
    : _disk(disk), _file(std::move(file)), _byDigest(Value::map()) {
    if (_file.empty())
        return;
    // A missing file, or one that holds no map, leaves no sessions, so games must open new ones.
    if (const auto kept = parseJson(_disk.read(_file).value_or("")); kept && kept->isMap())
        _byDigest = *kept;
}

std::string Sessions::open(const std::string& person) {
    std::string token = platform::toHex(platform::secureRandomBytes(TOKEN_BYTES));
    _byDigest.set(digestOf(token), person);
    // The oldest of the person's sessions go first.
    Strings theirs;
    for (const auto& [digest, holder] : _byDigest.members()) {
        if (holder.toText() == person)
            theirs.push_back(digest);
    }
    // With ten sessions, indexes 0 and 1 go, since 1 + 8 < 10 and 2 + 8 is not; the token just
    // opened is the last and stays.
    for (std::size_t index = 0; index + KEPT_PER_PERSON < theirs.size(); ++index)
        _byDigest.erase(theirs[index]);
    save();
    return token;
}

void Sessions::end(const std::string& person) {
    Strings theirs;
    for (const auto& [digest, holder] : _byDigest.members()) {
        if (holder.toText() == person)
            theirs.push_back(digest);
    }
    for (const auto& digest : theirs)
        _byDigest.erase(digest);
    if (!theirs.empty())
        save();
}

std::optional<std::string> Sessions::holder(const std::string& token) const {
    if (token.empty())
        return std::nullopt;
    const Value* person = _byDigest.find(digestOf(token));
    return person && person->isText() ? std::optional(person->text()) : std::nullopt;
}

void Sessions::save() const {
    if (!_file.empty())
        _disk.write(_file, toJson(_byDigest));
}

} // namespace mirel::standin
