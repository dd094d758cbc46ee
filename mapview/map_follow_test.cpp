#include "mapview/map_follow.h"

#include <gtest/gtest.h>

TEST(FollowScroll, KeepsTheArrowTwoCellsInsideTheViewAndCentresOnJumps) {
    // A 1000 x 800 view of a 5000 x 3500 picture (zoom 5), scrolled to 2000, 1000; the arrow is
    // 65 pixels wide and the margin two cells of 70 pixels.
    const FollowAxis x{1000, 5000, 2000}, y{800, 3500, 1000};
    const double margin = 140;
    auto arrowAt = [](double left, double top) { return ZoomedBox{left, top, left + 65, top + 65}; };
    const struct {
        const char* what;
        ZoomedBox arrow;
        bool centre;
        ScrollPosition expected;
    } cases[] = {
        {"well inside: the view stays", arrowAt(2500, 1400), false, {2000, 1000}},
        {"exactly at the margin: stays", arrowAt(2140, 1140), false, {2000, 1000}},
        {"one pixel into the left margin", arrowAt(2139, 1400), false, {1999, 1000}},
        {"into the right margin", arrowAt(2850, 1400), false, {2055, 1000}},
        {"into the bottom margin", arrowAt(2500, 1700), false, {2000, 1105}},
        {"into two margins at once", arrowAt(2100, 1100), false, {1960, 960}},
        {"half out of sight still moves just enough", arrowAt(1980, 1400), false, {1840, 1000}},
        {"out of sight: a jump centres", arrowAt(4000, 1400), false, {3532, 1032}},
        {"asked to centre", arrowAt(2500, 1400), true, {2032, 1032}},
        {"centred as far as the picture lets it", arrowAt(10, 3400), true, {0, 2700}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FollowScroll(x, y, c.arrow, margin, c.centre), c.expected) << c.what;
    }
}

TEST(FollowScroll, AViewTooSmallForTheMarginsOrAPictureThatFitsNeverScrollsPastTheEnds) {
    // 100 pixels of view, a 65-pixel arrow: the margin shrinks to 17.5 on each side.
    FollowAxis narrow{100, 5000, 1000};
    EXPECT_EQ(FollowScroll(narrow, narrow, {1020, 1020, 1085, 1085}, 140, false), (ScrollPosition{1002, 1002}));
    // Near the picture's edge the view stops there.
    FollowAxis nearEdge{1000, 5000, 50};
    EXPECT_EQ(FollowScroll(nearEdge, nearEdge, {100, 100, 165, 165}, 140, false), (ScrollPosition{0, 0}));
    // The whole picture is in view: nothing to scroll, whatever is asked.
    FollowAxis fits{1000, 900, 0};
    EXPECT_EQ(FollowScroll(fits, fits, {880, 880, 945, 945}, 140, false), (ScrollPosition{0, 0}));
    EXPECT_EQ(FollowScroll(fits, fits, {880, 880, 945, 945}, 140, true), (ScrollPosition{0, 0}));
}
