/*
 * Checks the KPLX value types through their public calls: masks and enumerations as text, typed
 * dictionaries and arrays, results, statuses, users, account data and requests. Most tests build a
 * Value from JSON text, hand it to fromJSON and read the object back, or write an object with
 * toJSON and read that. Reading changes its input, because a successful read takes the "type"
 * entry out of the Value, so a Value can be read as its class only once. Failures come back as a
 * KPLXStatus and not as an exception, except from the decoder for an empty Value.
 */
#include "kplx/types/KPLXArray.h"
#include "kplx/types/KPLXRequest.h"
#include "kplx/types/KPLXResult.h"
#include "kplx/types/KPLXUser.h"
#include "kplx/utils/DataUtils.h"
#include "platform/Codecs.h"
#include "support/GameTest.h"

namespace mirel::kplx {
namespace {

using testing::ElementsAre;

class KPLXTypesTest : public GameTest {};

// Masks print one name per set bit, lowest bit first, joined by " | ": 12 is 4 + 8, so it gives
// SN_GAMECENTER and SN_COMMUNITY. Bits without a name are dropped, which makes 64 print as an
// empty string, while -1 has every bit set and so also shows SN_MAX. KPLXStatus is a plain number
// instead, and one past its last name, 24, prints "null".
TEST_F(KPLXTypesTest, EnumerationsPrintTheirNativeStrings) {
    const struct {
        std::string printed;
        std::optional<std::string> expected;
    } cases[] = {
        {*KPLXSocialNetwork(31).toNativeString(),
         "SN_FACEBOOK | SN_ADDRESSBOOK | SN_GAMECENTER | SN_COMMUNITY | SN_GOOGLEPLUS"},
        {*KPLXSocialNetwork(12).toNativeString(), "SN_GAMECENTER | SN_COMMUNITY"},
        {*KPLXSocialNetwork(0).toNativeString(), ""},
        {*KPLXSocialNetwork(64).toNativeString(), ""},
        {*KPLXSocialNetwork(-1).toNativeString(),
         "SN_FACEBOOK | SN_ADDRESSBOOK | SN_GAMECENTER | SN_COMMUNITY | SN_GOOGLEPLUS | SN_MAX"},
        {*KPLXSessionState(18).toNativeString(), "NOT_LOGGED_IN | APP_NOT_AUTHORIZED"},
        {*KPLXFriendFilter(0).toNativeString(), ""},
        {*KPLXFriendFilter(3).toNativeString(), "BY_PLATFORM | BY_HAS_PLAYED_EVER"},
        {*KPLXFriendFilter(512).toNativeString(), "MAX"},
        {KPLXStatus(17).toString(), "PARTIAL_SUCCESS"},
        {KPLXStatus(23).toString(), "MAX"},
        {KPLXStatus(24).toString(), "null"},
        {KPLXStatus(-1).toString(), "null"},
        {KPLXActivityKey(2).toString(), "ACTIVITY_KEY_LINK_URL"},
        {*KPLXActivityKey::KPLXActivityKeyToString(KPLXActivityKey(2)), "ACTIVITY_KEY_LINK_URL"},
        {KPLXRequestType(1).toString(), "REQUEST_TYPE_GIFT"},
        {KPLXUserAccountInfoType(0).toString(), "sendGiftLimit"},
        {KPLXUserField(3).toString(), "name"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.printed, test.expected);

    // An unknown status has no native string at all; the "null" above is supplied by toString
    // alone.
    EXPECT_FALSE(KPLXStatus(24).toNativeString());
    // The SN_ prefix may be left out when a name is looked up.
    EXPECT_EQ(KPLXSocialNetwork::mapNativeStringtoValue("GOOGLEPLUS"), 16);
    // SN_ALL can be read although 31 is printed as its five separate names.
    EXPECT_EQ(KPLXSocialNetwork::mapNativeStringtoValue("SN_ALL"), 31);
    EXPECT_EQ(KPLXSocialNetwork::mapNativeStringtoValue("MAX"), 32);
    // Names are matched by exact case, and -1 stands for no match. As a mask -1 would mean every
    // network, so a caller has to test for it before building a KPLXSocialNetwork from it.
    EXPECT_EQ(KPLXSocialNetwork::mapNativeStringtoValue("sn_facebook"), -1);
    // 9 prints as "SN_FACEBOOK | SN_COMMUNITY", and the lookup takes single names only, so the
    // text of a combined mask cannot be turned back into its value.
    EXPECT_EQ(KPLXSocialNetwork::mapNativeStringtoValue(*KPLXSocialNetwork(9).toNativeString()), -1);

    const KPLXSocialNetwork nine(9);
    EXPECT_TRUE(nine.contains(KPLXSocialNetwork(8)));
    EXPECT_TRUE(nine.contains(KPLXSocialNetwork(1)));
    EXPECT_FALSE(nine.contains(KPLXSocialNetwork(4)));
    // Zero counts as not contained. A bare test of (9 & 0) == 0 would say the opposite.
    EXPECT_FALSE(nine.contains(KPLXSocialNetwork(0)));
}

// Each getter answers only for its own kind of value and converts nothing. The test also covers
// which failed calls leave the dictionary or the input as it was.
TEST_F(KPLXTypesTest, ADictionaryReadsEachKindBackOnlyAsItself) {
    Value json = mirel::json(R"({"type": "KPLXDictionary", "a": "x", "n": 5, "r": 2.5,
                                  "d": {"type": "KPLXDictionary", "inner": "y"}})");
    KPLXDictionary dictionary;
    EXPECT_TRUE(dictionary.fromJSON(json).isSuccess());
    // The read removed the tag from the caller's Value, which is why the size below is 4, for a,
    // n, r and d.
    EXPECT_FALSE(json.contains("type"));
    EXPECT_EQ(dictionary.getValue("a"), "x");
    EXPECT_FALSE(dictionary.getValue("n"));
    EXPECT_EQ(dictionary.getValueAsInt("n"), 5);
    // 2.5 is not a whole number, so the int getter gives 0 and does not round. A stored 0 would
    // look the same; getValueType tells them apart.
    EXPECT_EQ(dictionary.getValueAsInt("r"), 0);
    EXPECT_EQ(dictionary.getValueType("r"), "number");
    EXPECT_EQ(dictionary.getValueType("gone"), "undefined");
    ASSERT_TRUE(dictionary.getValueAsDictionary("d"));
    EXPECT_EQ(dictionary.getValueAsDictionary("d")->getValue("inner"), "y");
    EXPECT_EQ(dictionary.size(), 4u);

    // Setting an existing key replaces its value, so the count stays the same.
    dictionary.setValue("a", "again");
    EXPECT_EQ(dictionary.size(), 4u);
    // Removing a missing key is reported as an error, not passed over in silence.
    EXPECT_EQ(dictionary.remove("absent").value(), KPLXStatus::INVALID_ARGUMENT);
    EXPECT_EQ(dictionary.size(), 4u);
    // A null value is refused; it is not a way to delete the entry.
    EXPECT_EQ(dictionary.setValue("a", std::nullopt).value(), KPLXStatus::INVALID_ARGUMENT);

    // "type" is the class's own member: an entry of that name does not survive a round trip.
    KPLXDictionary typed;
    typed.setValue("type", "mine");
    auto written = *typed.toJSON();
    KPLXDictionary read;
    EXPECT_TRUE(read.fromJSON(written).isSuccess());
    EXPECT_FALSE(read.getValue("type"));

    Value wrongType = mirel::json(R"({"type": "KPLXArray", "data": []})");
    EXPECT_EQ(KPLXDictionary().fromJSON(wrongType).value(), KPLXStatus::INVALID_ARGUMENT);
    // The tag survives a read by the wrong class, so the same Value can still go to the right one.
    // The array's read then takes the tag away, and a second array read of that Value fails.
    EXPECT_TRUE(wrongType.contains("type"));
    EXPECT_TRUE(KPLXArray().fromJSON(wrongType).isSuccess());
    EXPECT_EQ(KPLXArray().fromJSON(wrongType).value(), KPLXStatus::INVALID_ARGUMENT);

    // Null and booleans have no typed form: the read stops there, keeping what came before.
    Value stopped = mirel::json(R"({"type": "KPLXDictionary", "first": "kept", "flag": true, "last": "lost"})");
    KPLXDictionary partial;
    EXPECT_EQ(partial.fromJSON(stopped).value(), KPLXStatus::INTERNAL_ERROR);
    EXPECT_EQ(partial.getValue("first"), "kept");
    EXPECT_FALSE(partial.getValue("last"));
}

// The first element fixes the type, and later pushes of another kind are refused without changing
// the array.
TEST_F(KPLXTypesTest, AnArrayKeepsOneElementTypeAndTakesZero) {
    KPLXArray ints;
    // Zero has to count as a real element, both for being stored and for fixing the type as int.
    EXPECT_TRUE(ints.pushInt(0).isSuccess()) << "0 is the request type INVITE";
    EXPECT_EQ(ints.pushValue("text").value(), KPLXStatus::INVALID_ARGUMENT);
    EXPECT_THAT(*ints.toIntArray(), ElementsAre(0));

    KPLXArray texts;
    texts.pushValue("a");
    EXPECT_EQ(texts.pushUserValue(std::make_shared<KPLXUser>()).value(), KPLXStatus::INVALID_ARGUMENT);
    // Null is refused even though the array already has a type.
    EXPECT_EQ(texts.pushValue(std::nullopt).value(), KPLXStatus::INVALID_ARGUMENT);

    Value users = mirel::json(R"({"type": "KPLXArray", "data": [
        {"type": "KPLXUser", "kplxID": "1"}, {"type": "KPLXUser", "kplxID": "2"}]})");
    KPLXArray people;
    EXPECT_TRUE(people.fromJSON(users).isSuccess());
    EXPECT_EQ(people.getValueType(), "KPLXUser");
    ASSERT_TRUE(people.toUserArray());
    EXPECT_EQ(people.toUserArray()->at(1)->kplxID(), "2");
    // The conversions do not cross types: an array of users yields no string array, not an empty
    // one.
    EXPECT_FALSE(people.toStringArray());

    // An empty list is no puzzle to trace.
    KPLXTrace::instance().clear();
    Value empty = mirel::json(R"({"type": "KPLXArray", "data": []})");
    KPLXArray none;
    EXPECT_TRUE(none.fromJSON(empty).isSuccess());
    EXPECT_TRUE(KPLXTrace::instance().recent().empty());
    EXPECT_EQ(none.size(), 0u);
    // With no first element there is no type to report.
    EXPECT_FALSE(none.getValueType());
    EXPECT_EQ(none.toString(), "[KPLXArray: empty]");

    // The type comes from the first element, 1, so the list counts as int although 2.5 follows.
    // getIntAt(1) gives 0 for the fraction, while toIntArray hands over the numbers as they were
    // read, 2.5 included.
    Value numbers = mirel::json(R"({"type": "KPLXArray", "data": [1, 2.5]})");
    KPLXArray mixed;
    mixed.fromJSON(numbers);
    EXPECT_EQ(mixed.getValueType(), "int");
    EXPECT_EQ(mixed.getIntAt(0), 1);
    EXPECT_EQ(mixed.getIntAt(1), 0);
    EXPECT_THAT(*mixed.toIntArray(), ElementsAre(1, 2.5));
}

// A result ties a network mask to a status per network and, optionally, an array per network. The
// keys in both parts are the native network names, so the mask 8 finds its data under
// SN_COMMUNITY.
TEST_F(KPLXTypesTest, AResultReadsItsStatusesAndPerNetworkData) {
    Value json = mirel::json(R"({"type": "KPLXResult", "snMask": 8,
        "status": {"type": "KPLXAggregateStatus", "SN_COMMUNITY": 0},
        "dictionary": {"type": "KPLXDictionary", "SN_COMMUNITY": {"type": "KPLXArray", "data": [
            {"type": "KPLXUser", "kplxID": "a"}, {"type": "KPLXUser", "kplxID": "b"}]}}})");
    KPLXResult result;
    EXPECT_TRUE(result.fromJSON(json).isSuccess());
    const KPLXSocialNetwork community(KPLXSocialNetwork::COMMUNITY);
    EXPECT_TRUE(result.getStatusForNetwork(community).isSuccess());
    // A network without an entry gets NO_DATA_AVAILABLE, which keeps "nothing was said" apart from
    // success.
    EXPECT_EQ(result.getStatusForNetwork(KPLXSocialNetwork(1)).value(), KPLXStatus::NO_DATA_AVAILABLE);
    ASSERT_TRUE(result.getKPLXArrayForNetwork(community));
    EXPECT_EQ(result.getKPLXArrayForNetwork(community)->toUserArray()->size(), 2u);

    // Each shape gives the status that fromJSON returns and whether the network was stored. The
    // mask is taken before the status is looked at, so a missing or unreadable status still leaves
    // the network set; only the mask -1 leaves it unset. A bad entry in the dictionary does not
    // turn the outcome into a failure, as the last shape shows.
    const struct {
        const char* json;
        std::int32_t status;
        bool networkSet;
    } shapes[] = {
        {R"({"type": "KPLXResult", "snMask": -1, "status": {}})", KPLXStatus::INVALID_ARGUMENT, false},
        {R"({"type": "KPLXResult", "snMask": 8})", KPLXStatus::INVALID_ARGUMENT, true},
        {R"({"type": "KPLXResult", "snMask": 8, "status": {"type": "KPLXAggregateStatus"}})", KPLXStatus::SUCCESS,
         true},
        // An error of its own in reading is no success.
        {R"({"type": "KPLXResult", "snMask": 8, "status": true})", KPLXStatus::INTERNAL_ERROR, true},
        {R"({"type": "KPLXResult", "snMask": 8, "status": {}, "dictionary": {"type": "KPLXDictionary", "x": null}})",
         KPLXStatus::SUCCESS, true},
    };
    for (const auto& shape : shapes) {
        Value read = mirel::json(shape.json);
        // A new object for each shape, so that no network is left over from the one before.
        KPLXResult shaped;
        EXPECT_EQ(shaped.fromJSON(read).value(), shape.status) << shape.json;
        EXPECT_EQ(shaped.getAssociatedSocialNetwork().has_value(), shape.networkSet) << shape.json;
    }
}

// Status values may be numbers or text holding a number: 7 and "7" both read as NOT_AUTHORIZED.
// Null becomes GENERIC_ERROR and so counts as a failure, and the unknown key "other" does not make
// the read fail.
TEST_F(KPLXTypesTest, AnAggregateStatusReadsOnlyWholeNumbersAsStatuses) {
    Value json = mirel::json(
        R"({"type": "KPLXAggregateStatus", "SN_FACEBOOK": 7, "SN_GAMECENTER": "7", "SN_COMMUNITY": null,
            "SN_ADDRESSBOOK": 0, "other": 1})");
    KPLXAggregateStatus status;
    EXPECT_TRUE(status.fromJSON(json).isSuccess());
    EXPECT_EQ(status.getStatusForNetwork(KPLXSocialNetwork(1)).value(), KPLXStatus::NOT_AUTHORIZED);
    EXPECT_EQ(status.getStatusForNetwork(KPLXSocialNetwork(4)).value(), KPLXStatus::NOT_AUTHORIZED);
    EXPECT_EQ(status.getStatusForNetwork(KPLXSocialNetwork(8)).value(), KPLXStatus::GENERIC_ERROR);
    EXPECT_TRUE(status.getStatusForNetwork(KPLXSocialNetwork(2)).isSuccess());
    EXPECT_TRUE(status.hasError());

    // hasError needs one stored failure, and allFail needs at least one entry and no success among
    // them. With nothing stored both are false. A failure and a success are tried in both orders,
    // so the answer cannot depend on which comes first.
    const struct {
        std::vector<std::pair<std::int32_t, std::int32_t>> stored;
        bool hasError, allFail;
    } cases[] = {
        {{}, false, false},
        {{{1, 0}, {8, 0}}, false, false},
        {{{1, 0}, {8, 5}}, true, false},
        {{{1, 1}, {8, 5}}, true, true},
        {{{8, 1}, {1, 0}}, true, false},
    };
    for (const auto& test : cases) {
        KPLXAggregateStatus aggregate;
        for (const auto& [network, value] : test.stored)
            aggregate.setStatusForNetwork(KPLXSocialNetwork(network), KPLXStatus(value));
        EXPECT_EQ(aggregate.hasError(), test.hasError) << aggregate.toString();
        EXPECT_EQ(aggregate.allFail(), test.allFail) << aggregate.toString();
    }

    // A combined mask is split on storing: 9 is 1 + 8, so the one call makes two entries. A mask
    // of 0 names no network, and the call fails.
    KPLXAggregateStatus both;
    EXPECT_TRUE(both.setStatusForNetwork(KPLXSocialNetwork(9), KPLXStatus(0)).isSuccess());
    EXPECT_EQ(both.toString(), "[KPLXAggregateStatus: SN_FACEBOOK: SUCCESS, SN_COMMUNITY: SUCCESS]");
    EXPECT_EQ(both.setStatusForNetwork(KPLXSocialNetwork(0), KPLXStatus(0)).value(), KPLXStatus::GENERIC_ERROR);

    // The written form is not the read form.
    Value written = *both.toJSON();
    KPLXAggregateStatus reread;
    EXPECT_EQ(reread.fromJSON(written).value(), KPLXStatus::INVALID_ARGUMENT);
    // The failed read has stored nothing.
    EXPECT_TRUE(reread.getAssociatedSocialNetworkMask().empty());
}

// Records are kept by the mask given. Asking with a combined mask does not fall back on the record
// of one network in it, so getID(5) finds nothing while only network 1 has an id. The written "sn"
// is 5, which covers both records since 1 | 5 is 5.
TEST_F(KPLXTypesTest, AUserKeepsOneRecordForEachNetwork) {
    const KPLXSocialNetwork facebook(1);
    KPLXUser user;
    EXPECT_FALSE(user.getID(facebook));
    user.setID(facebook, "9");
    EXPECT_FALSE(user.getID(KPLXSocialNetwork(5)));
    user.setID(KPLXSocialNetwork(5), "both");
    EXPECT_EQ((*user.toJSON())["sn"].toNumber(), 5);

    // The same kind of value is treated differently by place: a numeric kplxID becomes the text
    // "77", but a numeric user_id inside a network record is ignored while the rest of that record
    // is read. SN_MAX is accepted as network 32, and the key "facebook", which is no native name,
    // does no harm to the read.
    Value json = mirel::json(R"({"type": "KPLXUser", "kplxID": 77, "gameAccountID": "3",
        "SN_FACEBOOK": {"user_id": 12345, "first_name": "Ann"}, "SN_MAX": {"name": "x"}, "facebook": {}})");
    KPLXUser read;
    EXPECT_TRUE(read.fromJSON(json).isSuccess());
    EXPECT_EQ(read.kplxID(), "77");
    EXPECT_FALSE(read.getID(facebook)) << "a number is no id";
    EXPECT_EQ(read.getFirstName(facebook), "Ann");
    EXPECT_EQ(read.getUserName(KPLXSocialNetwork(32)), "x");

    Value again = mirel::json(R"({"type": "KPLXUser", "SN_COMMUNITY": {"name": "Bo"}})");
    // Reading into a used object replaces the network records but keeps the top-level ids that the
    // new JSON lacks. Hence Ann is gone while kplxID 77 and game account 3 remain.
    read.fromJSON(again);
    EXPECT_EQ(read.gameAccountID(), "3");
    EXPECT_FALSE(read.getFirstName(facebook));
    EXPECT_EQ(read.toString(), "[KPLXUser kplxID = 77, gameID = 3, SN_COMMUNITY = Bo Installed = null]");
    // Null leaves the old id in place, so it cannot be used to clear it.
    read.setGameAccountID(std::nullopt);
    EXPECT_EQ(read.gameAccountID(), "3");
    EXPECT_EQ(KPLXUser().toString(), "[KPLXUser ]");
}

// Gift counts are held per person with an expiry of their own, and the other values can be set or
// read through a type key.
TEST_F(KPLXTypesTest, AccountInformationCountsGiftsForEachPerson) {
    KPLXUserAccountInfo info;
    EXPECT_EQ(info.toString(), "[KPLXUserAccountInfo: empty]");
    EXPECT_TRUE(info.incrementSentGiftCountForUser("42").isSuccess());
    EXPECT_EQ(info.getSentGiftCount("42"), 1);
    const std::int32_t expiry = info.getSentGiftExpiration("42");
    // The clock is in milliseconds and the expiry in seconds, one day (86400 s) after the first
    // gift.
    EXPECT_EQ(expiry, static_cast<std::int32_t>(START_EPOCH / 1000 + 86400));
    EXPECT_TRUE(info.incrementSentGiftCountForUser("42").isSuccess());
    EXPECT_EQ(info.getSentGiftCount("42"), 2);
    // A further gift raises the count but does not push the expiry back.
    EXPECT_EQ(info.getSentGiftExpiration("42"), expiry);
    // -1 marks a call without a user and cannot be mistaken for a count.
    EXPECT_EQ(info.getSentGiftCount(std::nullopt), -1);

    const KPLXUserAccountInfoType accepted(KPLXUserAccountInfoType::ACCEPTED_GIFT_COUNT);
    // FULL_DATA can only be read: it stands for the whole object, which comes back as JSON text.
    EXPECT_EQ(info.setUserAccountInfo(KPLXUserAccountInfoType(KPLXUserAccountInfoType::FULL_DATA), 5).value(),
              KPLXStatus::INTERNAL_ERROR);
    // The text "4" is stored through the same call as a number would be, then read as the number 4
    // by the typed getter and as text by the general one.
    EXPECT_TRUE(info.setUserAccountInfo(accepted, "4").isSuccess());
    EXPECT_EQ(info.acceptedGiftCount(), 4);
    EXPECT_EQ(*info.getUserAccountInfo(accepted).text(), "4");
    const auto full = info.getUserAccountInfo(KPLXUserAccountInfoType(KPLXUserAccountInfoType::FULL_DATA));
    EXPECT_EQ((*parseJson(*full.text()))["type"], Value("KPLXUserAccountInfo"));

    // What the community network sends when its session opens: URI-encoded JSON.
    KPLXDictionary fromNetwork;
    fromNetwork.setValue("uaiJsonString",
                         "%7B%22type%22:%22KPLXUserAccountInfo%22,%22sendGiftLimit%22:3,%22acceptGiftLimit%22:5%7D");
    const KPLXUserAccountInfo sent(&fromNetwork);
    EXPECT_EQ(sent.sentGiftLimit(), 3);
    EXPECT_EQ(sent.acceptGiftLimit(), 5);
    // The constructor looks for the uaiJsonString entry and does not copy the entries of the
    // dictionary it is given, so passing another account info yields an empty one.
    EXPECT_EQ(KPLXUserAccountInfo(&info).size(), 0u);
}

TEST_F(KPLXTypesTest, ARequestTravelsAsJson) {
    KPLXRequest fresh;
    const Value written = *fresh.toJSON();
    // A request that nobody has filled in still writes a complete form: type 4, an empty recipient
    // list instead of null, and a null sender.
    EXPECT_EQ(written["requestType"], Value(4));
    EXPECT_EQ(written["recipients"]["data"], Value::list());
    EXPECT_TRUE(written["sender"].isNull());

    auto first = std::make_shared<KPLXUser>();
    first->setUserName(KPLXSocialNetwork(8), "A");
    auto second = std::make_shared<KPLXUser>();
    second->setUserName(KPLXSocialNetwork(8), "B");
    KPLXRequest request;
    // The null recipient is dropped on the way through JSON: three go in, two come out, and B
    // moves from index 2 to index 1.
    request.recipients = {first, nullptr, second};
    Value json = *request.toJSON();
    // Values chosen for their edge cases. Type 0 is INVITE and must not be taken for a missing
    // type, the numeric id becomes text, and the empty message does not overwrite "kept". The
    // timestamp is 2^32 + 1 and wraps to 1 in 32 bits.
    json.set("requestType", 0).set("requestID", 123).set("message", "").set("timestamp", 4294967297.0);
    KPLXRequest read;
    read.message = "kept";
    EXPECT_TRUE(read.fromJSON(json).isSuccess());
    EXPECT_EQ(read.type.value(), KPLXRequestType::INVITE);
    EXPECT_EQ(read.requestID, "123");
    EXPECT_EQ(read.message, "kept");
    EXPECT_EQ(read.timestamp, 1u);
    ASSERT_EQ(read.recipients.size(), 2u);
    EXPECT_EQ(read.recipients[1]->getUserName(KPLXSocialNetwork(8)), "B");

    KPLXActivity activity;
    activity.set_subject("hello");
    // An unset body adds no entry, so the size below counts only the subject.
    activity.set_body(std::nullopt);
    EXPECT_EQ(activity.getValueByKeyString("ACTIVITY_KEY_SUBJECT"), "hello");
    EXPECT_EQ(activity.size(), 1u);
    Value post = *activity.toJSON();
    EXPECT_EQ(post["type"], Value("KPLXActivity"));
    EXPECT_TRUE(DataUtils::initializeFromObject(post).plain()) << "no typed form for an activity";
}

// A target object is optional. An aggregate status is read into the target and that same object is
// returned, while a dictionary comes back as a new object and leaves its target empty, so callers
// should use the returned value.
TEST_F(KPLXTypesTest, TheDecoderFillsATargetOnlyForClassesThatTakeOne) {
    Value array = mirel::json(R"({"type": "KPLXArray", "data": ["a", "b"]})");
    EXPECT_EQ(DataUtils::initializeFromObject(array).as<KPLXArray>()->getValueType(), "String");
    Value number = 5;
    EXPECT_EQ(*DataUtils::initializeFromObject(number).number(), 5);

    auto target = std::make_shared<KPLXAggregateStatus>();
    Value status = mirel::json(R"({"type": "KPLXAggregateStatus", "SN_FACEBOOK": 0})");
    EXPECT_EQ(DataUtils::initializeFromObject(status, target).as<KPLXAggregateStatus>(), target);
    EXPECT_TRUE(target->getStatusForNetwork(KPLXSocialNetwork(1)).isSuccess());

    auto dictionary = std::make_shared<KPLXDictionary>();
    Value other = mirel::json(R"({"type": "KPLXDictionary", "k": "v"})");
    EXPECT_NE(DataUtils::initializeFromObject(other, dictionary).as<KPLXDictionary>(), dictionary);
    EXPECT_TRUE(dictionary->isEmpty());

    // A Value that holds nothing is the case answered by an exception and not by a status.
    Value nothing;
    EXPECT_THROW(DataUtils::initializeFromObject(nothing), std::invalid_argument);
}

TEST_F(KPLXTypesTest, WholeUriDecodingKeepsReservedEscapes) {
    // %20 and the two bytes of the UTF-8 letter are decoded. %2F and %3F stay escaped, since as a
    // bare slash or question mark they would change how the URI splits into parts. The malformed
    // %zz and the cut-off %4 pass through unchanged.
    EXPECT_EQ(platform::decodeUri("a%20b%2Fc%3F%C3%A9%zz%4"), "a b%2Fc%3F\xC3\xA9%zz%4");
}

} // namespace
} // namespace mirel::kplx
