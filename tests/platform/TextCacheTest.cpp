// Texts from the cache of drawn cells: the same pixels as text drawn in
// place, and never a cell of other words or colours.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "platform/Bitmap.h"
#include "platform/DC.h"
#include "platform/qt/TextCache.h"

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 48;

struct Text {
    const char* utf8;
    int x;
    int y;
    COLORREF text;
    COLORREF bk;
    int mode;
};

QRgb ToRgb(COLORREF cr) {
    return qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// A frame with a gradient under the texts, so that transparent text and
// glyph edges show what they were blended with.
QImage Background() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 5, 90));
    return image;
}

// The texts drawn in place through a painter, with no cell in between.
QImage DrawnInPlace(std::initializer_list<Text> texts) {
    QImage image = Background();
    QPainter p(&image);
    p.setClipRect(image.rect());
    TextCache& cache = TextCache::Shared();
    for (const Text& t : texts) {
        const QString s = QString::fromUtf8(t.utf8);
        const QRgb bk = ToRgb(t.bk);
        cache.DrawInPlace(p, t.x, t.y, s, cache.Width(t.utf8), ToRgb(t.text),
                          t.mode == OPAQUE ? &bk : nullptr);
    }
    return image;
}

class TextFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight));
        initial = dc.SelectObject(&bitmap);
        Reset();
    }
    void TearDown() override { dc.SelectObject(initial); }

    void Reset() {
        const QImage background = Background();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const QRgb px = background.pixel(x, y);
                dc.SetPixel(x, y, RGB(qRed(px), qGreen(px), qBlue(px)));
            }
    }
    void Draw(const Text& t) {
        dc.SetTextColor(t.text);
        dc.SetBkColor(t.bk);
        dc.SetBkMode(t.mode);
        ASSERT_TRUE(dc.TextOut(t.x, t.y, t.utf8));
    }
    // The first pixel where the frame differs from the image, or "" if none.
    std::string Difference(const QImage& expected) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (ToRgb(dc.GetPixel(x, y)) != expected.pixel(x, y))
                    return std::to_string(x) + "," + std::to_string(y);
        return std::string();
    }

    CDC dc;
    CBitmap bitmap;
    CBitmap* initial = nullptr;
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST_F(TextFrame, CachedCellsMatchTextDrawnInPlace) {
    // Inside the frame, cut by its left and bottom edges, by its right and
    // top edges, and transparent; each drawn twice, the second time from the cache.
    const Text cases[] = {
        {"123.45mm", 10, 8, kBlack, kWhite, OPAQUE},
        {"計測ｍｍ", -5, 40, kRed, RGB(20, 200, 20), OPAQUE},
        {"0.001pixel", 100, -3, kWhite, kBlack, OPAQUE},
        {"12.5cm", 30, 20, kBlue, kWhite, TRANSPARENT},
    };
    for (const Text& t : cases) {
        SCOPED_TRACE(t.utf8);
        Reset();
        Draw(t);
        EXPECT_EQ(Difference(DrawnInPlace({t})), "");
        Draw(t);
        EXPECT_EQ(Difference(DrawnInPlace({t, t})), "") << "drawn again from the cache";
    }
}

TEST_F(TextFrame, OtherWordsOrColoursAreNotServedFromTheCache) {
    const Text red{"12.5mm", 6, 6, kRed, kWhite, OPAQUE};
    const Text blue{"12.5mm", 6, 6, kBlue, kWhite, OPAQUE};
    const Text greyBackground{"12.5mm", 6, 6, kBlue, RGB(128, 128, 128), OPAQUE};
    const Text otherWords{"12.6mm", 6, 6, kBlue, RGB(128, 128, 128), OPAQUE};
    const Text transparent{"12.6mm", 6, 26, kBlue, RGB(128, 128, 128), TRANSPARENT};
    Draw(red);
    Draw(blue);
    EXPECT_EQ(Difference(DrawnInPlace({red, blue})), "") << "text colour";
    Draw(greyBackground);
    EXPECT_EQ(Difference(DrawnInPlace({red, blue, greyBackground})), "") << "background";
    Draw(otherWords);
    EXPECT_EQ(Difference(DrawnInPlace({red, blue, greyBackground, otherWords})), "") << "words";
    Draw(transparent);
    EXPECT_EQ(Difference(DrawnInPlace({red, blue, greyBackground, otherWords, transparent})), "")
        << "a transparent text keeps what lies under its cell";
}

// Bound by the number of cells, and by their bytes: room for one cell only.
TEST(TextCache, EvictedCellsAreMadeAgain) {
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    TextCache byCount(TextCache::Shared().Font(), 2);
    TextCache byBytes(TextCache::Shared().Font(), 100, 1);
    for (TextCache* cache : {&byCount, &byBytes}) {
        const QImage* first = cache->OpaqueCell("1.0", black, white);
        ASSERT_NE(first, nullptr);
        const QImage kept = *first;
        for (const char* other : {"2.0", "3.0"})
            ASSERT_NE(cache->OpaqueCell(other, black, white), nullptr);
        const QImage* again = cache->OpaqueCell("1.0", black, white);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(*again, kept);
        EXPECT_EQ(again->width(), cache->Width("1.0"));
        EXPECT_EQ(again->height(), cache->Height());
    }
}

// A slanted W leans out of its advance: its cell would cut it off.
TEST(TextCache, GlyphsReachingOutsideTheirCellAreDrawnInPlace) {
    QFont slanted = TextCache::Shared().Font();
    slanted.setItalic(true);
    slanted.setPixelSize(20);
    TextCache cache(slanted, 8);
    EXPECT_EQ(cache.OpaqueCell("fW", qRgb(0, 0, 0), qRgb(255, 255, 255)), nullptr);
    TextCache upright(TextCache::Shared().Font(), 8);
    EXPECT_NE(upright.OpaqueCell("fW", qRgb(0, 0, 0), qRgb(255, 255, 255)), nullptr);
}

}  // namespace
