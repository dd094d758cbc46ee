/*
 * Table tests of the view geometry. They check each axis's zoomed size, centring margin and scroll
 * clamping, the client pixels that show the picture and the picture pixels they sample, and the
 * nearest and bilinear tables. They also check the scroll kept across zoom changes, the fitted
 * zoom, the zoom and picture size limits, and the "<fit>" suffix. The expected numbers follow by
 * hand from LayoutAxis's rules.
 */
#include "imagectrl/view_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

TEST(ViewGeometry, LaysOutEachAxis) {
    struct Case {
        int picture;
        double zoom;
        int client, requested;
        int zoomed, offset, maxScroll, scroll;
    };
    // For {423, 1.5, 600, 100}: 423 * 1.5 = 634.5 rounds to 634. The margin is 0 because 634 >
    // 600, maxScroll is 634 - 600 = 34, and the requested 100 is clamped to 34. For zoom 0.978,
    // the margin is (1600 - 978) / 2 = 311. An infinite zoom is capped at 1 << 30.
    const Case cases[] = {
        {600, 1, 700, 0, 600, 50, 0, 0},       // centred: a click at 52 is picture pixel 2
        {601, 1, 700, 30, 601, 49, 0, 0},      // odd margin: the remainder is dropped; no scrolling
        {423, 1.5, 600, 100, 634, 0, 34, 34},  // 634.5 rounds to even; the scroll is clamped
        {1000, 2.5, 1600, 400, 2500, 0, 900, 400},
        {1000, 0.978, 1600, 0, 978, 311, 0, 0},
        {0, 1, 500, 10, 0, 250, 0, 0},  // no picture
        {100, 1, 100, -5, 100, 0, 0, 0},
        // Zooms the control never takes still give a layout within range (found by fuzzing).
        {100, std::numeric_limits<double>::infinity(), 100, 5, 1 << 30, 0, (1 << 30) - 100, 5},
        {0, std::numeric_limits<double>::infinity(), 100, 0, 0, 50, 0, 0},
        {100, std::numeric_limits<double>::quiet_NaN(), 100, 0, 0, 50, 0, 0},
        {100, -2, 100, 0, 0, 50, 0, 0},
    };
    for (const Case& c : cases) {
        ViewAxis axis = LayoutAxis(c.picture, c.zoom, c.client, c.requested);
        EXPECT_EQ(axis.zoomed, c.zoomed) << c.picture << " " << c.zoom;
        EXPECT_EQ(axis.offset, c.offset) << c.picture << " " << c.zoom;
        EXPECT_EQ(axis.maxScroll, c.maxScroll) << c.picture << " " << c.zoom;
        EXPECT_EQ(axis.scroll, c.scroll) << c.picture << " " << c.zoom;
    }
}

TEST(ViewGeometry, MapsClientPixelsToPicturePixels) {
    struct Case {
        int picture;
        double zoom;
        int client, scroll;
        int destStart, destEnd, first, last;
    };
    // First case: client pixel 0 samples (0 + 900 + 0.5) / 2.5 = 360.2, giving 360. Pixel 1599
    // samples (1599 + 900 + 0.5) / 2.5 = 999.8, giving 999. At 0.978, DestEnd is min(1600, 311 +
    // 978) = 1289.
    const Case cases[] = {
        {1000, 2.5, 1600, 900, 0, 1600, 360, 999},  // scrolled to the end: the last column shows
        {1000, 5, 1600, 0, 0, 1600, 0, 319},       {600, 1, 700, 0, 50, 650, 0, 599},
        {1000, 0.978, 1600, 0, 311, 1289, 0, 999}, {0, 1, 700, 0, 350, 350, 0, -1},  // nothing to show
    };
    for (const Case& c : cases) {
        ViewAxis axis = LayoutAxis(c.picture, c.zoom, c.client, c.scroll);
        EXPECT_EQ(axis.DestStart(), c.destStart) << c.zoom;
        EXPECT_EQ(axis.DestEnd(), c.destEnd) << c.zoom;
        SourceRange range = VisibleSource(axis, c.zoom);
        EXPECT_EQ(range.first, c.first) << c.zoom;
        EXPECT_EQ(range.last, c.last) << c.zoom;
    }
}

TEST(ViewGeometry, NearestNeighbourGivesEveryPicturePixelTheSameShareAtWholeZooms) {
    ViewAxis axis = LayoutAxis(5, 3, 15, 0);
    // Client pixel 2 samples 2.5 / 3 ≈ 0.83, which is pixel 0; pixel 3 samples 3.5 / 3 ≈ 1.17,
    // which is pixel 1.
    std::vector<int> expected = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    EXPECT_EQ(NearestTable(axis, 3), expected);
    // At 2.5 a 14-pixel cell covers 35 client pixels wherever it lies.
    axis = LayoutAxis(700, 2.5, 1750, 0);
    std::vector<int> table = NearestTable(axis, 2.5);
    for (int cell = 0; cell < 50; ++cell) {
        // p / 14 names the cell of picture pixel p, and each of the 50 cells must own exactly 35
        // entries.
        EXPECT_EQ(std::count_if(table.begin(), table.end(), [cell](int p) { return p / 14 == cell; }), 35) << cell;
    }
}

TEST(ViewGeometry, BilinearTapsSitBetweenPicturePixels) {
    ViewAxis axis = LayoutAxis(4, 0.5, 2, 0);
    // Both sides are 2, so the offset is 0. Pixel 0 gives s = 0.5 / 0.5 - 0.5 = 0.5, which is
    // index 0 with weight 32. Pixel 1 gives s = 2.5, which is index 2 with weight 32.
    std::vector<BilinearTap> taps = BilinearTable(axis, 0.5);
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0].index, 0);
    EXPECT_EQ(taps[0].next, 1);
    EXPECT_EQ(taps[0].weight, kWholeWeight / 2);
    EXPECT_EQ(taps[1].index, 2);
    EXPECT_EQ(taps[1].weight, kWholeWeight / 2);
    // The edges never read outside the picture.
    taps = BilinearTable(LayoutAxis(3, 0.9, 100, 0), 0.9);
    for (const BilinearTap& tap : taps) {
        EXPECT_GE(tap.index, 0);
        EXPECT_LE(tap.next, 2);
    }
}

TEST(ViewGeometry, ZoomKeepsThePointUnderTheCentre) {
    struct Case {
        int scroll, picture, client;
        double from, to;
        int expected;
    };
    // First case: the centre shows (300 + 200) / 1 = 500, and at zoom 2 that needs 500 * 2 - 200 =
    // 800. Third case: (4600 + 200) / 5 = 960 gives 760, which is clamped to maxScroll 600.
    // Centred case: (0 + 200 - 50) = 150 gives 300 - 200 = 100.
    const Case cases[] = {
        {300, 1000, 400, 1, 2, 800},                                // centre at picture pixel 500
        {800, 1000, 400, 2, 1, 300}, {4600, 1000, 400, 5, 1, 600},  // the far end stays at the far end
        {0, 300, 400, 1, 2, 100},                                   // a centred picture zooms about its own centre
        {0, 1000, 400, 1, 1, 0},     {0, 1000, 400, 5, 0.978f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SteadyScroll(c.scroll, c.picture, c.client, c.from, c.to), c.expected) << c.from << "->" << c.to;
    }
    // Zooming in and back out returns to the same place.
    for (int scroll = 0; scroll <= 600; scroll += 37) {
        int in = SteadyScroll(scroll, 1000, 400, 1, 2.5);
        // One pixel of slack allows for the rounding in each direction.
        EXPECT_NEAR(SteadyScroll(in, 1000, 400, 2.5, 1), scroll, 1) << scroll;
    }
    // Zooms are taken as the control takes them: NaN is refused, an infinity or a huge one bounded.
    EXPECT_EQ(SteadyScroll(300, 1000, 400, std::nan(""), 2), 0);
    // The infinite zoom is taken as 64, so the centre point 500 gives 500 * 64 - 200, well below
    // maxScroll 63600.
    EXPECT_EQ(SteadyScroll(300, 1000, 400, 1, std::numeric_limits<double>::infinity()), 500 * 64 - 200);
    EXPECT_EQ(SteadyScroll(300, 1000, 400, 1, 1e30), 500 * 64 - 200);
}

TEST(ViewGeometry, FitZoomShowsTheWholePictureAndNoMore) {
    // The width limits the zoom: 423 / 1000 = 0.423 against 391 / 700 ≈ 0.559.
    EXPECT_FLOAT_EQ(FitZoom(1000, 700, 423, 391), 0.423f);
    EXPECT_EQ(FitZoom(0, 700, 423, 391), 1.0f);
    for (int width = 97; width < 3000; width += 131) {  // above kMinZoom
        for (int client = 50; client < 1500; client += 97) {
            float zoom = FitZoom(width, 700, client, 600);
            ViewAxis x = LayoutAxis(width, zoom, client, 0), y = LayoutAxis(700, zoom, 600, 0);
            EXPECT_EQ(x.maxScroll + y.maxScroll, 0) << width << " in " << client;
            // The fitted picture fills the client in at least one direction, apart from a pixel
            // lost when the zoom steps down.
            EXPECT_TRUE(x.zoomed >= client - 1 || y.zoomed >= 599) << width << " in " << client;
        }
    }
}

TEST(ViewGeometry, RefusesZoomsThatAreNoPositiveNumberAndBoundsTheRest) {
    // NaN, negative and zero zooms are all refused with 0, not raised to kMinZoom.
    EXPECT_EQ(AcceptableZoom(std::nan("")), 0);
    EXPECT_EQ(AcceptableZoom(-1), 0);
    EXPECT_EQ(AcceptableZoom(0), 0);
    EXPECT_EQ(AcceptableZoom(1e30), kMaxZoom);
    EXPECT_EQ(AcceptableZoom(1e-9), kMinZoom);
    EXPECT_FLOAT_EQ(AcceptableZoom(0.978f), 0.978f);
}

TEST(ViewGeometry, RefusesPictureSizesBeyondTheLimits) {
    EXPECT_TRUE(PictureSizeAcceptable(4000, 4000));
    EXPECT_TRUE(PictureSizeAcceptable(16384, 1));
    EXPECT_FALSE(PictureSizeAcceptable(60000, 60000));
    EXPECT_FALSE(PictureSizeAcceptable(16385, 1));
    // Each side is within 16384, but 8000 * 8000 = 64,000,000 exceeds kMaxPicturePixels of
    // 50,331,648.
    EXPECT_FALSE(PictureSizeAcceptable(8000, 8000));
    EXPECT_FALSE(PictureSizeAcceptable(0, 5));
    EXPECT_FALSE(PictureSizeAcceptable(5, -1));
}

TEST(ViewGeometry, FitSuffixIsTakenOnlyAtTheEnd) {
    std::wstring path = L"C:\\maps\\Levels\\town.jpg<fit>";
    EXPECT_TRUE(StripFitSuffix(path));
    EXPECT_EQ(path, L"C:\\maps\\Levels\\town.jpg");
    // "<fit>" inside the path is no suffix, and the path is left as it was.
    path = L"a<fit>.png";
    EXPECT_FALSE(StripFitSuffix(path));
    EXPECT_EQ(path, L"a<fit>.png");
    // A path shorter than the suffix is refused.
    path = L"";
    EXPECT_FALSE(StripFitSuffix(path));
}
