/*
 * Checks the matrix, vector and colour helpers against values worked out by hand. The expectations
 * fix a left-handed space with row vectors: translation sits in the last matrix row, and in a
 * product the left factor acts first. Some tests compare whole matrices; others push points
 * through the transform functions, so a matrix and the code applying it must agree. The checks are
 * non-fatal, so one run reports each wrong element.
 */
#include "platform/device/device_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/device/device.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void expectMatrixNear(const Matrix& actual, const float (&expected)[4][4]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.m[r][c], expected[r][c], 1e-5f) << "row " << r << " column " << c;
        }
    }
}

void expectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(DeviceMath, LookAtAlongZKeepsAxesAndMovesTheEyeToTheOrigin) {
    // Moving the eye from z = -5 to the origin adds 5 to z, which is the 5 in the last row.
    const Matrix view = matrixLookAtLH({0, 0, -5}, {0, 0, 22}, {0, 1, 0});
    expectMatrixNear(view, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 5, 1}});
}

TEST(DeviceMath, LookAtAlongXPutsPlusZToTheLeft) {
    // Looking down +x with y up in a left-handed space, +z is on the viewer's left.
    const Matrix view = matrixLookAtLH({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    expectMatrixNear(view, {{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}});
    // A point 2 along +x and 3 along +z gets depth 2 and x = -3.
    expectVectorNear(transformCoord({2, 0, 3}, view), {-3, 0, 2});
}

TEST(DeviceMath, PerspectiveFovMatchesTheLeftHandedFormula) {
    const Matrix projection = matrixPerspectiveFovLH(kPi / 4, 4.0f / 3.0f, 1.0f, 100.0f);
    // The cotangent of half the 45 degree angle; dividing by the 4:3 aspect gives the 0.75 factor
    // for x.
    const float yScale = 2.41421356f;
    expectMatrixNear(projection, {{yScale * 0.75f, 0, 0, 0},
                                  {0, yScale, 0, 0},
                                  {0, 0, 100.0f / 99.0f, 1},
                                  {0, 0, -100.0f / 99.0f, 0}});
}

TEST(DeviceMath, PerspectiveMapsNearAndFarPlanesToDepthZeroAndOne) {
    const Matrix projection = matrixPerspectiveFovLH(kPi / 4, 4.0f / 3.0f, 1.0f, 100.0f);
    EXPECT_NEAR(transformCoord({0, 0, 1}, projection).z, 0.0f, 1e-6f);
    EXPECT_NEAR(transformCoord({0, 0, 100}, projection).z, 1.0f, 1e-6f);
    // Here clip z is (50 - 100) / 99 and w is 0.5, so the depth is about -1.01.
    EXPECT_LT(transformCoord({0, 0, 0.5f}, projection).z, 0.0f);
}

TEST(DeviceMath, TopLeftCellOfTheWellProjectsWhereTheCameraSeesIt) {
    // The playing camera: eye (0, 0, -5) looking at (0, 0, 22), 45 degrees, 4:3, 1..100.
    const Matrix viewProjection = matrixLookAtLH({0, 0, -5}, {0, 0, 22}, {0, 1, 0}) *
                                  matrixPerspectiveFovLH(kPi / 4, 4.0f / 3.0f, 1.0f, 100.0f);
    const Matrix world = matrixTranslation(-5.5f, 9.5f, 22.0f);
    float clip[4];
    const float origin[4] = {0, 0, 0, 1};
    // The view depth 22 + 5 = 27 becomes w, x is -5.5 * 2.41421356 * 0.75, and z is 26 * 100 / 99.
    transformVector4(origin, world * viewProjection, clip);
    EXPECT_NEAR(clip[0], -9.958631f, 1e-4f);
    EXPECT_NEAR(clip[1], 22.935029f, 1e-4f);
    EXPECT_NEAR(clip[2], 26.262626f, 1e-4f);
    EXPECT_NEAR(clip[3], 27.0f, 1e-4f);
    const Vector3 ndc = transformCoord({}, world * viewProjection);
    // Maps -1..1 to an 800 by 600 screen; y is flipped because pixel rows count downwards.
    EXPECT_NEAR((ndc.x + 1) / 2 * 800, 252.46f, 0.01f);
    EXPECT_NEAR((1 - ndc.y) / 2 * 600, 45.17f, 0.01f);
}

struct RotationCase {
    const char* name;
    Matrix (*rotation)(float);
    Vector3 in;
    Vector3 out;
};

TEST(DeviceMath, QuarterTurnsMoveEachAxisTowardTheNext) {
    const RotationCase cases[] = {
        {"x turns y toward z", matrixRotationX, {0, 1, 0}, {0, 0, 1}},
        {"y turns z toward x", matrixRotationY, {0, 0, 1}, {1, 0, 0}},
        {"z turns x toward y", matrixRotationZ, {1, 0, 0}, {0, 1, 0}},
        {"z turns y toward -x", matrixRotationZ, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance matters: the cosine of the float kPi / 2 is not exactly 0.
        expectVectorNear(transformCoord(c.in, c.rotation(kPi / 2)), c.out);
    }
}

TEST(DeviceMath, LeftFactorOfAProductActsFirst) {
    // The origin shifts to (1, 0, 0) and then turns to (0, 1, 0); in the other order the turn
    // leaves it in place.
    const Matrix translateThenTurn = matrixTranslation(1, 0, 0) * matrixRotationZ(kPi / 2);
    const Matrix turnThenTranslate = matrixRotationZ(kPi / 2) * matrixTranslation(1, 0, 0);
    expectVectorNear(transformCoord({}, translateThenTurn), {0, 1, 0});
    expectVectorNear(transformCoord({}, turnThenTranslate), {1, 0, 0});
    expectVectorNear(transformCoord({1, 1, 1}, matrixScaling(2, 3, 4) * matrixTranslation(1, 1, 1)),
                     {3, 4, 5});
}

TEST(DeviceMath, NormalsIgnoreTranslation) {
    // A point would land on (5, 6, 8), but a direction has no position to move.
    expectVectorNear(transformNormal({0, 0, 1}, matrixTranslation(5, 6, 7)), {0, 0, 1});
}

TEST(DeviceMath, ArgbColoursSplitIntoChannels) {
    const Color grey = colorFromArgb(0x33333333u);
    for (float channel : {grey.r, grey.g, grey.b, grey.a}) {
        EXPECT_FLOAT_EQ(channel, 0.2f);
    }
    // Unequal bytes, in the order alpha, red, green, blue, expose swapped channels, which the grey
    // above cannot.
    const Color c = colorFromArgb(0x80FF4000u);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
}
