/*
 * Checks the arithmetic of plane vectors and points, the order in which a line segment hands back
 * its end points, and the cut from double to int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "model/2DCoordinate.h"
#include "model/2DLineSegment.h"
#include "model/2DVector.h"
#include "model/Truncation.h"

TEST(C2DVectorTest, Arithmetic) {
    C2DCoordinate a(4.0, 7.0), b(1.0, 3.0);
    C2DVector d = a - b;  // points act as vectors
    EXPECT_DOUBLE_EQ(d.x, 3.0);
    EXPECT_DOUBLE_EQ(d.y, 4.0);
    EXPECT_DOUBLE_EQ(d.GetNorm(), 5.0);
    EXPECT_DOUBLE_EQ(d.GetDotProduct(C2DVector(2.0, -1.0)), 2.0);
    // With d = (3, 4) this is 3 * (-1) - 4 * 2 = -11; swapping the operands would turn the sign.
    EXPECT_DOUBLE_EQ(d.GetCrossProduct(C2DVector(2.0, -1.0)), -11.0);

    C2DVector unit;
    ASSERT_TRUE(d.GetNormalizedVector(unit));
    EXPECT_DOUBLE_EQ(unit.x, 0.6);
    EXPECT_DOUBLE_EQ(unit.y, 0.8);

    d.Initialize();
    EXPECT_EQ(d.GetNorm(), 0.0);
    C2DVector untouched(9.0, 9.0);
    // A zero vector has no direction, so the call returns false and leaves its output as it was.
    EXPECT_FALSE(d.GetNormalizedVector(untouched));
    EXPECT_EQ(untouched.x, 9.0);
}

TEST(C2DLineSegmentTest, KeepsEndPointOrder) {
    C2DLineSegment s(C2DCoordinate(1, 2), C2DCoordinate(3, 4));
    s.SetEndPoints(C2DCoordinate(7, 8), C2DCoordinate(5, 6));
    C2DLineSegment copy = s;
    C2DCoordinate a, b;
    copy.GetEndPoints(a, b);
    EXPECT_EQ(a.x, 7);
    EXPECT_EQ(a.y, 8);
    EXPECT_EQ(b.x, 5);
    EXPECT_EQ(b.y, 6);
}

// Values beyond int stop at INT_MAX or INT_MIN and NaN gives 0, where a plain cast would be
// undefined.
TEST(TruncationTest, TowardZeroAndSafeAtTheLimits) {
    struct Case {
        double value;
        int expected;
    } cases[] = {
        {2.9, 2},          {-2.9, -2},        {0.999, 0},
        {1e300, INT_MAX},  {-1e300, INT_MIN}, {std::numeric_limits<double>::infinity(), INT_MAX},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TruncateToInt(c.value), c.expected) << c.value;
}
