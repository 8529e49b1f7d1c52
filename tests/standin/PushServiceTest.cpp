#include "standin/PushService.h"
#include "platform/Codecs.h"
#include "platform/Files.h"
#include "support/GameTest.h"

namespace mirel::standin {
namespace {

class PushServiceTest : public GameTest {};

TEST_F(PushServiceTest, RegisteredDevicesOutliveARestart) {
    const std::map<std::string, std::string> applications{{"key", "secret"}};
    const std::string authorization = "Basic " + platform::base64Encode("key:secret");
    {
        Disk disk;
        PushService push(disk, tempDir(), applications);
        EXPECT_EQ(push.answer("PUT", "device_tokens", "wren", authorization, R"({"alias": "w"})").status,
                  201);
        EXPECT_EQ(push.answer("PUT", "apids", "bram", authorization, "").status, 201);
        EXPECT_EQ(push.answer("PUT", "apids", "ida", authorization, "").status, 201);
        EXPECT_EQ(push.answer("DELETE", "apids", "ida", authorization, "").status, 200);
    }
    Disk disk;
    PushService again(disk, tempDir(), applications);
    ASSERT_EQ(again.registrations().size(), 2U);
    EXPECT_EQ(again.registrations().at("device_tokens/wren"), Value::map({{"alias", "w"}}));
    EXPECT_EQ(again.answer("PUT", "apids", "bram", authorization, "").status, 200) << "known already";
    EXPECT_EQ(again.answer("DELETE", "apids", "ida", authorization, "").status, 404);
}

} // namespace
} // namespace mirel::standin
