/*
 * Checks that SettingsText output parses back to the same Settings, and that each unreadable value
 * falls back to its default on its own.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
    // The fields in order are the Map window place, the Notes window place, the zoom, the map set
    // and following the party. Negative coordinates and both booleans set against their defaults
    // exercise every branch of the writer.
    Settings all{WindowPlace{-1700, 40, -300, 1000, true}, WindowPlace{10, 20, 410, 620, false}, 2500, true, false};
    EXPECT_EQ(ParseSettings(SettingsText(all)), all);
    EXPECT_EQ(ParseSettings(SettingsText(Settings{})), Settings{});
    EXPECT_EQ(SettingsText(all),
              "; KOR's settings, written when KOR closes.\r\n"
              "[Map window]\r\nplace=-1700 40 -300 1000 maximized\r\nzoom=2500\r\nYEL version=yes\r\n"
              "follow the party=no\r\n[Notes window]\r\nplace=10 20 410 620\r\n");
}

// Each garbled case breaks every value it names, so the whole result equals the defaults. The last
// two cases show what still parses: spaces and CRLF around keys and values are tolerated, the
// sections may come in either order, and the zoom range bounds 978 and 5000 are accepted.
TEST(Settings, AnythingItCannotReadGivesTheDefaultForThatValue) {
    const Settings defaults;
    const struct {
        const char* text;
        Settings expected;
    } cases[] = {
        {"", defaults},
        {"\x01\xff garbage\n=\n[\n]]]", defaults},
        {"place=1 2 3 4\nzoom=2500", defaults},  // outside its section
        {"[Map window]\nplace=1 2 3\nzoom=977\nYEL version=1\nfollow the party=maybe", defaults},
        {"[Map window]\nplace=10 10 5 20\nzoom=5001", defaults},  // an empty rectangle; beyond the slider
        {"[Map window]\nplace=1 2 3 4 5\nzoom=25oo", defaults},
        {"[Map window]\nplace=1 2 3 4 minimized", defaults},
        {"[Map window]\nplace=0 0 99999999 4", defaults},
        {"[Map window]\r\n  place = 1 2 3 4 \r\nzoom=978\r\nYEL version=yes\r\n",
         {WindowPlace{1, 2, 3, 4, false}, std::nullopt, 978, true, true}},
        {"[Notes window]\nplace=5 6 7 8 maximized\n[Map window]\nfollow the party=no\nzoom=5000",
         {std::nullopt, WindowPlace{5, 6, 7, 8, true}, 5000, false, false}},
    };
    // Printing the input text identifies which case failed.
    for (const auto& c : cases) {
        EXPECT_EQ(ParseSettings(c.text), c.expected) << c.text;
    }
}
