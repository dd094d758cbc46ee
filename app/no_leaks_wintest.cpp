// KOR.exe in long use beside the stand-in game: the Annotation and About dialogs opened and closed,
// poll ticks that change the level, zoom changes, each many times over (KOR_FULL=1: 500, 500, 2,000
// and 1,000), leave its GDI and USER objects, kernel handles and committed memory where they were.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "mapbase/map_state.h"
#include "tools/testkit/kor_session.h"
#include "tools/testkit/long_runs.h"

namespace {

// What a run without a leak may leave different: a few GDI objects and handles that the system
// makes and keeps on its own schedule, and heap pages that a heap keeps for later.
constexpr int kGdiMargin = 4, kUserMargin = 0, kHandleMargin = 4;
constexpr int64_t kMemoryMargin = 1 << 20;

constexpr int kWarmUpRounds = 40;  // caches the system fills once, before the counts begin

struct Activity {
    const char* name;
    int smokeRounds, fullRounds;
    std::function<void(int round)> round;
};

std::string CountsText(const ResourceCounts& c) {
    char text[160];
    std::snprintf(text, sizeof text, "GDI %d, USER %d, handles %d, committed %lld KB", c.gdiObjects, c.userObjects,
                  c.kernelHandles, static_cast<long long>(c.committedBytes / 1024));
    return text;
}

// Opens a dialog of KOR's with `open`, waits for it under `caption`, closes it with Esc's command
// and waits until it is gone.
void OpenAndClose(KorSession& kor, const std::function<void()>& open, const wchar_t* caption) {
    open();
    HWND dialog = WaitForWindow(kor.Process().Id(), caption);
    ASSERT_TRUE(dialog) << "no " << caption;
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); })) << caption << " stays open";
}

}  // namespace

TEST(NoLeaks, DialogsPollTicksAndZoomChangesLeaveKorsResourcesWhereTheyWere) {
    TempFolder folder;
    folder.AddWholeDemo();
    KorSession kor(folder.Path());
    ASSERT_TRUE(kor.MapWindow());
    GameSimulator game(folder.Path());
    ResourceMeter meter(kor.Process().Handle());

    // One poll tick, sent as the timer sends it, with the party at `level`; the read-out shows it.
    auto tick = [&](int level, int x, int y) {
        char command[64], levelText[16];
        std::snprintf(command, sizeof command, "set %d %d %d %d", level, x, y, 1 + x % 4);
        std::snprintf(levelText, sizeof levelText, level ? " %d" : "Town", level);
        ASSERT_TRUE(game.Send(command));
        SendMessageW(kor.MapWindow(), WM_TIMER, kPollTimer, 0);
        ASSERT_EQ(kor.ControlText(kLevelReadout), levelText);
    };
    const Activity activities[] = {
        {"Annotation dialog opened and closed", 20, 500,
         [&](int round) {
             LPARAM point = MAKELPARAM(40 + round % 300, 40 + round % 200);
             OpenAndClose(
                 kor, [&] { PostMessageW(kor.Control(kImageControl), WM_RBUTTONDOWN, MK_RBUTTON, point); },
                 L"Annotation");
         }},
        {"About dialog opened and closed", 20, 500,
         [&](int) {
             OpenAndClose(
                 kor, [&] { PostMessageW(kor.Control(kAboutButton), BM_CLICK, 0, 0); }, L"Information");
         }},
        // Levels 0 to 13 in turn: the town, the twelve demo levels and one without a picture.
        {"poll ticks, each to another level", 100, 2000, [&](int round) { tick(round % 14, 1 + round % 30, 2); }},
        {"zoom changes", 100, 1000,
         [&](int round) {
             int position = 978 + round * 397 % 4023;
             HWND slider = kor.Control(kZoomSlider);
             SendMessageW(slider, TBM_SETPOS, TRUE, position);
             SendMessageW(kor.MapWindow(), WM_VSCROLL, MAKEWPARAM(TB_THUMBTRACK, position),
                          reinterpret_cast<LPARAM>(slider));
             RedrawWindow(kor.Control(kImageControl), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
         }},
    };

    for (const Activity& activity : activities) {
        const int rounds = RunCount(activity.smokeRounds, activity.fullRounds);
        // Each count starts and ends with the party on the same cell of level 1.
        for (int round = 0; round < kWarmUpRounds; ++round) {
            activity.round(round);
        }
        tick(1, 5, 5);
        const ResourceCounts before = meter.Read();
        ASSERT_GE(before.gdiObjects, 0);
        ASSERT_GE(before.userObjects, 0);
        ASSERT_GE(before.kernelHandles, 0);
        ASSERT_GE(before.committedBytes, 0);
        for (int round = 0; round < rounds && !testing::Test::HasFatalFailure(); ++round) {
            activity.round(round);
        }
        ASSERT_FALSE(testing::Test::HasFatalFailure()) << activity.name;
        tick(1, 5, 5);
        const ResourceCounts after = meter.Read();
        std::printf("%s, %d times: %s -> %s\n", activity.name, rounds, CountsText(before).c_str(),
                    CountsText(after).c_str());
        EXPECT_NEAR(after.gdiObjects, before.gdiObjects, kGdiMargin) << activity.name;
        EXPECT_NEAR(after.userObjects, before.userObjects, kUserMargin) << activity.name;
        EXPECT_NEAR(after.kernelHandles, before.kernelHandles, kHandleMargin) << activity.name;
        EXPECT_LE(std::llabs(after.committedBytes - before.committedBytes), kMemoryMargin) << activity.name;
    }
    // And KOR still ends as it should.
    PostMessageW(kor.MapWindow(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(kor.Process().WaitForExit(), 0u);
}
