// KOR.exe beside the stand-in game, with the picture of level 1 replaced in turn by files that are
// no pictures (empty, cut short, text, a header claiming 60000 x 60000 pixels), by pictures in
// unusual forms (16-bit, interlaced, CMYK, a GIF and a BMP named .png) and by a folder of that
// name. KOR stays up, its poll goes on, what it holds stays bounded, and the good picture of level
// 2 shows when the party goes there. KOR_FULL=1 runs twenty rounds of them all, else two.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/win_text.h"
#include "imagectrl/test_support.h"
#include "mapbase/map_state.h"
#include "tools/testkit/kor_session.h"
#include "tools/testkit/long_runs.h"
#include "tools/testkit/test_pictures.h"

namespace {

constexpr uint32_t kGoodColour = 0x3366CC;  // level 2's picture, all of it

// A screen pixel of the window's client area, as 0xRRGGBB.
uint32_t ScreenPixel(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    HDC screen = GetDC(nullptr);
    COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return RgbFromColorref(colour);
}

// A pixel a little above and left of the middle of the map, as it shows on the screen: inside a
// picture of 16 x 16 pixels, and away from the grey of its middle.
uint32_t MapMiddle(const KorSession& kor) {
    RECT client;
    GetClientRect(kor.Control(kImageControl), &client);
    return ScreenPixel(kor.Control(kImageControl), client.right / 2 - 4, client.bottom / 2 - 4);
}

// A file in place of level 1's picture: its bytes, or, without bytes, a folder of that name.
struct Hostile {
    std::wstring name;
    std::string bytes;
    bool isPicture;  // an unusual picture, which shows; the others leave the map empty
};

std::vector<Hostile> HostileFiles() {
    std::vector<Hostile> files;
    std::string goodPng = ReadFileBytes(std::wstring(KOR_DEMO_DIR) + L"\\Levels\\Level03.png");
    for (PictureFile& broken : BrokenPictures(goodPng)) {
        files.push_back({broken.name, std::move(broken.bytes), false});
    }
    for (UnusualPicture& unusual : UnusualPictures()) {
        files.push_back({unusual.file.name, std::move(unusual.file.bytes), true});
    }
    files.push_back({L"a folder", "", false});
    return files;
}

}  // namespace

TEST(HostilePictures, KorStaysUpPollsOnAndShowsTheNextGoodPicture) {
    const int rounds = RunCount(2, 20);
    TempFolder folder;
    folder.AddDemoFile(L"Levels\\town.jpg");
    const std::wstring level1 = folder.Path() + L"\\Levels\\Level01.png";
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(
        WritePicture(folder.Path() + L"\\Levels\\Level02.png", 1200, 900, [](int, int) { return kGoodColour; }));
    const std::vector<Hostile> files = HostileFiles();

    KorSession kor(folder.Path());
    ASSERT_TRUE(kor.MapWindow());
    GameSimulator game(folder.Path());
    ResourceMeter meter(kor.Process().Handle());
    // The party goes to `level` (cell x, 10); the read-outs show it.
    auto go = [&](int level, int x) {
        char command[64], levelText[16], xText[16];
        std::snprintf(command, sizeof command, "set %d %d 10 1", level, x);
        std::snprintf(levelText, sizeof levelText, " %d", level);
        std::snprintf(xText, sizeof xText, " %d", x);
        EXPECT_TRUE(game.Send(command));
        return WaitUntil(
            [&] { return kor.ControlText(kLevelReadout) == levelText && kor.ControlText(kXReadout) == xText; });
    };

    ResourceCounts first;
    int tried = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const Hostile& file : files) {
            const std::string name = AnsiFromWide(file.name);
            DeleteFileW(level1.c_str());
            RemoveDirectoryW(level1.c_str());
            if (file.name == L"a folder") {
                ASSERT_TRUE(CreateDirectoryW(level1.c_str(), nullptr));
            } else {
                WriteFileBytes(level1, file.bytes);
            }
            ASSERT_TRUE(go(1, 10)) << name;
            ASSERT_TRUE(go(1, 11)) << name << ": the poll goes on";
            if (file.isPicture) {
                EXPECT_TRUE(WaitUntil([&] {
                    uint32_t shown = MapMiddle(kor);
                    return shown != MarginColour() && shown != kGoodColour;
                })) << name
                    << " shows";
            } else {
                EXPECT_TRUE(WaitUntil([&] { return MapMiddle(kor) == MarginColour(); }))
                    << name << " leaves the map empty";
            }
            ASSERT_TRUE(go(2, 10)) << "after " << name;
            EXPECT_TRUE(WaitUntil([&] { return MapMiddle(kor) == kGoodColour; }))
                << "after " << name << " the map shows " << std::hex << MapMiddle(kor);
            ASSERT_EQ(kor.Process().WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE)) << name;
            ++tried;
        }
        // What KOR holds after a round is what it held after the first.
        const ResourceCounts now = meter.Read();
        ASSERT_GE(now.committedBytes, 0);
        if (round == 0) {
            first = now;
            continue;
        }
        EXPECT_NEAR(now.gdiObjects, first.gdiObjects, 4) << "round " << round;
        EXPECT_NEAR(now.kernelHandles, first.kernelHandles, 4) << "round " << round;
        EXPECT_LT(std::llabs(now.committedBytes - first.committedBytes), 2 << 20) << "round " << round;
    }
    const ResourceCounts last = meter.Read();
    std::printf(
        "%d hostile files in place of a map (%d kinds, %d rounds); committed %lld KB after the first round, "
        "%lld KB after the last\n",
        tried, static_cast<int>(files.size()), rounds, static_cast<long long>(first.committedBytes / 1024),
        static_cast<long long>(last.committedBytes / 1024));
    PostMessageW(kor.MapWindow(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(kor.Process().WaitForExit(), 0u);
}
