/*
 * Checks a printf-style formatter against a table of formats and expected texts, then its limits
 * on precision and width, and last the logger that uses it. The logger compares a message's level
 * with its own before expanding the format, and passes the finished text to its writer. The table
 * calls sprintfValues() with a list of values, the other tests call the variadic forms.
 */
#include "extensions/central/log/FormattedLogger.h"
#include "extensions/KeptLines.h"
#include "support/GameTest.h"

namespace mirel::extensions::central {
namespace {

using testing::ElementsAre;

class FormattedLoggerTest : public GameTest {};

/// A value that stands for a missing argument in the table below.
const Value MISSING = Value::map({{"missing", true}});

struct Case {
    const char* format;
    std::vector<Value> arguments;
    const char* expected;
};

TEST_F(FormattedLoggerTest, ExpandsPrintfFormats) {
    // Integers are cut towards zero and wrapped to 32 bits: -7.9 gives -7 and 4294967295 gives -1.
    // A missing argument prints as 0, NaN or undefined, depending on the conversion. Letters such
    // as l are passed over, and so is D: "%D of" reads on to the o, prints 10 in octal as 12 and
    // leaves the f. A four-byte character takes two places, so "%3s" pads it with one space and
    // "%.2s" drops it rather than split it.
    const Case cases[] = {
        {"NATIVE %s, %s", {"com.norvane.extensions.notifications", Value()},
         "NATIVE com.norvane.extensions.notifications, null"},
        {"[%5d/%-5d/%05d]", {42, 42, -42}, "[   42/42   /-0042]"},
        {"[%+.3d/%.5d/%+-6d]", {7, -42, 3}, "[+007/-00042/+3    ]"},
        {"[%d/%d/%d/%d]", {-7.9, "12", "abc", 4294967295.0}, "[-7/12/0/-1]"},
        {"[%u/%x]", {-1, -1}, "[4294967295/ffffffff]"},
        {"[%x/%X/%#x/%#08x/%-#8x]", {255, 255, 255, 255, 255}, "[ff/FF/0xff/0x0000ff/0xff    ]"},
        {"[%X %x]", {255, 255}, "[FF ff]"},
        {"[%o/%#o/%#o]", {8, 8, 0}, "[10/010/0]"},
        {"[%f/%.2f/%8.3f/%08.3f]", {3.14159, 3.14159, 3.14159, 3.14159}, "[3.141590/3.14/   3.142/   3.142]"},
        {"[%010f/%f]", {-3.5, -0.5}, "[-03.500000/-0.500000]"},
        {"[%.0f/%#.0f/%.2f]", {2.5, 2.5, 0.125}, "[3/3./0.13]"},
        {"[%d/%f/%s/%f]", {}, "[0/NaN/undefined/NaN]"},
        {"[%s/%s/%s]", {Value(), true, 1.5}, "[null/true/1.5]"},
        {"[%.3s/%-6s/%6s/%.s/%.0s]", {"abcdef", "ab", "ab", "abc", "abc"}, "[abc/ab    /    ab/abc/]"},
        {"[%c%c/%5c]", {72, 105, 65}, "[Hi/    A]"},
        {"100%% [%5%]", {}, "100% [%]"},
        {"[% d/% 05d/%ld/%5ld]", {5, 5, 7, 7}, "[5/00005/7/7]"},
        {"Value %D of %s", {10, "x"}, "Value 12f x"},
        {"[%s %s]", {"a"}, "[a undefined]"},
        {"[%s]", {"a", "b"}, "[a]"},
        // Beyond the worked examples.
        {"[%--5d/%.0d/%+f/%+05d]", {3, 0}, "[3/0/+NaN/+0000]"},
        {"[%d/%u/%x]", {-2147483648.0, 1e20, " 0x1F "}, "[-2147483648/1661992960/1f]"},
        {"[%.1f/%f/%.3f]", {1.005, 1e21, 1.0005}, "[1.0/1e+21/1.000]"},
        {"[%.2s|%3s]", {"\xC3\xA4\xF0\x9F\x8D\x8E", "\xF0\x9F\x8D\x8E"}, "[\xC3\xA4| \xF0\x9F\x8D\x8E]"},
        {"ends in %", {}, "ends in %"},
    };
    // The format is printed on failure, since it is what identifies a row.
    for (const auto& [format, arguments, expected] : cases)
        EXPECT_EQ(sprintfValues(format, arguments), expected) << format;
}

TEST_F(FormattedLoggerTest, RefusesPrecisionsAndFieldsBeyondItsBounds) {
    for (const char* format : {"%.21f", "%.-1f", "%2000000000d", "%.2000000000s", "%.30f"})
        EXPECT_THROW(sprintf(format, 1), FormatError) << format;
    // Values on the allowed side: 20 decimals pass where 21 are refused, and a width of 4096 is
    // still filled.
    EXPECT_EQ(sprintf("%.20f", 0.5), "0.50000000000000000000");
    EXPECT_EQ(sprintf("%4096d", 1).size(), 4096u);
}

TEST_F(FormattedLoggerTest, WritesOnlyWhatItsLevelLetsThrough) {
    auto writer = std::make_shared<KeptLines>();
    FormattedLogger logger;
    logger.logWriter = writer;
    // At this level warnings and errors get through, while info and verbose messages do not.
    logger.logLevel = FormattedLogger::LOGLEVEL_WARN;
    // A filtered message is never expanded: this one would throw.
    logger.info("S", "%.99f", 1);
    logger.verbose("S", "%.99f", 1);
    logger.warn("S", "%d%%", 50);
    logger.error("S", "%s", "bad");
    // Switching the level off silences errors too.
    logger.logLevel = FormattedLogger::LOGLEVEL_OFF;
    logger.error("S", "silent");

    EXPECT_THAT(writer->lines, ElementsAre("W S: 50%", "E S: bad"));
}

} // namespace
} // namespace mirel::extensions::central
