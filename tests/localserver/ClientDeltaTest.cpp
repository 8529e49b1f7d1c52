#include "localserver/LocalServerTest.h"

#include "model/Model.h"

namespace mirel::localserver {
namespace {

using shell::playerCommand;

/// A reply's delta reaches the client's copy of the player through the entries that the game lends the model.
struct ClientDeltaTest : LocalServerTest {};

TEST_F(ClientDeltaTest, AppliesTheDeltaOnTheClientBeforeTheCallbacks) {
    content = R"({"PlayerScalar": [{"uid": "IAP_PURCHASES"}]})";
    play();
    double seen = 0;
    playerCommand("player.iap.record")
        ->onSuccess(this,
                    [&] { seen = model::Model::instance().playerData().getTrueScalar("IAP_PURCHASES"); })
        .call();
    runFrames(2);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(succeed("player.iap.record").messages, json(R"({"delta": {"scalars.IAP_PURCHASES": "1"}})"));
    EXPECT_EQ(succeed("player.login").messages, Value::map());
}

} // namespace
} // namespace mirel::localserver
