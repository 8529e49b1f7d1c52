/*
 * Holds a player's identity on several social networks, and the gift counts and limits of an
 * account. KPLXUser keeps one JSON record per network under its native name; the named getters and
 * setters all go through field and setField, and the records are written out and read back whole.
 * KPLXUserAccountInfo is a dictionary whose keys come from the account info types, with the user's
 * ID appended for per-user values. Its typed setters store through setUserAccountInfo, and its
 * typed getters read through readInt, which turns whatever is stored into a whole number.
 */
#include "kplx/types/KPLXUser.h"

#include "kplx/utils/DataUtils.h"
#include "platform/Time.h"
#include "platform/display/BitmapData.h"

#include <cmath>

namespace mirel::kplx {
namespace {

constexpr std::int32_t SECONDS_A_DAY = 86400;

std::string keyOf(const KPLXSocialNetwork& network) {
    return network.toNativeString().value_or("");
}

// The JSON member name of a field. Getter and setter both take it from here, so they cannot
// disagree.
std::string fieldName(std::int32_t field) {
    return KPLXUserField(field).toString();
}

std::int32_t nowInSeconds() {
    return toInt(roundHalfUp(platform::Time::epochMs() / 1000));
}

// Joins the type's text and the user's ID with an underscore, so user 42 has one key for the count
// and another for the expiration.
std::string perUserKey(std::int32_t type, std::string_view userId) {
    return KPLXUserAccountInfoType(type).toString() + "_" + std::string(userId);
}

} // namespace

std::optional<std::string> KPLXUser::field(const KPLXSocialNetwork& network, std::string_view name) const {
    const Value& member = mSNJsonMap[keyOf(network)][name];
    // A missing member, one that is not text and an empty text all count as not set, so callers
    // need no check of their own for an empty string.
    if (!member.isText() || member.text().empty())
        return std::nullopt;
    return member.text();
}

void KPLXUser::setField(const KPLXSocialNetwork& network, std::string_view name,
                        std::optional<std::string> value) {
    Value& record = mSNJsonMap.slot(keyOf(network));
    // A network's first field finds no record yet, and the record has to be a map before a member
    // can be set in it.
    if (!record.isMap())
        record = Value::map();
    // None is stored as a null member rather than removed; field() then reports it as not set.
    record.set(name, value ? Value(*value) : Value());
}

std::optional<std::string> KPLXUser::getID(const KPLXSocialNetwork& network) const {
    return field(network, fieldName(KPLXUserField::USER_ID));
}
void KPLXUser::setID(const KPLXSocialNetwork& network, std::optional<std::string> id) {
    setField(network, fieldName(KPLXUserField::USER_ID), std::move(id));
}
std::optional<std::string> KPLXUser::getFirstName(const KPLXSocialNetwork& network) const {
    return field(network, fieldName(KPLXUserField::FIRST_NAME));
}
void KPLXUser::setFirstName(const KPLXSocialNetwork& network, std::optional<std::string> name) {
    setField(network, fieldName(KPLXUserField::FIRST_NAME), std::move(name));
}
std::optional<std::string> KPLXUser::getLastName(const KPLXSocialNetwork& network) const {
    return field(network, fieldName(KPLXUserField::LAST_NAME));
}
void KPLXUser::setLastName(const KPLXSocialNetwork& network, std::optional<std::string> name) {
    setField(network, fieldName(KPLXUserField::LAST_NAME), std::move(name));
}
std::optional<std::string> KPLXUser::getUserName(const KPLXSocialNetwork& network) const {
    return field(network, fieldName(KPLXUserField::USER_NAME));
}
void KPLXUser::setUserName(const KPLXSocialNetwork& network, std::optional<std::string> name) {
    setField(network, fieldName(KPLXUserField::USER_NAME), std::move(name));
}
std::optional<std::string> KPLXUser::getUserField(const KPLXSocialNetwork& network,
                                                  const KPLXUserField& which) const {
    return field(network, which.toString());
}
void KPLXUser::setUserField(const KPLXSocialNetwork& network, const KPLXUserField& which,
                            std::optional<std::string> value) {
    setField(network, which.toString(), std::move(value));
}

void KPLXUser::setGameAccountID(std::optional<std::string> id) {
    // None leaves the present ID alone, unlike setField, where none clears the value.
    if (id)
        _gameAccountID = std::move(*id);
}

void KPLXUser::setPhotoThumbnailBitmapData(const KPLXSocialNetwork& network,
                                           std::shared_ptr<display::BitmapData> photo) {
    // Pictures live in a map of their own and not in the JSON records, so toJSONImpl does not
    // write them and reading a user does not bring them back.
    mSNThumbnailsDictionary[keyOf(network)] = std::move(photo);
}

std::shared_ptr<display::BitmapData> KPLXUser::getPhotoThumbnailBitmapData(const KPLXSocialNetwork& network) const {
    const auto found = mSNThumbnailsDictionary.find(keyOf(network));
    return found == mSNThumbnailsDictionary.end() ? nullptr : found->second;
}

std::string KPLXUser::toString() const {
    Strings parts;
    if (!_kplxID.empty())
        parts.push_back("kplxID = " + _kplxID);
    if (!_gameAccountID.empty())
        parts.push_back("gameID = " + _gameAccountID);
    for (const auto& [key, record] : mSNJsonMap.members()) {
        if (record.isNull())
            continue;
        const auto text = [&](std::string_view name) {
            const Value& member = record[name];
            return member.isText() ? member.text() : std::string();
        };
        const std::string first = text("first_name");
        const std::string last = text("last_name");
        // The space goes in only when both parts are there: "Ann" and "Lee" give "Ann Lee", "Ann"
        // alone gives "Ann". With neither, the record's "name" is used.
        std::string name = first + (!first.empty() && !last.empty() ? " " : "") + last;
        if (name.empty())
            name = text("name");
        if (record.contains("user_id"))
            name += " (ID " + record["user_id"].toText() + ")";
        const Value& installed = record["installed"];
        parts.push_back(key + " = " + name + " Installed = " + (installed.isNull() ? "null" : installed.toText()));
    }
    return "[KPLXUser " + join(parts, ", ") + "]";
}

// Writes the two IDs, the networks' records under their own names, and in "sn" a mask of the
// networks present.
std::optional<Value> KPLXUser::toJSONImpl() const {
    std::int32_t mask = 0;
    const auto& names = KPLXSocialNetwork::nativeNames();
    for (const auto& [key, record] : mSNJsonMap.members()) {
        for (std::size_t index = 0; index < names.size(); ++index) {
            // Every native name found within the key adds its bit, so records whose networks have
            // the bits 1 and 4 give an "sn" of 5.
            if (contains(key, names[index]))
                mask |= KPLXSocialNetwork::networkValues()[index];
        }
    }
    Value members = Value::map({{"gameAccountID", _gameAccountID}, {"kplxID", _kplxID}, {"sn", mask}});
    for (const auto& [key, record] : mSNJsonMap.members()) {
        if (!record.isNull())
            members.set(key, record);
    }
    return members;
}

KPLXStatus KPLXUser::fromJSONImpl(Value& object) {
    // Records of an earlier read are dropped even when the object brings none, while the two IDs
    // below keep their values if the object lacks them.
    mSNJsonMap = Value::map();
    if (const Value& id = object["gameAccountID"]; !id.isNull())
        _gameAccountID = id.toText();
    if (const Value& id = object["kplxID"]; !id.isNull())
        _kplxID = id.toText();
    // Records are found by trying each known native name. The "sn" mask is not consulted, and
    // members under other names are not taken over.
    for (const auto& name : KPLXSocialNetwork::nativeNames()) {
        if (const Value& record = object[name]; !record.isNull())
            mSNJsonMap.set(name, record);
    }
    return KPLXStatus(KPLXStatus::SUCCESS);
}

// Fills itself from JSON text stored in another dictionary under "uaiJsonString". With a null
// source or no such entry it stays empty. Virtual calls made from a constructor reach this class's
// versions, so a derived class's overrides would not take part in this read.
KPLXUserAccountInfo::KPLXUserAccountInfo(const KPLXDictionary* source) {
    if (!source)
        return;
    if (const auto text = source->getValue("uaiJsonString"))
        fromJSONString(*text);
}

// Reads an entry as a whole number whatever form it was stored in. Numbers and numeric texts lose
// their fraction, so 3.9 and "3.9" both give 3; a boolean gives 1 or 0. A missing entry, a number
// that is not finite and any other kind give 0, so 0 does not prove that something was stored.
std::int32_t KPLXUserAccountInfo::readInt(std::string_view key) const {
    const auto* found = find(key);
    if (!found)
        return 0;
    if (const auto* number = found->number())
        return std::isfinite(*number) ? toInt(std::trunc(*number)) : 0;
    if (const auto* text = found->text()) {
        const double number = toNumber(*text);
        return std::isfinite(number) ? toInt(std::trunc(number)) : 0;
    }
    if (const auto* plain = found->plain(); plain && plain->isBool())
        return plain->truthy() ? 1 : 0;
    return 0;
}

std::int32_t KPLXUserAccountInfo::acceptedGiftCount() const {
    return readInt(KPLXUserAccountInfoType(KPLXUserAccountInfoType::ACCEPTED_GIFT_COUNT).toString());
}
void KPLXUserAccountInfo::setAcceptedGiftCount(std::int32_t count) {
    setUserAccountInfo(KPLXUserAccountInfoType(KPLXUserAccountInfoType::ACCEPTED_GIFT_COUNT), count);
}
std::int32_t KPLXUserAccountInfo::acceptedGiftCountExpiration() const {
    return readInt(KPLXUserAccountInfoType(KPLXUserAccountInfoType::ACCEPTED_GIFT_COUNT_EXPIRATION).toString());
}
void KPLXUserAccountInfo::setAcceptedGiftCountExpiration(std::int32_t epochSeconds) {
    setUserAccountInfo(KPLXUserAccountInfoType(KPLXUserAccountInfoType::ACCEPTED_GIFT_COUNT_EXPIRATION),
                       epochSeconds);
}
std::int32_t KPLXUserAccountInfo::sentGiftLimit() const {
    return readInt(KPLXUserAccountInfoType(KPLXUserAccountInfoType::SEND_GIFT_LIMIT).toString());
}
void KPLXUserAccountInfo::setSentGiftLimit(std::int32_t limit) {
    setUserAccountInfo(KPLXUserAccountInfoType(KPLXUserAccountInfoType::SEND_GIFT_LIMIT), limit);
}
std::int32_t KPLXUserAccountInfo::acceptGiftLimit() const {
    return readInt(KPLXUserAccountInfoType(KPLXUserAccountInfoType::ACCEPT_GIFT_LIMIT).toString());
}
void KPLXUserAccountInfo::setAcceptGiftLimit(std::int32_t limit) {
    setUserAccountInfo(KPLXUserAccountInfoType(KPLXUserAccountInfoType::ACCEPT_GIFT_LIMIT), limit);
}

std::int32_t KPLXUserAccountInfo::getSentGiftCount(std::optional<std::string> userId) const {
    // No user gives -1, which differs from the 0 of a user with nothing stored.
    if (!userId)
        return -1;
    return readInt(perUserKey(KPLXUserAccountInfoType::SENT_GIFT_COUNT_PER_USER, *userId));
}

std::int32_t KPLXUserAccountInfo::getSentGiftExpiration(std::optional<std::string> userId) const {
    if (!userId)
        return -1;
    return readInt(perUserKey(KPLXUserAccountInfoType::SENT_GIFT_EXPIRATION_PER_USER, *userId));
}

// Counts one more gift to a user within a window of a day. Nothing stored yet, or an expiration
// that has passed, starts a new window: with the clock at 1000000 and an expiration of 999999, a
// count of 5 becomes 1 and the expiration 1086400. Before the expiration, 5 becomes 6 and the
// expiration stays, so later gifts do not prolong the window.
KPLXStatus KPLXUserAccountInfo::incrementSentGiftCountForUser(std::optional<std::string> userId) {
    const KPLXUserAccountInfoType countType(KPLXUserAccountInfoType::SENT_GIFT_COUNT_PER_USER);
    const std::int32_t count = getSentGiftCount(userId);
    const std::int32_t expiration = getSentGiftExpiration(userId);
    // A count whose day is over starts again, as the network's does.
    if (userId && ((count == 0 && expiration == 0) || (expiration > 0 && expiration <= nowInSeconds()))) {
        // The ID is copied into this call, not moved, because the next one needs it too.
        setUserAccountInfo(countType, 1, userId);
        return setUserAccountInfo(KPLXUserAccountInfoType(KPLXUserAccountInfoType::SENT_GIFT_EXPIRATION_PER_USER),
                                  nowInSeconds() + SECONDS_A_DAY, userId);
    }
    // Without a user the count is -1 and this call gets no ID either, so it stores nothing and
    // returns INVALID_ARGUMENT.
    return setUserAccountInfo(countType, count + 1, userId);
}

void KPLXUserAccountInfo::setPerUserData(std::string_view json) {
    auto parsed = parseJson(json);
    // Text that does not parse throws instead of returning a status, so callers have to catch it.
    // Nothing has been stored at that point, and earlier details remain.
    if (!parsed)
        throw std::invalid_argument(parsed.error());
    auto details = std::make_shared<KPLXDictionary>();
    // The three blocks are merged into one dictionary keyed by user ID alone, so an entry no
    // longer tells which block it came from.
    for (const char* block : {"gameaccount", "facebook", "gamecenter"}) {
        for (const auto& [userId, entry] : (*parsed)[block].members()) {
            auto perUser = std::make_shared<KPLXDictionary>();
            perUser->setValueFromInt("count", entry["count"].toInt());
            perUser->setValueFromInt("expiration", entry["expiration"].toInt());
            details->setValueFromDictionary(userId, std::move(perUser));
        }
    }
    // Stored as one nested dictionary, once it is complete. getSentGiftCount and
    // getSentGiftExpiration read the flat per-user keys and do not look in here.
    setValueFromDictionary("sentGiftPerUserDetails", std::move(details));
}

// Stores a value under the key of its type and checks it by group: account-wide values must be
// text or a number, per-user ones need a user ID. The ID is ignored for the account-wide group.
KPLXStatus KPLXUserAccountInfo::setUserAccountInfo(const KPLXUserAccountInfoType& type, const Value& value,
                                                   std::optional<std::string> userId) {
    switch (type.value()) {
    case KPLXUserAccountInfoType::SEND_GIFT_LIMIT:
    case KPLXUserAccountInfoType::ACCEPT_GIFT_LIMIT:
    case KPLXUserAccountInfoType::ACCEPTED_GIFT_COUNT:
    case KPLXUserAccountInfoType::ACCEPTED_GIFT_COUNT_EXPIRATION:
        // Text is kept as it came and only becomes a number when readInt reads it, so text that is
        // no number is accepted here and later reads as 0.
        if (value.isText())
            return store(type.toString(), value.text());
        // The fraction is cut off before storing, so 7.8 is kept as 7. The cast back to double is
        // there because KPLXValue holds its numbers in that form.
        if (value.isNumber())
            return store(type.toString(), static_cast<double>(toInt(std::trunc(value.toNumber()))));
        return KPLXStatus(KPLXStatus::INVALID_ARGUMENT);
    case KPLXUserAccountInfoType::SENT_GIFT_COUNT_PER_USER:
    case KPLXUserAccountInfoType::SENT_GIFT_EXPIRATION_PER_USER: {
        if (!userId)
            return KPLXStatus(KPLXStatus::INVALID_ARGUMENT);
        const double number = value.toNumber();
        // A value without a finite number is stored as 0 instead of being refused, unlike in the
        // group above.
        return store(perUserKey(type.value(), *userId),
                     static_cast<double>(std::isfinite(number) ? toInt(std::trunc(number)) : 0));
    }
    // FULL_DATA ends here as well: it can be read as a whole but not set.
    default:
        return KPLXStatus(KPLXStatus::INTERNAL_ERROR);
    }
}

// Returns the entry as it is stored, without readInt's conversion: a limit set as text comes back
// as text, and a missing one as an absent value rather than 0.
KPLXValue KPLXUserAccountInfo::getUserAccountInfo(const KPLXUserAccountInfoType& type,
                                                  std::optional<std::string> userId) const {
    const auto stored = [&](const std::string& key) -> KPLXValue {
        const auto* found = find(key);
        return found ? *found : KPLXValue();
    };
    switch (type.value()) {
    case KPLXUserAccountInfoType::SEND_GIFT_LIMIT:
    case KPLXUserAccountInfoType::ACCEPT_GIFT_LIMIT:
    case KPLXUserAccountInfoType::ACCEPTED_GIFT_COUNT:
    case KPLXUserAccountInfoType::ACCEPTED_GIFT_COUNT_EXPIRATION:
        return stored(type.toString());
    case KPLXUserAccountInfoType::SENT_GIFT_COUNT_PER_USER:
    case KPLXUserAccountInfoType::SENT_GIFT_EXPIRATION_PER_USER:
        // The same -1 as the typed getters give without a user, here as a number value.
        return userId ? stored(perUserKey(type.value(), *userId)) : KPLXValue(-1.0);
    case KPLXUserAccountInfoType::FULL_DATA:
        // The whole account as one JSON text, including the "type" member.
        return toJSONString();
    default:
        // The failure is itself a value that holds a status, so callers must check status() before
        // they take the answer for data.
        return KPLXStatus(KPLXStatus::INVALID_ARGUMENT);
    }
}

std::string KPLXUserAccountInfo::toString(int spacesLevel) const {
    if (size() == 0)
        return "[KPLXUserAccountInfo: empty]";
    return "[KPLXUserAccountInfo]: \n" + describeEntries(spacesLevel) + "[end KPLXUserInfo]";
}

} // namespace mirel::kplx
