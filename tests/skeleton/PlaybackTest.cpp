/*
 * Plays keyed motion at chosen times and checks the resulting pose, first on single interpolated
 * points and rotations, then on a whole figure. Key times are fractions of a clip, which the start
 * time and duration turn into milliseconds. The figure tests share a fixture with a small skeleton
 * and a counter raised by the completion callback. They let time pass, update the animation, then
 * update the state before reading positions or headings.
 */
#include "skeleton/stickPeople/Figure.h"
#include "skeleton/stickPeople/bvh/BvhUtils.h"
#include "support/GameTest.h"

#include <cmath>

namespace mirel::skeleton {
namespace {

constexpr double CLOSE = 1e-9;

std::shared_ptr<const RotationKeys> rotations(std::initializer_list<QuatState> keys) {
    return std::make_shared<RotationKeys>(keys);
}

QuatState turnAboutY(double percent, double radians) {
    Quat4d q;
    q.createFromAxisAngle({0, 1, 0}, radians);
    return {percent, q.x, q.y, q.z, q.w};
}

// Holds for turns about Y alone, where y is sin(h/2) and w is cos(h/2); atan2 gives h/2, which is
// then doubled.
double headingOf(const Quat4d& q) {
    return 2 * std::atan2(q.y, q.w);
}

TEST(Playback, APositionMovesFromWhereItWasThroughEachKeyAndStopsOnTheLast) {
    LerpingPoint3d point;
    point.setPosition({10, 0, 0});
    auto keys = std::make_shared<RootKeys>(RootKeys{{0.5, 20, 0, 0}, {1, 40, 0, 0}});
    point.setSequence(keys, 1000, 100);

    struct Case {
        double ms;
        double x;
    };
    // The keys fall at 1050 and 1100 ms. At 1025 the point is halfway from its old x of 10 to 20,
    // and at 1075 halfway from 20 to 40. Times before the start leave it at 10.
    for (const auto& [ms, x] : {Case{900, 10}, {1000, 10}, {1025, 15}, {1050, 20}, {1075, 30}, {1100, 40}}) {
        point.update(ms);
        EXPECT_NEAR(point.x, x, CLOSE) << ms;
    }
    // Reaching the last key at exactly 1100 ms does not end the motion; the first update past it
    // does.
    EXPECT_TRUE(point.isLerping());
    point.update(1101);
    EXPECT_FALSE(point.isLerping());
    EXPECT_EQ(point.x, 40);
}

TEST(Playback, ALongPauseLandsInsideTheRightSegment) {
    LerpingPoint3d point;
    auto keys = std::make_shared<RootKeys>();
    for (int i = 1; i <= 10; ++i)
        keys->push_back({i / 10.0, double(i), 0, 0});
    point.setSequence(keys, 0, 1000);
    point.update(50);
    // This one update jumps over the keys from 0.1 to 0.7 and must land between x = 7 at 0.7 and x
    // = 8 at 0.8.
    point.update(750);
    EXPECT_NEAR(point.x, 7.5, CLOSE);
}

TEST(Playback, AHipFactorOfZeroKeepsThePositionANumber) {
    LerpingPoint3d point;
    point.setPosition({3, 4, 5});
    point.setSequence(std::make_shared<RootKeys>(RootKeys{{1, 8, 8, 8}}), 0, 100, 0);
    point.update(50);
    // Exact comparison also catches NaN, which equals nothing. With a factor of 0 the starting
    // position does not show through either.
    EXPECT_EQ(std::tuple(point.x, point.y, point.z), std::tuple(0, 0, 0));
}

TEST(Playback, ARotationSlerpsTheShortWayAndKeepsTheClipsKey) {
    SlerpingQuaternion q;
    q.setRotation({});
    // The same rotation as a quarter turn, written with w below zero.
    QuatState quarter = turnAboutY(1, M_PI / 2);
    const QuatState negated{1, -quarter.x, -quarter.y, -quarter.z, -quarter.w};
    const auto keys = rotations({negated});
    q.setSequence(keys, 0, 100);
    // Interpolating straight towards the negated key would go the long way round. The sign has to
    // be flipped for the blend, but not in the key itself, since the clip's key list is shared.
    q.update(50);
    EXPECT_NEAR(headingOf(q), M_PI / 4, 1e-9);
    EXPECT_GT(q.w, 0);
    EXPECT_EQ(keys->front().w, negated.w);
    q.update(101);
    EXPECT_FALSE(q.isSlerping());
    // Rotating a point gives the same answer for q and −q, so the final check does not depend on
    // which sign the quaternion ends with.
    Point3d p{1, 0, 0};
    q.rotatePoint(p);
    EXPECT_NEAR(p.z, -1, 1e-9);
}

TEST(Playback, ATinyTurnJumpsToItsEndAndAnUpdateBeforeTheStartChangesNothing) {
    SlerpingQuaternion q;
    q.setSequence(rotations({turnAboutY(1, 0.001)}), 1000, 100);
    // No update has run yet: setSequence itself has already applied the turn of 0.001 radians.
    EXPECT_NEAR(headingOf(q), 0.001, 1e-12);

    SlerpingQuaternion later;
    later.setSequence(rotations({turnAboutY(1, 1)}), 1000, 100);
    later.update(500);
    EXPECT_EQ(later.w, 1);
}

struct FigurePlayback : GameTest {
    FigurePlayback() {
        mesh->addVertex("hip", 0, 40, 0, 4, true);
        mesh->addVertex("chest", 0, 20, 0, 6, true, "hip");
        mesh->addVertex("lThigh", 0, -40, 0, 2, true, "hip");
        mesh->addVertex("lShin", 0, -40, 0, 2, true, "lThigh");
        mesh->addVertex("lFoot", 0, 0, 0, 2, true, "lShin");
        mesh->addLine("spine", "hip", "chest");
        figure->setMesh(mesh);
        figure->animCompleteCallback = {this, [this] { ++completions; }};
    }

    std::shared_ptr<Sequence> clip(std::uint32_t duration, double correction = 0) {
        auto sequence = std::make_shared<Sequence>();
        sequence->setDuration(duration);
        sequence->animCorrection = correction;
        sequence->addRotationAdjustment("chest", turnAboutY(1, 1));
        return sequence;
    }

    // The order matters: the clock moves first, the nodes are then sampled once at the new time,
    // and updateState comes last to work from that pose.
    void advance(Millis duration) {
        runFor(duration);
        figure->root().updateAnimation(Clock::currentTimeMS());
        figure->root().updateState();
    }

    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::shared_ptr<Figure> figure = std::make_shared<Figure>();
    int completions = 0;
};

TEST_F(FigurePlayback, AClipCompletesFortyMillisecondsEarlyButNotSoonerThanFortyAfterItsStart) {
    struct Case {
        std::uint32_t duration;
        double completesAfter;
    };
    // 60 − 40 would be 20 ms, so the minimum of 40 applies. A duration of 0 behaves like 10000 and
    // completes after 9960 ms.
    for (const auto& [duration, after] : {Case{60, 40}, {10000, 9960}, {0, 9960}}) {
        const double start = Clock::currentTimeMS();
        completions = 0;
        figure->playAnim(clip(duration));
        ASSERT_TRUE(runUntil([&] { return completions > 0; }, 20s));
        const double took = Clock::currentTimeMS() - start;
        EXPECT_GE(took, after) << duration;
        EXPECT_LT(took, after + 40) << duration;
        EXPECT_EQ(figure->currentClip(), nullptr);
    }
}

TEST_F(FigurePlayback, PlayingTheCurrentClipAgainNeitherRestartsItNorMovesItsEnd) {
    const auto walk = clip(1000);
    figure->playAnim(walk);
    runFor(500ms);
    figure->playAnim(walk);
    figure->playAnim(nullptr);
    // The clip is due 960 ms after its first start, and 1020 ms have now passed. A restart at 500
    // ms would have moved the end to 1460 and left the count at 0.
    runFor(520ms);
    EXPECT_EQ(completions, 1);
}

TEST_F(FigurePlayback, ALoopingClipStartsAgainAndNeverCompletes) {
    figure->setLooping(true);
    figure->playAnim(clip(200));
    runFor(1s);
    EXPECT_EQ(completions, 0);
    EXPECT_NE(figure->currentClip(), nullptr);
    EXPECT_TRUE(figure->node("chest")->quaternion.isSlerping());
}

TEST_F(FigurePlayback, AFacingAddsTheCurrentClipsCorrectionAndTurnsOverItsDelay) {
    figure->setFacing(0.5, 200);
    advance(300ms);
    EXPECT_NEAR(headingOf(figure->root().quaternion), 0.5, 1e-9);

    figure->playAnim(clip(5000, 0.1745));
    // The facing is again 0.5, yet the heading must move to 0.5 + 0.1745, because the clip now
    // playing brings its own correction. currentFacing still reports the value without it.
    figure->setFacing(0.5, 350);
    advance(400ms);
    EXPECT_NEAR(headingOf(figure->root().quaternion), 0.6745, 1e-9);
    EXPECT_EQ(figure->currentFacing(), 0.5);
}

TEST_F(FigurePlayback, ChildFiguresHangFromANodeAndAreGatheredAfterTheirParent) {
    auto tool = std::make_shared<Figure>();
    tool->modelLabel = "shovel";
    auto toolMesh = std::make_shared<Mesh>();
    toolMesh->addVertex("blade", 0, -10, 0, 1, true);
    toolMesh->addLine("handle", "root", "blade");
    tool->setMesh(toolMesh);
    auto later = std::make_shared<Figure>();
    later->modelLabel = "shovel";
    figure->addFigure("chest", tool);
    // The mesh has no lHand yet, so this child stays unattached until a later setMesh supplies the
    // node.
    figure->addFigure("lHand", later);

    std::vector<StickLine*> lines;
    EXPECT_EQ(figure->getAllLines(lines, 0), 2u);
    EXPECT_EQ(lines[0]->label, "spine");
    EXPECT_EQ(lines[1]->label, "handle");

    figure->root().updateState();
    EXPECT_NEAR(tool->node("blade")->absPos.y, 40 + 20 - 10, CLOSE);

    // The parent's new mesh brings the node that the second child waits for.
    mesh->addVertex("lHand", 5, 0, 0, 1, true, "chest");
    figure->setMesh(mesh);
    EXPECT_EQ(later->root().parent(), figure->node("lHand"));

    // Both children are labelled shovel; the node name decides which one goes.
    figure->removeChildFigureAt("chest", "shovel");
    EXPECT_EQ(figure->figures().size(), 1u);
}

TEST_F(FigurePlayback, ACaptureClipDrivesTheHipScaledByTheLegsAndTheJointsByTheirKeys) {
    const auto text = "HIERARCHY\nROOT hip\n{\nOFFSET 0 40 0\nCHANNELS 6 Xposition Yposition Zposition Zrotation "
                      "Xrotation Yrotation\nJOINT chest\n{\nOFFSET 0 20 0\nCHANNELS 3 Zrotation Xrotation "
                      "Yrotation\nEnd Site\n{\nOFFSET 0 5 0\n}\n}\n}\nMOTION\nFrames: 2\nFrame Time: 0.1\n"
                      "0 0 0 0 0 0 0 90 0\n10 0 0 0 0 0 0 90 0\n";
    auto sequence = *BvhUtils::createSequence(text);
    // Two frames of 100 ms count as three, because the clip lasts one frame time longer than its
    // frames.
    EXPECT_EQ(sequence->getDuration(), 300u);
    // lFoot stands 40 below the root: the hip moves 40/43 of the motion.
    EXPECT_NEAR(figure->hipTranslationScale, 40.0 / 43, CLOSE);
    figure->playAnim(sequence);
    // 400 ms is past the end of the 300 ms clip, so the nodes stand on their last keys: x = 10
    // before scaling, and a 90° turn about X whose half angle gives √0.5.
    advance(400ms);
    EXPECT_NEAR(figure->node("hip")->relPos.x, 10 * 40.0 / 43, CLOSE);
    EXPECT_NEAR(figure->node("chest")->quaternion.x, std::sqrt(0.5), 1e-9);
}

} // namespace
} // namespace mirel::skeleton
