/*
 * Checks the set of distance lines drawn on an image: two picked points give a pending length, a
 * commit turns them into a stored line with a fresh id, and stored lines can be hit, selected,
 * toggled and deleted. The length depends on the resolution, which therefore has to be set before
 * the points are picked. Selection is held twice, as an ordered list of ids in the set and as a
 * flag on each line, and several tests compare both. Refused calls return false and must leave the
 * state as it was. The line and colour list types have short tests of their own at the end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "model/MeasurementSet.h"

namespace {

// The length in mm is stored as given and not worked out from the end points, so the default of
// 1.0 says nothing about the segment.
CDistanceLine MakeLine(int id, double ax, double ay, double bx, double by, double mm = 1.0) {
    CDistanceLine line;
    line.SetId(id);
    line.SetSegment(C2DLineSegment(C2DCoordinate(ax, ay), C2DCoordinate(bx, by)), mm);
    return line;
}

// A set holding the lines with the given ids, each a horizontal 10-pixel line.
CMeasurementSet SetWithLines(std::vector<int> ids) {
    // Each line lies at a height of 100 times its id, for example id 3 from (0, 300) to (10, 300),
    // so that different ids never share a place.
    CMeasurementSet set;
    for (int id : ids)
        set.AddLine(id, MakeLine(id, 0, id * 100.0, 10, id * 100.0));
    return set;
}

// Reads the flags on the lines themselves, in id order, to be held against GetSelection, which
// keeps the order of selecting.
std::vector<int> SelectedFlags(const CMeasurementSet& set) {
    std::vector<int> ids;
    for (const auto& entry : set.GetLines()) {
        if (entry.second.IsSelected())
            ids.push_back(entry.first);
    }
    return ids;
}

}  // namespace

TEST(MeasurementSetTest, PointsAreLimitedToTwo) {
    CMeasurementSet set;
    EXPECT_FALSE(set.RemoveLastPoint());
    EXPECT_TRUE(set.AddPoint(C2DVector(1, 2)));
    EXPECT_TRUE(set.AddPoint(C2DVector(3, 4)));
    // The third point is refused rather than replacing the second, as reading index 1 back shows.
    EXPECT_FALSE(set.AddPoint(C2DVector(5, 6)));
    ASSERT_EQ(set.GetPointCount(), 2);
    C2DVector p;
    ASSERT_TRUE(set.GetPoint(1, p));
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    EXPECT_FALSE(set.GetPoint(2, p));
    EXPECT_FALSE(set.GetPoint(-1, p));
}

TEST(MeasurementSetTest, EachAxisUsesItsOwnResolution) {
    CMeasurementSet set;
    // 300 pixels at 300 dpi and 150 pixels at 150 dpi are one inch each, so the diagonal is the
    // square root of 2 inches, about 35.92 mm. One resolution for both axes would give another
    // result.
    ASSERT_TRUE(set.SetResolution(300, 150));
    set.AddPoint(C2DVector(0, 0));
    set.AddPoint(C2DVector(300, 150));
    EXPECT_DOUBLE_EQ(set.GetPendingLength(), std::sqrt(2.0) * 25.4);
    EXPECT_NEAR(set.GetPendingLength(), 35.92, 0.005);
}

TEST(MeasurementSetTest, ResolutionBelowOneIsRefused) {
    CMeasurementSet set;
    EXPECT_FALSE(set.SetResolution(0, 300));
    EXPECT_FALSE(set.SetResolution(300, -5));
    // -1 stands for no resolution; a refused call must not leave half of its pair behind.
    EXPECT_EQ(set.GetDpiX(), -1);
    ASSERT_TRUE(set.SetResolution(300, 200));
    // The X value alone would be acceptable, but the pair is taken or refused as a whole, so 300
    // stays and does not become 1.
    EXPECT_FALSE(set.SetResolution(1, 0));
    EXPECT_EQ(set.GetDpiX(), 300);
    EXPECT_EQ(set.GetDpiY(), 200);
}

TEST(MeasurementSetTest, NoLengthWithoutResolutionUntilThePointsChange) {
    CMeasurementSet set;
    set.AddPoint(C2DVector(0, 0));
    set.AddPoint(C2DVector(100, 0));
    // -1 means that no length is known. It differs from the 0 of two identical points, though
    // neither can be committed.
    EXPECT_EQ(set.GetPendingLength(), -1.0);
    EXPECT_FALSE(set.CommitPendingLine());
    EXPECT_EQ(set.GetPointCount(), 2);

    set.SetResolution(254, 254);
    EXPECT_EQ(set.GetPendingLength(), -1.0);  // not recomputed by the resolution
    // Only a change of the points computes the length again. At 254 dpi a pixel is 25.4 / 254 =
    // 0.1 mm, so 100 pixels give 10 mm.
    set.RemoveLastPoint();
    set.AddPoint(C2DVector(100, 0));
    EXPECT_DOUBLE_EQ(set.GetPendingLength(), 10.0);
}

TEST(MeasurementSetTest, IdenticalPointsCannotBeCommitted) {
    CMeasurementSet set;
    set.SetResolution(300, 300);
    set.AddPoint(C2DVector(7, 7));
    set.AddPoint(C2DVector(7, 7));
    EXPECT_EQ(set.GetPendingLength(), 0.0);
    EXPECT_FALSE(set.CommitPendingLine());
    EXPECT_TRUE(set.GetLines().empty());
}

TEST(MeasurementSetTest, CommitStoresTheLineAndClearsThePoints) {
    CMeasurementSet set;
    set.SetResolution(254, 254);
    // 30 and 40 pixels make a distance of 50, which at 0.1 mm per pixel is 5 mm.
    set.AddPoint(C2DVector(30, 40));
    set.AddPoint(C2DVector(0, 0));
    ASSERT_TRUE(set.CommitPendingLine());

    EXPECT_EQ(set.GetPointCount(), 0);
    EXPECT_EQ(set.GetPendingLength(), -1.0);
    EXPECT_EQ(set.GetNextId(), 2);
    ASSERT_EQ(set.GetLines().count(1), 1u);
    const CDistanceLine& line = set.GetLines().at(1);
    EXPECT_EQ(line.GetId(), 1);
    EXPECT_FALSE(line.IsSelected());
    EXPECT_EQ(line.GetColors(), CLineColorList());
    C2DLineSegment segment;
    double mm = 0;
    line.GetSegment(segment, mm);
    EXPECT_DOUBLE_EQ(mm, 5.0);
    C2DCoordinate a, b;
    segment.GetEndPoints(a, b);
    EXPECT_EQ(a.x, 30);  // first picked point first
    EXPECT_EQ(b.x, 0);
}

TEST(MeasurementSetTest, IdsFollowTheHighestLoadedAndAreNeverReused) {
    CMeasurementSet set;
    set.SetResolution(100, 100);
    EXPECT_TRUE(set.AddLine(7, MakeLine(7, 0, 0, 1, 1)));
    EXPECT_TRUE(set.AddLine(3, MakeLine(3, 0, 0, 1, 1)));
    EXPECT_FALSE(set.AddLine(0, MakeLine(0, 0, 0, 1, 1)));
    // The key must agree with the line's own id.
    EXPECT_FALSE(set.AddLine(9, MakeLine(4, 0, 0, 1, 1)));
    // The next id is one above the highest accepted, 7 + 1. Adding 3 later does not lower it, and
    // the refused 9 does not raise it.
    EXPECT_EQ(set.GetNextId(), 8);

    set.AddPoint(C2DVector(0, 0));
    set.AddPoint(C2DVector(10, 0));
    ASSERT_TRUE(set.CommitPendingLine());
    EXPECT_EQ(set.GetLines().rbegin()->first, 8);

    set.SelectLines({8});
    ASSERT_TRUE(set.DeleteSelectedLines());
    EXPECT_EQ(set.GetNextId(), 9);
}

// Ids read from a file can be as large as an int; the next id must not overflow.
TEST(MeasurementSetTest, IdsStopAtTheLargestInt) {
    CMeasurementSet set;
    set.SetResolution(100, 100);
    // One above INT_MAX does not fit an int, so that id is refused on loading already.
    EXPECT_FALSE(set.AddLine(INT_MAX, MakeLine(INT_MAX, 0, 0, 1, 1)));
    ASSERT_TRUE(set.AddLine(INT_MAX - 1, MakeLine(INT_MAX - 1, 0, 0, 1, 1)));
    EXPECT_EQ(set.GetNextId(), INT_MAX);
    set.AddPoint(C2DVector(0, 0));
    set.AddPoint(C2DVector(10, 0));
    // INT_MAX is now the next id but cannot be used, so the commit fails and keeps the two points.
    EXPECT_FALSE(set.CommitPendingLine());
    EXPECT_EQ(set.GetPointCount(), 2);
    EXPECT_EQ(set.GetLines().size(), 1u);
}

TEST(MeasurementSetTest, AddLineKeepsTheSelectionInStep) {
    CMeasurementSet set = SetWithLines({2});
    set.SelectLines({2});
    // The new line replaces the one under the same id and brings its own cleared flag, so the id
    // must leave the selection list too.
    ASSERT_TRUE(set.AddLine(2, MakeLine(2, 0, 0, 5, 5)));  // unselected replacement
    EXPECT_TRUE(set.GetSelection().empty());
    // Otherwise toggling would list the id twice.
    EXPECT_TRUE(set.ToggleLines({2}));
    EXPECT_EQ(set.GetSelection(), std::vector<int>({2}));
}

// One line from a to b, a click at p in image coordinates, and the zoom that turns image distances
// into screen pixels.
struct HitCase {
    const char* name;
    double ax, ay, bx, by;
    double px, py;
    double zoom;
    bool hit;
};

TEST(MeasurementSetTest, HitTestOfOneLine) {
    // Distance counts in screen pixels: 4.5 at zoom 2 is 9 and hits, 6 at zoom 2 is 12 and misses.
    // The click must also lie in the circle over the segment. At (5, 6) the vectors to the ends
    // have the product -25 + 36 = 11, so it misses. At 10.05 the product is 10.05 * 0.05 = 0.5025,
    // which is cut to 0 and still hits.
    const HitCase cases[] = {
        {"degenerate line, at its point", 5, 5, 5, 5, 5, 5, 1, true},
        {"degenerate line, elsewhere", 5, 5, 5, 5, 5, 6, 1, false},
        {"9 screen px off at zoom 1", 0, 0, 100, 0, 50, 9, 1, true},
        {"11 screen px off at zoom 1", 0, 0, 100, 0, 50, 11, 1, false},
        {"9 screen px off at zoom 2", 0, 0, 100, 0, 50, 4.5, 2, true},
        {"12 screen px off at zoom 2", 0, 0, 100, 0, 50, 6, 2, false},
        {"diagonal, on the line", 0, 0, 30, 40, 15, 20, 1, true},
        {"within tolerance, outside the circle", 0, 0, 10, 0, 5, 6, 1, false},
        {"on the extension beyond the end", 0, 0, 10, 0, 12, 0, 1, false},
        {"before the start", 0, 0, 10, 0, -3, 0, 1, false},
        {"just outside, product truncated to 0", 0, 0, 10, 0, 10.05, 0, 1, true},
        {"zoom 0", 0, 0, 10, 0, 5, 0, 0, false},
    };
    for (const HitCase& c : cases) {
        CMeasurementSet set;
        set.AddLine(4, MakeLine(4, c.ax, c.ay, c.bx, c.by));
        std::vector<int> ids;
        EXPECT_EQ(set.HitTestLines(C2DVector(c.px, c.py), c.zoom, ids), c.hit) << c.name;
        EXPECT_EQ(ids, c.hit ? std::vector<int>({4}) : std::vector<int>()) << c.name;
    }
}

TEST(MeasurementSetTest, HitTestReportsEveryLineInIdOrderExceptWhenHidden) {
    CMeasurementSet set;
    set.AddLine(9, MakeLine(9, 0, 0, 10, 10));
    set.AddLine(2, MakeLine(2, 0, 10, 10, 0));
    set.AddLine(5, MakeLine(5, 100, 100, 110, 100));
    std::vector<int> ids;
    ASSERT_TRUE(set.HitTestLines(C2DVector(5, 5), 1.0, ids));
    EXPECT_EQ(ids, std::vector<int>({2, 9}));

    set.CycleLabelMode();
    EXPECT_EQ(set.GetLabelMode(), 1);
    set.CycleLabelMode();
    EXPECT_EQ(set.GetLabelMode(), 2);
    // Emptied first, so that the check below shows that the hidden lines add nothing.
    ids.clear();
    EXPECT_FALSE(set.HitTestLines(C2DVector(5, 5), 1.0, ids));
    EXPECT_TRUE(ids.empty());
    set.CycleLabelMode();
    EXPECT_EQ(set.GetLabelMode(), 0);
}

TEST(MeasurementSetTest, SelectKeepsOrderAndIgnoresRepeatsAndUnknownIds) {
    CMeasurementSet set = SetWithLines({1, 3, 7});
    EXPECT_TRUE(set.SelectLines({7, 42, 3}));
    EXPECT_EQ(set.GetSelection(), std::vector<int>({7, 3}));
    // Selecting only what is selected already changes nothing and returns false, and it does not
    // move 3 within the list.
    EXPECT_FALSE(set.SelectLines({3}));
    EXPECT_EQ(set.GetSelection(), std::vector<int>({7, 3}));
    EXPECT_EQ(SelectedFlags(set), std::vector<int>({3, 7}));
}

TEST(MeasurementSetTest, Toggle) {
    CMeasurementSet set = SetWithLines({1, 3, 5, 7});
    // The result tells that ids were toggled, not that the selection differs in the end.
    EXPECT_TRUE(set.ToggleLines({5, 5}));  // on, then off again
    EXPECT_TRUE(set.GetSelection().empty());
    EXPECT_TRUE(SelectedFlags(set).empty());

    set.SelectLines({7, 3, 1});
    EXPECT_TRUE(set.ToggleLines({3, 5, 42}));
    // 3 drops out, 5 is appended at the end, and the unknown 42 is passed over.
    EXPECT_EQ(set.GetSelection(), std::vector<int>({7, 1, 5}));
    EXPECT_EQ(SelectedFlags(set), std::vector<int>({1, 5, 7}));
    EXPECT_FALSE(set.ToggleLines({42}));
}

TEST(MeasurementSetTest, ClearAndDeleteSelection) {
    CMeasurementSet set = SetWithLines({1, 3, 7});
    EXPECT_FALSE(set.ClearSelection());
    EXPECT_FALSE(set.DeleteSelectedLines());

    set.SelectLines({3});
    EXPECT_TRUE(set.ClearSelection());
    EXPECT_TRUE(set.GetSelection().empty());
    EXPECT_TRUE(SelectedFlags(set).empty());

    set.SelectLines({7, 1});
    ASSERT_TRUE(set.DeleteSelectedLines());
    EXPECT_TRUE(set.GetSelection().empty());
    ASSERT_EQ(set.GetLines().size(), 1u);
    EXPECT_EQ(set.GetLines().begin()->first, 3);
}

TEST(MeasurementSetTest, ResetKeepsTheLabelSettingsCopies) {
    CMeasurementSet set = SetWithLines({1, 2});
    set.SetResolution(300, 300);
    set.SelectLines({1});
    set.AddPoint(C2DVector(1, 1));
    set.CycleLabelMode();
    set.SetDecimals(2);
    set.SetShowUnit(true);
    set.SetUnitFields(0.1, "cm", false);
    set.SetScale(50);
    set.Reset();

    EXPECT_TRUE(set.GetLines().empty());
    EXPECT_TRUE(set.GetSelection().empty());
    EXPECT_EQ(set.GetPointCount(), 0);
    EXPECT_EQ(set.GetDpiX(), -1);
    EXPECT_EQ(set.GetNextId(), 1);
    EXPECT_EQ(set.GetLabelMode(), 0);
    // The factor returns to 1 while the label stays "cm", so after a reset the two no longer
    // belong together until SetUnitFields is called again.
    EXPECT_EQ(set.GetUnitFactor(), 1.0);
    EXPECT_EQ(set.GetScale(), 1.0);
    EXPECT_EQ(set.GetDecimals(), 2);
    EXPECT_TRUE(set.GetShowUnit());
    EXPECT_EQ(set.GetUnitLabel(), "cm");
}

TEST(MeasurementSetTest, ToClientTruncatesTowardZero) {
    CPoint client;
    CMeasurementSet::ToClient(C2DVector(10, -10), client, C2DCoordinate(0.5, 0.5), 1.25, 0.27);
    EXPECT_EQ(client.x, 13);  // 12.5 + 0.5
    // Rounding down would give -3 here; the negative value is what tells truncation from it.
    EXPECT_EQ(client.y, -2);  // -2.7 + 0.5 = -2.2
}

TEST(CDistanceLineTest, RefusedValuesLeaveTheLineUnchanged) {
    CDistanceLine line = MakeLine(4, 0, 0, 3, 4, 2.5);
    EXPECT_FALSE(line.SetId(0));
    EXPECT_FALSE(line.SetSegment(C2DLineSegment(), -0.1));
    // NaN compares false with everything, so a mere test for values below zero would let it
    // through.
    EXPECT_FALSE(line.SetSegment(C2DLineSegment(), std::nan("")));
    EXPECT_EQ(line.GetId(), 4);
    EXPECT_EQ(line.GetLength(), 2.5);
    EXPECT_TRUE(line.SetSelected(true));
    // Returns whether the flag changed, not what it is now.
    EXPECT_FALSE(line.SetSelected(true));
}

TEST(CLineColorListTest, DefaultsAndRange) {
    CLineColorList colors;
    EXPECT_EQ(colors.GetCount(), 2);
    EXPECT_EQ(colors.GetAt(0), RGB(255, 0, 0));
    EXPECT_EQ(colors.GetAt(1), RGB(0, 255, 255));
    colors.SetAt(2, RGB(1, 2, 3));
    colors.SetAt(-1, RGB(1, 2, 3));
    colors.SetAt(1, RGB(4, 5, 6));
    EXPECT_EQ(colors.GetAt(1), RGB(4, 5, 6));
    // Writes outside the two entries are ignored, and reads there give 0, which is the same value
    // as black.
    EXPECT_EQ(colors.GetAt(2), 0u);
    EXPECT_EQ(colors.GetAt(-1), 0u);
}
