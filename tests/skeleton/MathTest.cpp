/*
 * Checks the geometry types against values worked out by hand: quaternions, boxes, points,
 * colours, 2D matrices, Euler angles and the codebook that packs a rotation into an index and an
 * angle byte. Most cases apply a rotation or matrix to a point and look at where it lands, which
 * pins down handedness and order of application. The codebook test chains both directions: a key
 * is encoded, decoded and compared through a rotated point.
 */
#include "skeleton/math/BitQuat.h"
#include "support/GameTest.h"

#include <cmath>

namespace mirel::skeleton {
namespace {

constexpr double NEAR = 1e-9;

// Components are compared with their signs, so q and −q fail as different although they describe
// the same rotation.
void expectQuat(const Quat4d& q, double x, double y, double z, double w) {
    EXPECT_NEAR(q.x, x, NEAR);
    EXPECT_NEAR(q.y, y, NEAR);
    EXPECT_NEAR(q.z, z, NEAR);
    EXPECT_NEAR(q.w, w, NEAR);
}

TEST(SkeletonMath, AQuarterTurnAboutUpTakesXToMinusZAndZToX) {
    Quat4d q;
    q.createFromAxisAngle({0, 1, 0}, M_PI / 2);
    for (const auto& [from, to] : {std::pair{Point3d{1, 0, 0}, Point3d{0, 0, -1}}, {{0, 0, 1}, {1, 0, 0}}}) {
        Point3d p = from;
        q.rotatePoint(p);
        EXPECT_NEAR(p.x, to.x, NEAR);
        EXPECT_NEAR(p.y, to.y, NEAR);
        EXPECT_NEAR(p.z, to.z, NEAR);
        Point3d old = from;
        q.rotatePointOld(old);
        EXPECT_NEAR(old.x, p.x, NEAR);
        EXPECT_NEAR(old.z, p.z, NEAR);
    }
}

TEST(SkeletonMath, SingleAxisRotationsKeepWAtOrAboveZero) {
    Quat4d q;
    q.fromBank(0);
    expectQuat(q, 0, 0, 0, 1);
    q.fromBank(M_PI);
    expectQuat(q, 1, 0, 0, 0);
    q.fromHeading(-M_PI / 2);
    expectQuat(q, 0, -std::sqrt(0.5), 0, std::sqrt(0.5));
    // The half angle is 3π/4, whose cosine is −√0.5; negating all four components brings w back to
    // +√0.5 and leaves z at −√0.5.
    q.fromAttitude(3 * M_PI / 2);
    expectQuat(q, 0, 0, -std::sqrt(0.5), std::sqrt(0.5));
}

TEST(SkeletonMath, AProductTurnsByItsSecondFactorFirstAndRefusesItsOwnReceiver) {
    Quat4d identity, q(0.5, 0.5, 0.5, 0.5), out;
    out.product(identity, q);
    expectQuat(out, 0.5, 0.5, 0.5, 0.5);

    Quat4d aboutY, aboutX, both;
    aboutY.fromHeading(M_PI / 2);
    aboutX.fromBank(M_PI / 2);
    both.product(aboutX, aboutY);
    Point3d p{1, 0, 0};
    both.rotatePoint(p);
    // Y first takes +x to −z; then X takes −z to +y.
    EXPECT_NEAR(p.y, 1, NEAR);

    const Quat4d before = q;
    EXPECT_THROW(q.product(q, identity), std::logic_error);
    expectQuat(q, before.x, before.y, before.z, before.w);
}

TEST(SkeletonMath, BoxesClosestPointsColoursAndMatrices) {
    Cube3d box;
    box.includePoint({2, 3, 4});
    EXPECT_EQ(std::tuple(box.x1, box.y1, box.z1, box.x2, box.y2, box.z2), std::tuple(0, 0, 0, 2, 3, 4));

    const Point3d origin;
    EXPECT_EQ(origin.findClosestPoint({}), 0u);
    EXPECT_EQ(origin.findClosestPointRange({{5, 0, 0}, {1, 0, 0}}, 1, 1), 1u);
    // Indices 1 and 2 are both at distance 1, and the earlier one wins the tie.
    EXPECT_EQ(origin.findClosestPoint({{5, 0, 0}, {1, 0, 0}, {-1, 0, 0}}), 1u);

    const Color yellow(0xFFFF00);
    EXPECT_EQ(std::tuple(yellow.r, yellow.g, yellow.b), std::tuple(255, 255, 0));
    EXPECT_EQ(yellow.getFraction(1), 0xFFFF00);
    // Half of 255 is 127.5 and the fraction is dropped, giving 127 in red and green.
    EXPECT_EQ(yellow.getFraction(0.5), 127 * 65536 + 127 * 256);
    EXPECT_EQ(yellow.getFraction(0), 0);
    EXPECT_EQ(yellow.getFraction(NOT_A_NUMBER), 0);

    QMatrix m;
    m.scale(2, 3);
    m.rotate(M_PI / 2);
    // Later calls act after earlier ones: (1, 1) scales to (2, 3), then the quarter turn gives
    // (−3, 2). The translation below adds 5 at the end, so x becomes 2.
    Point2d p{1, 1};
    m.transformPoint(p);
    EXPECT_NEAR(p.x, -3, NEAR);
    EXPECT_NEAR(p.y, 2, NEAR);
    m.translate(5, 0);
    p = {1, 1};
    m.transformPoint(p);
    EXPECT_NEAR(p.x, 2, NEAR);

    QMatrix inverse = m;
    inverse.invert();
    inverse.transformPoint(p);
    EXPECT_NEAR(p.x, 1, NEAR);
    EXPECT_NEAR(p.y, 1, NEAR);
}

TEST(SkeletonMath, EulerAnglesReadBackFromTheirQuaternion) {
    EulerAngle angles{0.4, 0.3, -0.2};
    Quat4d q;
    q.createFromEuler(angles);
    EulerAngle back;
    back.fromNormQuaternion(q);
    EXPECT_NEAR(back.heading, 0.4, 1e-9);
    EXPECT_NEAR(back.attitude, 0.3, 1e-9);
    EXPECT_NEAR(back.bank, -0.2, 1e-9);
}

TEST(SkeletonMath, TheCodebookSpiralsFromPoleToPoleAndKeysDecodeToTheirRotation) {
    const auto& codebook = BitQuat::instance();
    EXPECT_NEAR(codebook.axis(0).y, -1, NEAR);
    EXPECT_NEAR(codebook.axis(0).x, 0, NEAR);
    EXPECT_NEAR(codebook.axis(32768).y, 0, NEAR);

    EXPECT_EQ(codebook.quaternionToIndex({}), 0u);
    // Angle byte 128 means no turn, so w is 1 whichever axis the index selects.
    const auto identity = codebook.getQuatState(0.5, 0, 128);
    EXPECT_NEAR(identity.w, 1, NEAR);
    EXPECT_EQ(identity.percent, 0.5);

    // A half turn gets byte 0 and comes back as −π about the same axis.
    const QuatState halfTurn{0, 1, 0, 0, 0};
    EXPECT_EQ(BitQuat::angleByte(halfTurn), 0);

    // The axis has length 1 (0.36 + 0.64). The test point lies about 3.74 from the origin, so one
    // whole angle step of 2π/256 moves it by at most about 0.092.
    Quat4d turn;
    turn.createFromAxisAngle({0, 0.6, 0.8}, 1.0);
    QuatState key{1, turn.x, turn.y, turn.z, turn.w};
    const auto decoded = codebook.getQuatState(1, codebook.quaternionToIndex(key), BitQuat::angleByte(key));
    Point3d a{1, 2, 3}, b{1, 2, 3};
    turn.rotatePoint(a);
    decoded.quaternion().rotatePoint(b);
    // A step of 1/256 turn and the codebook's spacing bound the error.
    EXPECT_NEAR(a.distanceTo(b), 0, 0.1);
}

} // namespace
} // namespace mirel::skeleton
