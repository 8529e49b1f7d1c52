/*
 * Puts the village's avatars through walking, queued work, wandering, scaling, indicators and
 * arrival. Tests give an order through avatars() or a played script, let the session run, and then
 * read tiles, animations, queue lengths and the alpha of fields. A field stands at half alpha
 * while its work is queued and at 1 once that work has begun or been dropped. Waits are asserted,
 * since what follows them makes sense only if the condition was met.
 */
#include "VillageTest.h"

#include "game/module/avatar/Queue.h"
#include "iso/pathfinding/PathWalker.h"

#include <set>

namespace mirel::game {
namespace {

class CharactersTest : public VillageTest {
protected:
    // A walk path exists for the settler just as long as it is under way, so the pointer serves as
    // the answer.
    static bool isWalking() { return iso::PathWalker::instance().getObjectWalkPath(settler()); }

    // Queues two actions for one building: going there to work, which notes the building's id in
    // reached, and the working animation. The id is copied into the callback, so the note does not
    // depend on the building still being there.
    void queueWorkAt(engine::GameObject& building) {
        const IQueueAction::Done note{&session, [this, id = building.objectId()] { reached.push_back(id); }};
        avatars().queueNewAction(settler(), create<QueueAction_Work>(settler(), building, note),
                                 building.objectId());
        avatars().queueNewAction(settler(), create<QueueAction_PlayAnim>(settler(), "anim_work", nullptr));
    }

    Strings reached;
};

TEST_F(CharactersTest, TheAvatarRunsRoundTheFenceToTappedGround) {
    settler().moveTo(57.5, 64.5);
    play("tap-tile 57 71");
    EXPECT_EQ(settler().currentAnimation(), "anim_run");

    // A diagonal may graze a corner, so only the fence's middle counts.
    const auto arrived = [&] {
        // The check sits in the condition that runUntil polls, so it covers the whole way and not
        // just its end. Tile row 66 between x 55.5 and 59.5 is the fence, which the straight way
        // from (57.5, 64.5) to tile (57, 71) would cross.
        EXPECT_FALSE(tileOf(settler()).y == 66 && settler().x() > 55.5 && settler().x() < 59.5);
        return !isWalking();
    };
    ASSERT_TRUE(session.runUntil(arrived));
    EXPECT_EQ(tileOf(settler()), Point(57, 71));
    EXPECT_EQ(settler().currentAnimation(), "anim_idle");
}

TEST_F(CharactersTest, AShortWayIsWalkedFacingTheGoal) {
    ASSERT_TRUE(avatars().moveAvatarToPoint(settler(), 63.5, 65.5));
    EXPECT_EQ(settler().currentAnimation(), "anim_walk");
    // The settler is mirrored when the goal lies towards smaller x and greater y, and not when it
    // lies the opposite way.
    EXPECT_TRUE(settler().isFlipped());

    ASSERT_TRUE(avatars().moveAvatarToPoint(settler(), 65.5, 63.5));
    EXPECT_FALSE(settler().isFlipped());
}

TEST_F(CharactersTest, AWalkAskedForRightAfterAStopIsMadeAndReported) {
    for (const Point goal : {Point(64, 68), Point(62, 64)}) {
        avatars().moveAvatarToPoint(settler(), 64.5, 68.5);
        session.step();
        // The walk is broken off after a single step. The next request goes once to the same tile
        // as the stopped walk and once to another, and must report its arrival both times.
        iso::PathWalker::instance().stopWalking(settler(), false);

        bool arrived = false;
        avatars().moveAvatarToPoint(settler(), goal.x + 0.5, goal.y + 0.5,
                                    {&session, [&] { arrived = true; }});
        ASSERT_TRUE(session.runUntil([&] { return arrived; }));
        EXPECT_EQ(tileOf(settler()), goal);
        // Puts the settler back, so the second goal is not tried from where the first one ended.
        settler().moveTo(64, 64);
    }
}

TEST_F(CharactersTest, TappedFieldsAreSownInTurn) {
    auto& first = buildableAt(58, 67);
    auto& second = buildableAt(55, 67);
    play("tap-object " + first.objectId() + "\ntap-object " + second.objectId());
    // Two actions for each of the two tapped fields.
    EXPECT_EQ(avatars().getQueueLength(settler()), 4);
    EXPECT_EQ(second.alpha(), 0.5);

    ASSERT_TRUE(session.runUntil([&] { return settler().currentAnimation() == "anim_work"; }));
    EXPECT_EQ(first.alpha(), 1);
    EXPECT_EQ(second.alpha(), 0.5);

    ASSERT_TRUE(session.runUntil([&] { return avatars().isAvatarFree(settler()); }, 10s));
    play("expect scalar GOLD 246");
    EXPECT_EQ(second.alpha(), 1);
    // The working animation may outlast the queue by a moment, so idling is given half a second to
    // set in.
    EXPECT_TRUE(session.runUntil([&] { return settler().currentAnimation() == "anim_idle"; }, 500ms));
}

TEST_F(CharactersTest, WorkThatCannotBeWalkedToIsGivenUp) {
    auto& field = buildableAt(58, 67);
    // The scaling begun here is all that sets this apart from work that succeeds, so it is what
    // bars the walk. Both queued actions are then dropped at once and the field's alpha is
    // restored.
    avatars().scaleAvatar("settler", 2);
    queueWorkAt(field);
    avatars().handleQueueAction(settler());

    EXPECT_EQ(avatars().getQueueLength(settler()), 0);
    EXPECT_EQ(field.alpha(), 1);
}

TEST_F(CharactersTest, ABuildingThatGoesMeanwhileIsPassedOver) {
    auto& gone = buildableAt(58, 67);
    auto& next = buildableAt(61, 73);
    queueWorkAt(gone);
    queueWorkAt(next);
    avatars().handleQueueAction(settler());
    // The building goes after its work was started. Its callback must stay silent, and the queue
    // has to move on to the next building by itself.
    place().removeGOB(gone.objectId());

    ASSERT_TRUE(session.runUntil([&] { return !reached.empty(); }));
    EXPECT_EQ(reached, Strings{next.objectId()});
}

TEST_F(CharactersTest, VillagersWanderAroundTheirSpot) {
    const AvatarObject& marta = *avatars().getAvatarByUID("marta");
    std::set<std::pair<double, double>> visited;
    for (int second = 0; second < 40; ++second) {
        session.runFor(1s);
        const Point away = tileOf(marta) - marta.spawnPoint;
        EXPECT_LE(std::max(std::abs(away.x), std::abs(away.y)), 4);
        // Offsets from the spot are kept in a set, so standing still for all 40 samples would
        // count as one. Five different ones prove real wandering, while the check above keeps it
        // within 4 tiles on either axis.
        visited.emplace(away.x, away.y);
    }
    EXPECT_GE(visited.size(), 5u);
}

TEST_F(CharactersTest, ScalingKeepsTheMirroring) {
    avatars().scaleAvatar("settler", 2);
    session.runFor(500ms);
    // Flipped while the scaling may still be running: the end size of 2 must be reached without
    // losing the sign, hence -2.
    settler().flip();
    session.runFor(800ms);

    EXPECT_EQ(settler().scaleX(), -2);
    EXPECT_TRUE(avatars().moveAvatarToPoint(settler(), 64.5, 66.5));
}

TEST_F(CharactersTest, TheNormalIndicatorWaitsBehindASpecialOne) {
    AvatarObject& marta = *avatars().getAvatarByUID("marta");
    marta.addIndicator("BuildableIndicator");
    // The second round adds the special indicator again while it is already there, which must not
    // bring the normal one back. An id of 0 means not shown.
    for (int refresh = 0; refresh < 2; ++refresh) {
        marta.addIndicator(AvatarObject::BUCKETS_INDICATOR_CLASS);
        EXPECT_NE(marta.bucketIndicatorId, 0);
        EXPECT_EQ(marta.indicatorId, 0);
    }

    // Removing the special indicator brings the normal one back without its being asked for again.
    marta.removeIndicator(true);
    EXPECT_EQ(marta.bucketIndicatorId, 0);
    EXPECT_NE(marta.indicatorId, 0);
}

TEST_F(CharactersTest, AnAvatarThatGoesInMidWalkIsForgotten) {
    auto& field = buildableAt(58, 67);
    queueWorkAt(field);
    avatars().handleQueueAction(settler());
    session.step();
    avatars().spliceAvatar(settler().objectId());
    // Three seconds give a leftover walk or callback time to show itself. The field must be
    // released and nothing noted as reached.
    session.runFor(3s);

    EXPECT_EQ(avatars().getUserAvatar(), nullptr);
    EXPECT_EQ(field.alpha(), 1);
    EXPECT_EQ(reached, Strings());
}

TEST_F(CharactersTest, ANewcomerIsPutBesideThePlayer) {
    const auto newcomer = create<AvatarObject>(AvatarObject::Setup{.objectId = "9999", .x = -1, .y = -1});
    place().addGOB(newcomer);
    newcomer->init("tobin");

    // Between 1 and 3 away on both axes, so the newcomer stands neither on the player nor in line
    // with them. Its spawn point must be the tile it was given, not the (-1, -1) it was created
    // with.
    for (const double away : {newcomer->x() - settler().x(), newcomer->y() - settler().y()})
        EXPECT_TRUE(std::abs(away) >= 1 && std::abs(away) <= 3) << away;
    EXPECT_EQ(newcomer->spawnPoint, tileOf(*newcomer));
}

} // namespace
} // namespace mirel::game
