/*
 * Pins down how numbers, text, values and JSON are read, converted and printed, mostly at the
 * edges. Number parsing signals failure with NaN, reading a missing part of a value gives null,
 * and malformed JSON gives a result that tests false. Most cases are pairs of input and exact
 * output, and some go there and back again.
 */
#include "support/GameTest.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using testing::NanSensitiveDoubleEq;

// The whole reading needs all of the text to be a number, while the two others stop at the first
// character that does not fit. So "3*GOLD" is NaN as a whole but 3 as a prefix, and "-0x1F" is -31
// except for parseFloat, which stops at the x. Empty text is 0 only as a whole.
TEST(Numbers, ReadWholeTextsAndPrefixes) {
    constexpr double NO = NOT_A_NUMBER;
    const struct {
        const char* text;
        double whole, prefix, integer;
    } cases[] = {
        {"", 0, NO, NO},      {" 12.5 ", 12.5, 12.5, 12},
        {"3*GOLD", NO, 3, 3}, {"-0x1F", -31, 0, -31},
        {"--3", NO, NO, NO},  {".5e1", 5, 5, NO},
        {"nan", NO, NO, NO},  {"1e999", INFINITE, INFINITE, 1},
        {"1e-999", 0, 0, 1},  {".", NO, NO, NO},
    };
    for (const auto& [text, whole, prefix, integer] : cases) {
        // NaN never equals itself, so a plain comparison would fail in each case that expects NO.
        EXPECT_THAT(toNumber(text), NanSensitiveDoubleEq(whole)) << text;
        EXPECT_THAT(parseFloat(text), NanSensitiveDoubleEq(prefix)) << text;
        EXPECT_THAT(parseInt(text), NanSensitiveDoubleEq(integer)) << text;
    }
}

TEST(Numbers, NarrowAndPrintAnyValue) {
    EXPECT_EQ(toInt(-2.9), -2);
    // Narrowing to 32 bits wraps modulo 2^32: 2147483648 becomes INT32_MIN, and -5 becomes
    // 4294967296 - 5. 1e300 is a multiple of 2^32, so it wraps to 0, whereas toInt64 stops at its
    // limit.
    EXPECT_EQ(toInt(2147483648.0), INT32_MIN);
    EXPECT_EQ(toUint(-5.0), 4294967291u);
    EXPECT_EQ(toInt(NOT_A_NUMBER), 0);
    EXPECT_EQ(toInt(1e300), 0);
    EXPECT_EQ(toInt64(1e300), INT64_MAX);
    // Halves go up towards positive infinity, so -2.5 gives -2 and not -3.
    EXPECT_EQ(roundHalfUp(-2.5), -2);
    EXPECT_EQ(toFixed(2.5, 0), "3");

    const std::pair<double, const char*> printed[] = {
        {3, "3"}, {-0.0, "0"}, {0.1, "0.1"}, {1.7e12, "1700000000000"}, {1e21, "1e+21"}, {1e-7, "1e-7"}};
    for (const auto& [number, text] : printed)
        EXPECT_EQ(toText(number), text);
}

TEST(Text, SplitsCountsAndEncodes) {
    EXPECT_THAT(split(",a,,", ","), ElementsAre("", "a", "", ""));
    EXPECT_THAT(split("", ","), ElementsAre(""));
    EXPECT_EQ(toLower("ÄПa"), "äпa");
    EXPECT_EQ(characterCount("añ猫"), 3u);
    EXPECT_EQ(firstCharacters("añ猫", 2), "añ");
    // An ampersand is escaped even where it already begins an entity, so "&lt;" turns into
    // "&amp;lt;".
    EXPECT_EQ(escapeHtml("<a&lt;"), "&lt;a&amp;lt;");
    EXPECT_EQ(percentEncode("a&b=ü\n"), "a%26b%3D%C3%BC%0A");
    // The length is given because the literal holds a zero byte, at which a plain C string would
    // end.
    EXPECT_EQ(percentEncode(std::string_view("Az09-._~ \0\xFF%", 12)), "Az09-._~%20%00%FF%25");
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    EXPECT_EQ(percentDecode(percentEncode(everyByte)), everyByte);
    // The last "%2" lacks its second digit and is kept as it stands.
    EXPECT_EQ(percentDecode("a%26%C3%BC%2"), "a&ü%2");
}

TEST(Value, ReadingNeverFailsOrInserts) {
    Value reply = json(R"({"result": {"list": [1, "2"]}})");
    EXPECT_EQ(reply["result"]["list"][1].toInt(), 2);
    EXPECT_TRUE(reply["no"]["such"][3].isNull());
    EXPECT_EQ(reply.size(), 1u);

    // The new value is a part of the one being replaced, so it must survive the release of its
    // former parent.
    reply = reply["result"];
    EXPECT_EQ(reply["list"].toText(), "1,2");
}

TEST(Value, LargeMapsKeepTheirOrderThroughErasing) {
    Value map;
    for (int number = 99; number >= 0; --number)
        map.set(toText(number), number);
    for (int number = 0; number < 97; ++number)
        map.erase(toText(number));
    // Only 99, 98 and 97 are left by now. A new key goes to the end, while setting an existing one
    // changes its value and keeps its place.
    map.set("a", true).set("98", "kept");

    EXPECT_EQ(toJson(map), R"({"99":99,"98":"kept","97":97,"a":true})");
    EXPECT_EQ(map["97"], 97);
}

TEST(Json, RoundTripsAndRefusesMalformedText) {
    const std::string text = R"({"z":[1700000000000,0.5,null,false],"a":"ü\n"})";
    EXPECT_EQ(toJson(json(text)), text);
    EXPECT_EQ(toJson(Value::list({NOT_A_NUMBER})), "[null]");

    // Text cut short, text with a trailing character, no text, and 100,000 open brackets, which
    // must be refused without exhausting the stack.
    for (const std::string& bad : {text.substr(0, 20), text + "x", std::string(), std::string(100'000, '[')})
        EXPECT_FALSE(parseJson(bad)) << bad.substr(0, 40);
}

} // namespace
} // namespace mirel
