/*
 * Builds the table behind each vocabulary and turns values into names through it. Each table()
 * builds its table on the first call and returns that same object afterwards; the constructors
 * pass it to KPLXEnum, which keeps its address. Numbers are not written beside the names but
 * follow from their position, so the order of each list must match the constants in the header.
 * The lookups in KPLXEnum then work for plain vocabularies and masks alike, choosing by the
 * table's isMask.
 */
#include "kplx/types/KPLXEnums.h"

#include <array>

namespace mirel::kplx {
namespace {

/// A plain vocabulary numbered from 0 without gaps.
EnumTable plainTable(std::vector<std::string> names) {
    // The names are moved into the table here, so the loop has to count table.nativeStrings and
    // not the emptied parameter. {"CANCEL", "OVERWRITE"} gets the values 0 and 1.
    EnumTable table{{}, std::move(names), false};
    for (std::size_t index = 0; index < table.nativeStrings.size(); ++index)
        table.values.push_back(static_cast<std::int32_t>(index));
    return table;
}

/// A mask whose entries are the powers of two from `first`, after an optional 0 entry.
EnumTable maskTable(std::vector<std::string> names, bool startsWithZero = false) {
    // Six names give 1, 2, 4, 8, 16, 32. A positive 32-bit value has room for 31 such powers; the
    // longest mask here ends at 512.
    EnumTable table{{}, std::move(names), true};
    std::int32_t bit = 1;
    for (std::size_t index = 0; index < table.nativeStrings.size(); ++index) {
        if (startsWithZero && index == 0) {
            table.values.push_back(0);
            // Skips the shift, so the name after the 0 entry still gets bit 1.
            continue;
        }
        table.values.push_back(bit);
        bit <<= 1;
    }
    return table;
}

} // namespace

std::optional<std::string> KPLXEnum::toNativeString() const {
    const auto& values = _table->values;
    const auto& names = _table->nativeStrings;
    // Plain values are searched by number, not used as an index, so a negative or too large value
    // ends in no name and never reads outside the list.
    if (!_table->isMask) {
        for (std::size_t index = 0; index < values.size(); ++index) {
            if (values[index] == _value)
                return names[index];
        }
        return std::nullopt;
    }

    std::string text;
    for (std::size_t index = 0; index < values.size(); ++index) {
        // A 0 entry shares no bit with anything and is passed over, so KPLXFriendFilter NONE gives
        // the empty text. Bits without an entry leave no trace either. The value 5 of
        // KPLXSocialNetwork matches 1 and 4 and gives "SN_FACEBOOK | SN_GAMECENTER".
        if ((values[index] & _value) == 0)
            continue;
        if (!text.empty())
            text += " | ";
        text += names[index];
    }
    return text;
}

bool KPLXEnum::contains(const KPLXEnum& other) const {
    // One shared bit is enough: 3 and 6 share 2, so each contains the other. A mask of 0 contains
    // nothing, not even another 0. Only this object's table is consulted; the vocabulary of the
    // other is not compared.
    if (_table->isMask)
        return (_value & other._value) != 0;
    return _value == other._value;
}

KPLXStatus::KPLXStatus(std::int32_t value) : KPLXEnum(table(), value) {}
const EnumTable& KPLXStatus::table() {
    // The position is the number: INVALID_ARGUMENT stands third and is 2, MAX stands last and is
    // 23. A name put in the middle renumbers all that follow, so the header constants must move
    // with it.
    static const EnumTable table = plainTable(
        {"SUCCESS",
         "GENERIC_ERROR",
         "INVALID_ARGUMENT",
         "INTERNAL_ERROR",
         "OUT_OF_MEMORY",
         "NO_DATA_AVAILABLE",
         "NOT_FOUND",
         "NOT_AUTHORIZED",
         "OPERATION_NOT_SUPPORTED",
         "NOT_IMPLEMENTED",
         "USER_CANCELED",
         "INVALID_STATE",
         "READY_TO_DISPATCH",
         "OPERATION_IN_PROGRESS",
         "ID_MAPPING_CONFLICT_CASE_1",
         "ID_MAPPING_CONFLICT_CASE_2",
         "WAITING_FOR_ID_MAPPING_CONFLICT_RESOLUTION",
         "PARTIAL_SUCCESS",
         "NETWORK_ERROR",
         "FAILED_PROFANITY_FILTER",
         "RESULT_TRUNCATED",
         "CACHE_NOT_FOUND",
         "CACHE_STILL_VALID",
         "MAX"});
    return table;
}

KPLXSocialNetwork::KPLXSocialNetwork(std::int32_t value) : KPLXEnum(table(), value) {}
const EnumTable& KPLXSocialNetwork::table() {
    static const EnumTable table = maskTable(
        {"SN_FACEBOOK", "SN_ADDRESSBOOK", "SN_GAMECENTER", "SN_COMMUNITY", "SN_GOOGLEPLUS", "SN_MAX"});
    return table;
}

// Compares against single names only. The joined text that toNativeString() gives for several bits
// is not split, so "SN_FACEBOOK | SN_GAMECENTER" answers -1. Test for -1 before building a mask
// from the result, since as a mask it has every bit set.
std::int32_t KPLXSocialNetwork::mapNativeStringtoValue(std::string_view text) {
    struct Name {
        std::string_view name;
        std::int32_t value;
    };
    // The size must equal the number of rows. A larger one would add rows with an empty name and
    // value 0, and the empty text would then give 0 in place of -1.
    static constexpr std::array<Name, 14> NAMES{{{"SN_FACEBOOK", FACEBOOK},
                                                 {"FACEBOOK", FACEBOOK},
                                                 {"SN_ADDRESSBOOK", ADDRESSBOOK},
                                                 {"ADDRESSBOOK", ADDRESSBOOK},
                                                 {"SN_GAMECENTER", GAMECENTER},
                                                 {"GAMECENTER", GAMECENTER},
                                                 {"SN_COMMUNITY", COMMUNITY},
                                                 {"COMMUNITY", COMMUNITY},
                                                 {"SN_GOOGLEPLUS", GOOGLEPLUS},
                                                 {"GOOGLEPLUS", GOOGLEPLUS},
                                                 {"SN_MAX", MAX},
                                                 {"MAX", MAX},
                                                 {"SN_ALL", ALL},
                                                 {"ALL", ALL}}};
    for (const auto& entry : NAMES) {
        if (entry.name == text)
            return entry.value;
    }
    return -1;
}

KPLXSessionState::KPLXSessionState(std::int32_t value) : KPLXEnum(table(), value) {}
const EnumTable& KPLXSessionState::table() {
    static const EnumTable table = maskTable({"SESSION_INCAPABLE", "NOT_LOGGED_IN", "LOGGED_IN_LOCAL_CACHED",
                                              "LOGGED_IN_SYSTEM_CACHED", "APP_NOT_AUTHORIZED", "APP_AUTHORIZED",
                                              "MAX"});
    return table;
}

KPLXFriendFilter::KPLXFriendFilter(std::int32_t value) : KPLXEnum(table(), value) {}
const EnumTable& KPLXFriendFilter::table() {
    // The final true gives NONE the value 0, which leaves BY_PLATFORM at 1 and MAX at 512. Without
    // it every filter would be doubled against its constant.
    static const EnumTable table =
        maskTable({"NONE", "BY_PLATFORM", "BY_HAS_PLAYED_EVER", "BY_HAS_PLAYED_RECENTLY", "BY_IS_NEIGHBOR",
                   "BY_PENDING_INVITED", "BY_NAME", "BY_PLAYER_HANDLE", "FOF_ID", "BY_MATCHED_PLAYERS", "MAX"},
                  true);
    return table;
}

KPLXRequestType::KPLXRequestType(std::int32_t value) : KPLXEnum(table(), value) {}
const EnumTable& KPLXRequestType::table() {
    static const EnumTable table =
        plainTable({"REQUEST_TYPE_INVITE", "REQUEST_TYPE_GIFT", "REQUEST_TYPE_STAFFING", "REQUEST_TYPE_MATERIALS",
                    "REQUEST_TYPE_GENERIC", "REQUEST_TYPE_MAX"});
    return table;
}

KPLXReplyType::KPLXReplyType(std::int32_t value) : KPLXEnum(table(), value) {}
const EnumTable& KPLXReplyType::table() {
    static const EnumTable table = plainTable({"ACCEPT", "DECLINE", "MAX"});
    return table;
}

KPLXIDMappingConflictResolution::KPLXIDMappingConflictResolution(std::int32_t value)
    : KPLXEnum(table(), value) {}
const EnumTable& KPLXIDMappingConflictResolution::table() {
    // No closing MAX here, so 2 already has no native string.
    static const EnumTable table = plainTable({"CANCEL", "OVERWRITE"});
    return table;
}

KPLXUserPhotoThumbnailSize::KPLXUserPhotoThumbnailSize(std::int32_t value) : KPLXEnum(table(), value) {}
const EnumTable& KPLXUserPhotoThumbnailSize::table() {
    static const EnumTable table = plainTable({"SMALL", "NORMAL", "LARGE", "SQUARE", "MAX"});
    return table;
}

KPLXActivityKey::KPLXActivityKey(std::int32_t value) : KPLXEnum(table(), value) {}
const EnumTable& KPLXActivityKey::table() {
    // The names are held bare; toNativeString() puts the prefix on. Code reading nativeStrings
    // straight from the table gets "SUBJECT", not "ACTIVITY_KEY_SUBJECT".
    static const EnumTable table = plainTable({"SUBJECT", "BODY", "LINK_URL", "LINK_TITLE", "LINK_BODY",
                                               "IMAGE_URL", "AUTHOR", "NAME", "ACTIONS", "PROPERTIES", "REF",
                                               "MAX"});
    return table;
}

// Unlike the base version this one always has a text, so a missing name cannot be seen from an
// empty optional. KPLXEnum::toString() calls it virtually and so carries the prefix too.
std::optional<std::string> KPLXActivityKey::toNativeString() const {
    // An unknown key still carries the prefix, before the "null" of its missing name.
    return std::string(PREFIX) + KPLXEnum::toNativeString().value_or("null");
}

KPLXUserAccountInfoType::KPLXUserAccountInfoType(std::int32_t value) : KPLXEnum(table(), value) {}
const EnumTable& KPLXUserAccountInfoType::table() {
    static const EnumTable table =
        plainTable({"sendGiftLimit", "sentGiftCountPerUser", "sentGiftExpirationPerUser", "acceptGiftLimit",
                    "acceptedGiftCount", "acceptedGiftCountExpiration", "fullData", "max"});
    return table;
}

KPLXUserField::KPLXUserField(std::int32_t value) : KPLXEnum(table(), value) {}
const EnumTable& KPLXUserField::table() {
    // The fourth name is "name", while its constant is USER_NAME; the match is by position, not by
    // spelling.
    static const EnumTable table =
        plainTable({"user_id", "first_name", "last_name", "name", "installed", "gender", "picture"});
    return table;
}

} // namespace mirel::kplx
