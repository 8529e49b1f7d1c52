/*
 * Represents each vocabulary as a small class holding a number and a pointer to a shared
 * EnumTable. KPLXEnum does the work of naming and comparing, and the subclasses add their
 * constants, a default value and a static table(). A constant is a bare integer; wrapping it in
 * its class ties it to its table, which decides whether it is read as one choice or as a set of
 * bits. Numbers are not checked on the way in, so a value outside the table shows up only when its
 * name is asked for.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The social SDK's small vocabularies. Each value has a native string: its name in the JSON and the keys
/// exchanged with the native half, and in text forms. Masks print as the names of all their set bits.
namespace mirel::kplx {

/// The values and native strings of one vocabulary, in parallel and in their order.
struct EnumTable {
    // The entry at an index here belongs to the one at the same index in nativeStrings, so the two
    // must stay equally long.
    std::vector<std::int32_t> values;
    std::vector<std::string> nativeStrings;
    // Decides how toNativeString() and contains() read a number: 3 is one entry of a plain table,
    // but the bits 1 and 2 of a mask.
    bool isMask = false;
};

/// A value of one vocabulary. It never changes; another value is another object.
class KPLXEnum {
public:
    // The raw number, which may lie outside values().
    std::int32_t value() const { return _value; }
    bool isMask() const { return _table->isMask; }
    const std::vector<std::int32_t>& values() const { return _table->values; }

    /// A plain value outside its table has none. A mask gives the names of its set bits in table order,
    /// joined by " | ", and the empty text when none is set.
    virtual std::optional<std::string> toNativeString() const;
    /// The native string, or "null" for none.
    std::string toString() const { return toNativeString().value_or("null"); }

    /// On a mask: whether the two share a bit. On a plain vocabulary: whether they are equal.
    bool contains(const KPLXEnum& other) const;

    /// Of the same vocabulary and value.
    bool operator==(const KPLXEnum& other) const { return _table == other._table && _value == other._value; }
    // Compares the number alone, so a constant of another vocabulary with the same number also
    // matches. On a mask it asks for the exact value: a KPLXSocialNetwork of 3 is not FACEBOOK,
    // though it contains it.
    bool is(std::int32_t value) const { return _value == value; }

    virtual ~KPLXEnum() = default;
    // A copy takes just the pointer and the number, and both sides share the table. Copying a
    // KPLXActivityKey into a plain KPLXEnum drops its override, so that copy names itself without
    // the prefix.
    KPLXEnum(const KPLXEnum&) = default;
    KPLXEnum& operator=(const KPLXEnum&) = default;

protected:
    // Keeps the address of the table, which must therefore outlive every value made from it. The
    // static tables behind table() do.
    KPLXEnum(const EnumTable& table, std::int32_t value) : _table(&table), _value(value) {}

    // A pointer, not a reference, so that assignment can work. Equality compares this address, so
    // KPLXStatus 1 and KPLXReplyType 1 are different.
    const EnumTable* _table;
    std::int32_t _value;
};

// The answer of operations such as the KPLXDictionary setters. Only 0 counts as success in
// isSuccess(), so PARTIAL_SUCCESS and CACHE_STILL_VALID do not.
class KPLXStatus : public KPLXEnum {
public:
    static constexpr std::int32_t SUCCESS = 0;
    static constexpr std::int32_t GENERIC_ERROR = 1;
    static constexpr std::int32_t INVALID_ARGUMENT = 2;
    static constexpr std::int32_t INTERNAL_ERROR = 3;
    static constexpr std::int32_t OUT_OF_MEMORY = 4;
    static constexpr std::int32_t NO_DATA_AVAILABLE = 5;
    static constexpr std::int32_t NOT_FOUND = 6;
    static constexpr std::int32_t NOT_AUTHORIZED = 7;
    static constexpr std::int32_t OPERATION_NOT_SUPPORTED = 8;
    static constexpr std::int32_t NOT_IMPLEMENTED = 9;
    static constexpr std::int32_t USER_CANCELED = 10;
    static constexpr std::int32_t INVALID_STATE = 11;
    static constexpr std::int32_t READY_TO_DISPATCH = 12;
    static constexpr std::int32_t OPERATION_IN_PROGRESS = 13;
    static constexpr std::int32_t ID_MAPPING_CONFLICT_CASE_1 = 14;
    static constexpr std::int32_t ID_MAPPING_CONFLICT_CASE_2 = 15;
    static constexpr std::int32_t WAITING_FOR_ID_MAPPING_CONFLICT_RESOLUTION = 16;
    static constexpr std::int32_t PARTIAL_SUCCESS = 17;
    static constexpr std::int32_t NETWORK_ERROR = 18;
    static constexpr std::int32_t FAILED_PROFANITY_FILTER = 19;
    static constexpr std::int32_t RESULT_TRUNCATED = 20;
    static constexpr std::int32_t CACHE_NOT_FOUND = 21;
    static constexpr std::int32_t CACHE_STILL_VALID = 22;
    // One past the last status, yet it has an entry in the table and prints as "MAX".
    static constexpr std::int32_t MAX = 23;

    // Explicit, so an integer never turns into a status unnoticed; with no argument it is SUCCESS.
    explicit KPLXStatus(std::int32_t value = SUCCESS);
    static const EnumTable& table();
    bool isSuccess() const { return _value == SUCCESS; }
};

// Values are bits and can be joined: FACEBOOK | COMMUNITY is 9 and prints as "SN_FACEBOOK |
// SN_COMMUNITY".
class KPLXSocialNetwork : public KPLXEnum {
public:
    static constexpr std::int32_t FACEBOOK = 1;
    static constexpr std::int32_t ADDRESSBOOK = 2;
    static constexpr std::int32_t GAMECENTER = 4;
    static constexpr std::int32_t COMMUNITY = 8;
    static constexpr std::int32_t GOOGLEPLUS = 16;
    // The next free bit after the networks, and not part of ALL: 1 + 2 + 4 + 8 + 16 is 31. A new
    // network would take this bit, and both constants would have to change.
    static constexpr std::int32_t MAX = 32;
    /// Has no entry of its own, so it prints as the five networks.
    static constexpr std::int32_t ALL = 31;

    // The default 0 means no network: it prints as the empty text and contains nothing.
    explicit KPLXSocialNetwork(std::int32_t value = 0);
    static const EnumTable& table();
    // Holds six entries, the five networks and then MAX with 32, in step with nativeNames(). A
    // loop over the networks alone has to leave out the last.
    static const std::vector<std::int32_t>& networkValues() { return table().values; }
    static const std::vector<std::string>& nativeNames() { return table().nativeStrings; }
    /// The whole text, case and all: "SN_FACEBOOK" or "FACEBOOK" give 1, "SN_ALL" or "ALL" 31, others -1.
    static std::int32_t mapNativeStringtoValue(std::string_view text);
};

// The states are bits, so one value can carry several: LOGGED_IN_LOCAL_CACHED | APP_AUTHORIZED is
// 36. Ask for one of them with contains(), because is() fails as soon as another bit is set.
class KPLXSessionState : public KPLXEnum {
public:
    static constexpr std::int32_t SESSION_INCAPABLE = 1;
    static constexpr std::int32_t NOT_LOGGED_IN = 2;
    static constexpr std::int32_t LOGGED_IN_LOCAL_CACHED = 4;
    static constexpr std::int32_t LOGGED_IN_SYSTEM_CACHED = 8;
    static constexpr std::int32_t APP_NOT_AUTHORIZED = 16;
    static constexpr std::int32_t APP_AUTHORIZED = 32;
    static constexpr std::int32_t MAX = 64;

    explicit KPLXSessionState(std::int32_t value = 0);
    static const EnumTable& table();
};

class KPLXFriendFilter : public KPLXEnum {
public:
    // No bits at all, so contains() never finds it; test for it with is(NONE).
    static constexpr std::int32_t NONE = 0;
    static constexpr std::int32_t BY_PLATFORM = 1;
    static constexpr std::int32_t BY_HAS_PLAYED_EVER = 2;
    static constexpr std::int32_t BY_HAS_PLAYED_RECENTLY = 4;
    static constexpr std::int32_t BY_IS_NEIGHBOR = 8;
    static constexpr std::int32_t BY_PENDING_INVITED = 16;
    static constexpr std::int32_t BY_NAME = 32;
    static constexpr std::int32_t BY_PLAYER_HANDLE = 64;
    static constexpr std::int32_t FOF_ID = 128;
    static constexpr std::int32_t BY_MATCHED_PLAYERS = 256;
    static constexpr std::int32_t MAX = 512;

    explicit KPLXFriendFilter(std::int32_t value = NONE);
    static const EnumTable& table();
};

class KPLXRequestType : public KPLXEnum {
public:
    static constexpr std::int32_t INVITE = 0;
    static constexpr std::int32_t GIFT = 1;
    static constexpr std::int32_t STAFFING = 2;
    static constexpr std::int32_t MATERIALS = 3;
    static constexpr std::int32_t GENERIC = 4;
    static constexpr std::int32_t MAX = 5;

    // The default is GENERIC, 4, and not the zero value, which is INVITE. A number defaulted to 0
    // elsewhere therefore means another type than a default object.
    explicit KPLXRequestType(std::int32_t value = GENERIC);
    static const EnumTable& table();
};

class KPLXReplyType : public KPLXEnum {
public:
    static constexpr std::int32_t ACCEPT = 0;
    static constexpr std::int32_t DECLINE = 1;
    static constexpr std::int32_t MAX = 2;

    // With no argument this is ACCEPT, so a reply meant as a refusal has to say DECLINE.
    explicit KPLXReplyType(std::int32_t value = ACCEPT);
    static const EnumTable& table();
};

class KPLXIDMappingConflictResolution : public KPLXEnum {
public:
    static constexpr std::int32_t CANCEL = 0;
    static constexpr std::int32_t OVERWRITE = 1;

    // The default is CANCEL; overwriting has to be asked for by name.
    explicit KPLXIDMappingConflictResolution(std::int32_t value = CANCEL);
    static const EnumTable& table();
};

class KPLXUserPhotoThumbnailSize : public KPLXEnum {
public:
    static constexpr std::int32_t SMALL = 0;
    static constexpr std::int32_t NORMAL = 1;
    static constexpr std::int32_t LARGE = 2;
    static constexpr std::int32_t SQUARE = 3;
    // Equals the number of sizes before it, 4, and moves up when a size is added.
    static constexpr std::int32_t MAX = 4;

    explicit KPLXUserPhotoThumbnailSize(std::int32_t value = SMALL);
    static const EnumTable& table();
};

/// Its native strings carry the prefix "ACTIVITY_KEY_".
class KPLXActivityKey : public KPLXEnum {
public:
    static constexpr std::int32_t SUBJECT = 0;
    static constexpr std::int32_t BODY = 1;
    static constexpr std::int32_t LINK_URL = 2;
    static constexpr std::int32_t LINK_TITLE = 3;
    static constexpr std::int32_t LINK_BODY = 4;
    static constexpr std::int32_t IMAGE_URL = 5;
    static constexpr std::int32_t AUTHOR = 6;
    static constexpr std::int32_t NAME = 7;
    static constexpr std::int32_t ACTIONS = 8;
    static constexpr std::int32_t PROPERTIES = 9;
    static constexpr std::int32_t REF = 10;
    static constexpr std::int32_t MAX = 11;
    // Joined on in toNativeString() only; the table keeps the names without it.
    static constexpr std::string_view PREFIX = "ACTIVITY_KEY_";

    explicit KPLXActivityKey(std::int32_t value = SUBJECT);
    static const EnumTable& table();
    std::optional<std::string> toNativeString() const override;
    // Goes through the override, so the optional it returns always holds a text.
    static std::optional<std::string> KPLXActivityKeyToString(const KPLXActivityKey& key) {
        return key.toNativeString();
    }
};

// The native strings are in camel case and differ from the constants: ACCEPTED_GIFT_COUNT is
// "acceptedGiftCount" and MAX is "max".
class KPLXUserAccountInfoType : public KPLXEnum {
public:
    static constexpr std::int32_t SEND_GIFT_LIMIT = 0;
    static constexpr std::int32_t SENT_GIFT_COUNT_PER_USER = 1;
    static constexpr std::int32_t SENT_GIFT_EXPIRATION_PER_USER = 2;
    static constexpr std::int32_t ACCEPT_GIFT_LIMIT = 3;
    static constexpr std::int32_t ACCEPTED_GIFT_COUNT = 4;
    static constexpr std::int32_t ACCEPTED_GIFT_COUNT_EXPIRATION = 5;
    static constexpr std::int32_t FULL_DATA = 6;
    static constexpr std::int32_t MAX = 7;

    explicit KPLXUserAccountInfoType(std::int32_t value = SEND_GIFT_LIMIT);
    static const EnumTable& table();
};

// Has no MAX, so PICTURE is the last value. Take the number of fields from values().size(), which
// is 7.
class KPLXUserField : public KPLXEnum {
public:
    static constexpr std::int32_t USER_ID = 0;
    static constexpr std::int32_t FIRST_NAME = 1;
    static constexpr std::int32_t LAST_NAME = 2;
    static constexpr std::int32_t USER_NAME = 3;
    static constexpr std::int32_t INSTALLED = 4;
    static constexpr std::int32_t GENDER = 5;
    static constexpr std::int32_t PICTURE = 6;

    explicit KPLXUserField(std::int32_t value = USER_ID);
    static const EnumTable& table();
};

} // namespace mirel::kplx
