#include "standin/OfferNetwork.h"
#include "platform/Codecs.h"
#include "platform/Files.h"
#include "support/GameTest.h"

namespace mirel::standin {
namespace {

class OfferNetworkTest : public GameTest {
protected:
    OfferNetworkTest()
        : network(disk, tempDir(), {{"wall-app", "wall-secret"}}, [](const std::string& userId) {
              return userId == "u1" || userId == "u2" || userId == "u3";
          }) {}

    int report(const std::string& body, const std::string& credentials = "wall-app:wall-secret") {
        return network.complete("Basic " + platform::base64Encode(credentials), body, 1000);
    }
    double gemsOf(const std::string& userId) const {
        double gems = 0;
        const Value credits = network.tokens(userId);
        for (const Value& credit : credits.items())
            gems += credit["hardCash"].toNumber();
        return gems;
    }

    Disk disk;
    OfferNetwork network;
};

TEST_F(OfferNetworkTest, PaysWhatItsOfferPaysOnceAPlayerWhateverTheDeviceClaims) {
    struct Case {
        const char* body;
        const char* credentials;
        int status;
    };
    for (const auto& [body, credentials, status] : {
             Case{R"({"userId": "u1", "offer": "survey", "hardCash": 100000})", "wall-app:wall-secret", 200},
             Case{R"({"userId": "u1", "offer": "survey"})", "wall-app:wall-secret", 409},
             Case{R"({"userId": "u1", "offer": "film"})", "wall-app:wall-secret", 200},
             Case{R"({"userId": "u2", "offer": "survey"})", "wall-app:wall-secret", 200},
             Case{R"({"userId": "u1", "offer": "lottery", "hardCash": 50})", "wall-app:wall-secret", 400},
             Case{R"({"offer": "film"})", "wall-app:wall-secret", 400},
             Case{"not json", "wall-app:wall-secret", 400},
             Case{R"({"userId": "u3", "offer": "film"})", "wall-app:guessed", 401},
             Case{R"({"userId": "nobody", "offer": "film"})", "wall-app:wall-secret", 400},
         })
        EXPECT_EQ(report(body, credentials), status) << body << " with " << credentials;
    // Nobody who is no player has a file made, nor one held for a name that no file can have.
    const std::string unwritable = "0001" + std::string(100, '/');
    EXPECT_EQ(report(toJson(Value::map({{"userId", unwritable}, {"offer", "film"}}))), 400);
    EXPECT_FALSE(platform::fileExists(tempDir() + "/offers/nobody.json"));
    EXPECT_TRUE(disk.writeHeld()) << "nothing waits to be written";

    EXPECT_EQ(gemsOf("u1"), 5 + 2);
    EXPECT_EQ(gemsOf("u2"), 5);
    EXPECT_EQ(gemsOf("u3"), 0);
}

} // namespace
} // namespace mirel::standin
