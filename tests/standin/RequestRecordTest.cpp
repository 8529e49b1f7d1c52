/*
 * Checks that a record made for three names drops the oldest first, and that taking the names
 * empties it for the next ones.
 */
#include "standin/RequestRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mirel::standin {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(RequestRecordTest, KeepsTheLatestNamesInOrderAndGivesThemUpOnce) {
    RequestRecord record(3);
    const std::string longName = "/content/" + std::string(40, 'f') + "/assets/icons/a.png";
    // Five names for three places: "/a" and the empty name fall out, the long one stays whole.
    for (const std::string& name : {std::string("/a"), std::string(), longName, std::string("/b"),
                                    std::string("/c")})
        record.add(name);
    EXPECT_EQ(record.size(), 3u);
    EXPECT_THAT(record.take(), ElementsAre(longName, "/b", "/c"));

    EXPECT_THAT(record.take(), IsEmpty());
    record.add("/d");
    record.add("");
    EXPECT_THAT(record.take(), ElementsAre("/d", ""));
}

} // namespace
} // namespace mirel::standin
