/*
 * Checks the path builders against fixed strings. The town path is checked for ordinary,
 * drive-root, network-share and non-ASCII directories. The level paths are checked for both sets
 * with one-, two- and three-digit levels, up to 255.
 */
#include "mapview/map_paths.h"

#include <gtest/gtest.h>

TEST(MapPaths, TownPictureIsAppendedToTheDirectoryAsItIs) {
    EXPECT_EQ(TownPicturePath(L"C:\\Games\\Vorkal"), L"C:\\Games\\Vorkal\\Levels\\town.jpg");
    EXPECT_EQ(TownPicturePath(L"C:\\"), L"C:\\\\Levels\\town.jpg");  // a drive root doubles the backslash
    EXPECT_EQ(TownPicturePath(L"\\\\server\\share"), L"\\\\server\\share\\Levels\\town.jpg");
    // Any folder name: the path never passes through the ANSI code page.
    EXPECT_EQ(TownPicturePath(L"C:\\J\u00fcrgen\\\u0418\u0433\u0440\u044b"),
              L"C:\\J\u00fcrgen\\\u0418\u0433\u0440\u044b\\Levels\\town.jpg");
}

TEST(MapPaths, LevelPicturesOfBothSets) {
    const struct {
        int level, alternate;
        const wchar_t* path;
    } cases[] = {
        {1, 0, L"D:\\m\\Levels\\Level01.png"},       {7, 0, L"D:\\m\\Levels\\Level07.png"},
        {7, 1, L"D:\\m\\Levels - YEL\\Level07.png"}, {9, 1, L"D:\\m\\Levels - YEL\\Level09.png"},
        {10, 0, L"D:\\m\\Levels\\Level10.png"},      {12, 1, L"D:\\m\\Levels - YEL\\Level12.png"},
        {105, 0, L"D:\\m\\Levels\\Level105.png"},    {255, 0, L"D:\\m\\Levels\\Level255.png"},
    };
    for (const auto& c : cases) {
        // Each failure prints the level and the set, so the failing row can be told apart.
        EXPECT_EQ(LevelPicturePath(L"D:\\m", c.level, c.alternate), c.path) << c.level << " " << c.alternate;
    }
}
