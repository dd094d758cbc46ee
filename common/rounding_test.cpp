/*
 * Checks RoundHalfEven on exact halves (to the even neighbour), values just off a half (to the
 * nearer one), and a huge value (unchanged).
 */
#include "common/rounding.h"

#include <gtest/gtest.h>

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        long double value, rounded;
    } cases[] = {
        {634.5L, 634}, {635.5L, 636}, {-0.5L, 0}, {-1.5L, -2}, {2.4999L, 2}, {2.5001L, 3}, {1e30L, 1e30L},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << static_cast<double>(c.value);
    }
}
