/*
 * Checks the compositor against hand-worked pixels and against itself. Numbered pictures let each
 * target pixel name the picture pixel it was sampled from. Noise pictures from the run's seed
 * check that the SIMD row loops, and drawing just a part of the view, reproduce the plain
 * whole-frame result exactly. The sprite tests cover turning, pre-multiplying, the split of rows
 * into spans, and blending clipped at the target's edges.
 */
#include "imagectrl/compositor.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "imagectrl/test_pixels.h"
#include "tools/testkit/long_runs.h"

namespace {

// A picture whose pixel (x, y) holds the value x + 16 * y.
Image Numbered(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With widths up to 16, as in every test here, each value is distinct: column is value
            // % 16 and row is value / 16, so pixel (2, 1) holds 18.
            image.pixels[y * width + x] = static_cast<uint32_t>(x + 16 * y);
        }
    }
    return image;
}

Image Noise(int width, int height, std::mt19937& random) {
    Image image(width, height);
    // Each of the 32 bits, alpha included, is random, so no channel can hide a difference between
    // two row loops.
    for (uint32_t& pixel : image.pixels) {
        pixel = random();
    }
    return image;
}

int Channel(uint32_t pixel, int shift) {
    // Shift 16 gives red, 8 green and 0 blue of a BGRA word.
    return static_cast<int>((pixel >> shift) & 0xFF);
}

}  // namespace

TEST(Compositor, MagnifiesWithNearestNeighbourAndCentresASmallPicture) {
    Image picture = Numbered(3, 2), target(8, 6);
    DrawPicture(picture.Const(), target.Buffer(), LayoutView(3, 2, 2, 8, 6, 0, 0), kBackground);
    // The 6 x 4 picture sits one pixel in from each side.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 1 && x < 7 && y >= 1 && y < 5;
            // Target (4, 3), for example, is picture column (4 - 1) / 2 = 1 and row (3 - 1) / 2 =
            // 1, so it must hold 1 + 16 = 17.
            uint32_t expected = inside ? static_cast<uint32_t>((x - 1) / 2 + 16 * ((y - 1) / 2)) : kBackground;
            EXPECT_EQ(target.At(x, y), expected) << x << "," << y;
        }
    }
}

TEST(Compositor, ShowsOnlyTheScrolledPartOfALargePicture) {
    Image picture = Numbered(8, 8), target(4, 4);
    DrawPicture(picture.Const(), target.Buffer(), LayoutView(8, 8, 2, 4, 4, 6, 10), kBackground);
    // Scrolled by 6 and 10 zoomed pixels: picture columns 3, 3, 4, 4 and rows 5, 5, 6, 6.
    EXPECT_EQ(target.At(0, 0), 3u + 16 * 5);
    // Column (6 + 2) / 2 = 4 and row (10 + 1) / 2 = 5.
    EXPECT_EQ(target.At(2, 1), 4u + 16 * 5);
    EXPECT_EQ(target.At(3, 3), 4u + 16 * 6);
}

TEST(Compositor, CopiesThePictureUnchangedAtZoomOne) {
    Image picture = Numbered(5, 5), target(5, 5);
    DrawPicture(picture.Const(), target.Buffer(), LayoutView(5, 5, 1, 5, 5, 0, 0), kBackground);
    // Comparing the whole vectors checks every pixel and also that nothing is written beyond the
    // picture's area.
    EXPECT_EQ(target.pixels, picture.pixels);
}

TEST(Compositor, SmoothsWhenMakingSmaller) {
    Image picture(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            picture.pixels[y * 4 + x] = (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000;  // a checkerboard
        }
    }
    Image target(2, 2);
    // Each target pixel covers two black and two white pixels, so bilinear sampling lands near the
    // middle; the tolerance allows for rounding.
    DrawPicture(picture.Const(), target.Buffer(), LayoutView(4, 4, 0.5, 2, 2, 0, 0), kBackground);
    for (uint32_t pixel : target.pixels) {
        EXPECT_NEAR(Channel(pixel, 8), 128, 2);  // grey, not a sampled black or white
        // Every source pixel is opaque, so averaging must not lower alpha.
        EXPECT_EQ(pixel >> 24, 0xFFu);
    }
}

TEST(Compositor, SimdRowLoopsMatchThePlainOnesBitForBit) {
    if (!HasSimdRowLoops()) {
        GTEST_SKIP() << "built without SSE2";
    }
    std::mt19937 random(TestSeed());
    // Sizes of 1 and odd sizes reach the tails of the vector loops; the 1000-wide picture gives
    // long rows.
    const int sizes[][2] = {{1, 1}, {2, 3}, {3, 2}, {5, 7}, {97, 61}, {1000, 30}};
    // Both ends of the zoom range are included, along with zooms on either side of 1, where the
    // sampling method changes.
    const double zooms[] = {0.978, 0.9, 0.75, 0.5, 0.37, 0.2, kMinZoom, 1, 1.3, 2.5, 3, 5, 7.7, kMaxZoom};
    for (auto [width, height] : sizes) {
        Image picture = Noise(width, height, random);
        for (double zoom : zooms) {
            for (int round = 0; round < 4; ++round) {
                // Client widths up to 1100 keep rows long. Heights up to 40 keep each draw short,
                // since the loops run 14 zooms and 4 rounds for every size.
                int clientWidth = 1 + static_cast<int>(random() % 1100),
                    clientHeight = 1 + static_cast<int>(random() % 40);
                ViewGeometry view = LayoutView(width, height, zoom, clientWidth, clientHeight,
                                               static_cast<int>(random() % 500), static_cast<int>(random() % 50));
                Image plain(clientWidth, clientHeight);
                DrawPicture(picture.Const(), plain.Buffer(), view, kBackground, RowLoops::Plain);
                for (RowLoops loops : {RowLoops::Sse2, RowLoops::Fastest}) {  // AVX2 where the processor has it
                    Image simd(clientWidth, clientHeight);
                    DrawPicture(picture.Const(), simd.Buffer(), view, kBackground, loops);
                    ASSERT_EQ(simd.pixels, plain.pixels) << width << "x" << height << " at " << zoom;
                }
            }
        }
    }
}

TEST(Compositor, DrawingAPartGivesThePixelsThatDrawingItAllGivesThere) {
    std::mt19937 random(TestSeed());
    Image picture = Noise(40, 30, random);
    for (double zoom : {0.3, 0.978, 1.0, 2.5, 3.0}) {
        for (int round = 0; round < 20; ++round) {
            ViewGeometry view =
                LayoutView(40, 30, zoom, 60, 50, static_cast<int>(random() % 80), static_cast<int>(random() % 80));
            // The part's target starts all red, so any pixel written outside the area stays
            // visible as a mismatch.
            Image whole(60, 50), part(60, 50, kRed);
            DrawPicture(picture.Const(), whole.Buffer(), view, kBackground);
            int left = static_cast<int>(random() % 60), top = static_cast<int>(random() % 50);
            // Right is at least left + 1 and at most 60, so the area is never empty and stays
            // within the 60 x 50 target. Bottom follows the same rule.
            PixelRect area{left, top, left + 1 + static_cast<int>(random() % (60 - left)),
                           top + 1 + static_cast<int>(random() % (50 - top))};
            // Part gives a sub-buffer with the full stride, and PartOfView shifts the view so its
            // pixel (0, 0) is client pixel (left, top).
            DrawPicture(picture.Const(), part.Buffer().Part(area), PartOfView(view, area), kBackground);
            for (int y = 0; y < 50; ++y) {
                for (int x = 0; x < 60; ++x) {
                    bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
                    ASSERT_EQ(part.At(x, y), inside ? whole.At(x, y) : kRed) << zoom << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(Compositor, FillsEverythingWithTheBackgroundWithoutAPicture) {
    Image target(7, 3);
    // An empty ConstPixelBuffer has no pixels, which is the no-picture case.
    DrawPicture({}, target.Buffer(), LayoutView(0, 0, 1, 7, 3, 0, 0), kBackground);
    for (uint32_t pixel : target.pixels) {
        EXPECT_EQ(pixel, kBackground);
    }
}

TEST(Compositor, TurnsSpritesClockwise) {
    Image sprite(2, 1);
    // The Case fields below read: quarter turns, the drawn width and height, and the expected
    // pixels row by row.
    sprite.pixels = {kRed, kGreen};  // red on the left
    struct Case {
        int turns;
        int width, height;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {0, 2, 1, {kRed, kGreen}},
        {1, 1, 2, {kRed, kGreen}},  // the left end goes to the top
        {2, 2, 1, {kGreen, kRed}},
        {3, 1, 2, {kGreen, kRed}},
    };
    for (const Case& c : cases) {
        // The look's fields in order are quarter turns, width, height, useAlpha, opacity and
        // smooth.
        PreparedSprite prepared = PrepareSprite(sprite.Const(), {c.turns, c.width, c.height, true, 255, false});
        EXPECT_EQ(prepared.pixels, c.expected) << c.turns;
    }
}

TEST(Compositor, PreparesTransparencyOpacityAndScale) {
    Image sprite(3, 1);
    sprite.pixels = {0x00FFFFFF, 0x80FF0000, kBlue};  // transparent, half red, opaque blue
    // Scaled 3 x 1 to 6 x 2 by nearest neighbour, each source pixel fills two columns in both
    // rows. So index 2 is the first half-red pixel, and index 11 (row 1, column 5) is blue.
    PreparedSprite withAlpha = PrepareSprite(sprite.Const(), {0, 6, 2, true, 255, false});
    EXPECT_EQ(withAlpha.pixels[0], 0u);
    EXPECT_EQ(withAlpha.pixels[2], 0x80800000u);  // pre-multiplied
    EXPECT_EQ(withAlpha.pixels[11], kBlue);
    // Per row: the half-red run is blended, the blue run copied, the transparent one skipped.
    ASSERT_EQ(withAlpha.rowSpans[1] - withAlpha.rowSpans[0], 2);
    EXPECT_EQ(withAlpha.spans[0].start, 2);
    EXPECT_EQ(withAlpha.spans[0].length, 2);
    EXPECT_FALSE(withAlpha.spans[0].opaque);
    EXPECT_TRUE(withAlpha.spans[1].opaque);

    // Without useAlpha, the alpha byte becomes 0xFF and the colour bytes are kept, so the
    // transparent white becomes opaque white and half red becomes full red.
    PreparedSprite opaque = PrepareSprite(sprite.Const(), {0, 3, 1, false, 255, false});
    EXPECT_EQ(opaque.pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(opaque.pixels[1], kRed);

    PreparedSprite faded = PrepareSprite(sprite.Const(), {0, 3, 1, true, 128, false});
    // Opacity 128 sets blue's alpha to 0x80 and pre-multiplies its blue byte to 0x80.
    EXPECT_EQ(faded.pixels[2], 0x80000080u);  // blue at alpha 128, pre-multiplied
}

TEST(Compositor, BlendsOverThePictureAndClipsAtTheEdges) {
    Image sprite(2, 2);
    sprite.pixels = {kRed, 0x80FF0000, 0x00000000, kRed};
    PreparedSprite prepared = PrepareSprite(sprite.Const(), {0, 2, 2, true, 255, false});
    Image target(3, 3, kBlue);
    // The sprite covers columns -1..0 and rows 2..3. Only column 0 of row 2 lies in the 3 x 3
    // target, and it takes sprite pixel (1, 0), the half red one.
    BlendSprite(prepared, target.Buffer(), -1, 2);  // only the top-right sprite pixel lands, at (0, 2)
    EXPECT_EQ(Channel(target.At(0, 2), 16), 0x80);
    // Half red over blue: red is 0x80 from the pre-multiplied sprite, and blue keeps 0xFF × (255 -
    // 128) / 255 = 127.
    EXPECT_EQ(Channel(target.At(0, 2), 0), 0x7F);
    EXPECT_EQ(target.At(1, 2), kBlue);
    Image again(3, 3, kBlue);
    BlendSprite(prepared, again.Buffer(), 2, 2);
    // At (2, 2) only the sprite's opaque top-left pixel lands, and it is copied unchanged.
    EXPECT_EQ(again.At(2, 2), kRed);
    std::vector<uint32_t> before = again.pixels;
    BlendSprite(prepared, again.Buffer(), INT_MAX / 2, -INT_MAX / 2);  // far away: nothing, no harm
    EXPECT_EQ(again.pixels, before);
}
