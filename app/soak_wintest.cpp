// The soak: KOR.exe beside the stand-in game walking its demo party through the town and the
// levels, for SOAK_MINUTES minutes (30 unless given) under KOR_FULL=1, else for 20 seconds. It
// prints what KOR holds every minute (every 5 seconds in the short run) and fails when that grows:
// when the least of the last samples is above the most of the first ones by more than a margin.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "mapbase/map_state.h"
#include "tools/testkit/kor_session.h"
#include "tools/testkit/long_runs.h"

namespace {

// The pictures of the town and the levels differ in size, so what KOR holds goes up and down with
// the walk; growth beyond that is a leak.
constexpr int kGdiMargin = 8, kUserMargin = 0, kHandleMargin = 8;
constexpr int64_t kMemoryMargin = 4 << 20;
constexpr int kCompared = 3;  // samples at each end

int SoakMinutes() {
    const char* minutes = std::getenv("SOAK_MINUTES");
    return minutes ? std::max(1, std::atoi(minutes)) : 30;
}

}  // namespace

TEST(Soak, KorBesideTheWalkingGameHoldsNoMoreAtTheEndThanAtTheStart) {
    const int periodMilliseconds = FullRun() ? 60000 : 5000;
    const int samples = FullRun() ? SoakMinutes() : 4;
    TempFolder folder;
    folder.AddWholeDemo();
    KorSession kor(folder.Path());
    ASSERT_TRUE(kor.MapWindow());
    ChildProcess game(KOR_GAMESIM_PATH, L"--demo", folder.Path());
    ResourceMeter meter(kor.Process().Handle());
    ASSERT_TRUE(WaitUntil([&] { return kor.ControlText(kLevelReadout) == " 1"; })) << "KOR follows the game";

    std::vector<ResourceCounts> taken;
    std::set<std::string> levelsSeen, cellsSeen;
    for (int sample = 1; sample <= samples; ++sample) {
        for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(periodMilliseconds);
             Sleep(250)) {
            const std::string level = kor.ControlText(kLevelReadout);
            levelsSeen.insert(level);
            cellsSeen.insert(level + kor.ControlText(kXReadout) + kor.ControlText(kYReadout));
        }
        ASSERT_EQ(kor.Process().WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE)) << "KOR ended at sample " << sample;
        ASSERT_EQ(game.WaitForExit(0), static_cast<DWORD>(STILL_ACTIVE)) << "the game ended at sample " << sample;
        const ResourceCounts c = meter.Read();
        ASSERT_GE(c.committedBytes, 0) << "KOR could not be counted";
        std::printf("soak at %5d s: GDI objects %d, USER objects %d, handles %d, committed %lld KB, level %s\n",
                    sample * periodMilliseconds / 1000, c.gdiObjects, c.userObjects, c.kernelHandles,
                    static_cast<long long>(c.committedBytes / 1024), kor.ControlText(kLevelReadout).c_str());
        std::fflush(stdout);
        taken.push_back(c);
    }
    // The party takes a step four times a second, and walks from the town to level 4 in three minutes.
    EXPECT_GE(cellsSeen.size(), 20u) << "KOR follows the walk";
    if (FullRun() && samples >= 4) {
        EXPECT_EQ(levelsSeen.size(), 5u) << "KOR follows the walk";
    }

    // Growth: the least of the last samples against the most of the first.
    const int compared = std::min<int>(kCompared, static_cast<int>(taken.size()) / 2);
    auto growth = [&](auto field) {
        auto first = taken.begin(), last = taken.end() - compared;
        int64_t most =
            field(*std::max_element(first, first + compared, [&](auto& a, auto& b) { return field(a) < field(b); }));
        int64_t least =
            field(*std::min_element(last, taken.end(), [&](auto& a, auto& b) { return field(a) < field(b); }));
        return least - most;
    };
    EXPECT_LE(growth([](const ResourceCounts& c) { return int64_t{c.gdiObjects}; }), kGdiMargin) << "GDI objects";
    EXPECT_LE(growth([](const ResourceCounts& c) { return int64_t{c.userObjects}; }), kUserMargin) << "USER objects";
    EXPECT_LE(growth([](const ResourceCounts& c) { return int64_t{c.kernelHandles}; }), kHandleMargin) << "handles";
    EXPECT_LE(growth([](const ResourceCounts& c) { return c.committedBytes; }), kMemoryMargin) << "committed memory";

    PostMessageW(kor.MapWindow(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(kor.Process().WaitForExit(), 0u);
}
