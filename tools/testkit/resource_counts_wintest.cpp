// The resource counts see what a leak would leave: each count goes up by what is made and back
// down when it is freed, in this process and, through ResourceMeter, in another.
#include "tools/testkit/resource_counts.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/win_handles.h"
#include "mapbase/map_state.h"
#include "tools/testkit/kor_session.h"

// Makes ten brushes, ten events, a window with a child and 4 MB of memory; gives the counts while
// they live.
ResourceCounts CountWhileHolding() {
    std::vector<BrushHandle> brushes;
    std::vector<KernelHandle> events;
    for (int i = 0; i < 10; ++i) {
        brushes.emplace_back(CreateSolidBrush(RGB(i, 0, 0)));
        events.emplace_back(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    }
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, window, nullptr, nullptr, nullptr);
    void* memory = VirtualAlloc(nullptr, 4 << 20, MEM_COMMIT, PAGE_READWRITE);
    const ResourceCounts counts = CountResources();
    VirtualFree(memory, 0, MEM_RELEASE);
    DestroyWindow(window);
    return counts;
}

TEST(ResourceCounts, FollowWhatThisProcessMakesAndFrees) {
    CountWhileHolding();  // the first windows of a process set up what all later ones share
    const ResourceCounts before = CountResources();
    ASSERT_GE(before.gdiObjects, 0);
    ASSERT_GE(before.userObjects, 0);
    ASSERT_GE(before.kernelHandles, 0);
    ASSERT_GE(before.committedBytes, 0);
    const ResourceCounts during = CountWhileHolding();
    EXPECT_EQ(during.gdiObjects - before.gdiObjects, 10);
    // Under Wine the thread's input method window comes and goes with its windows.
    EXPECT_GE(during.userObjects - before.userObjects, 2);
    EXPECT_LE(during.userObjects - before.userObjects, 3);
    EXPECT_EQ(during.kernelHandles - before.kernelHandles, 10);
    EXPECT_EQ(during.committedBytes - before.committedBytes, 4 << 20);
    const ResourceCounts after = CountResources();
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_EQ(after.kernelHandles, before.kernelHandles);
    EXPECT_EQ(after.committedBytes, before.committedBytes);
}

// The meter counts KOR's own: its Map window and eleven controls at least, and more while its
// About dialog is open.
TEST(ResourceCounts, ResourceMeterCountsWhatKorHolds) {
    TempFolder folder;
    folder.AddDemoFile(L"Levels\\town.jpg");
    KorSession kor(folder.Path());
    ASSERT_TRUE(kor.MapWindow());
    ResourceMeter meter(kor.Process().Handle());
    const ResourceCounts closed = meter.Read();
    EXPECT_GE(closed.userObjects, 12);
    EXPECT_GT(closed.gdiObjects, 0);
    EXPECT_GT(closed.kernelHandles, 0);
    EXPECT_GT(closed.committedBytes, 1 << 20);

    PostMessageW(kor.Control(kAboutButton), BM_CLICK, 0, 0);
    HWND about = WaitForWindow(kor.Process().Id(), L"Information");
    ASSERT_TRUE(about);
    const ResourceCounts open = meter.Read();
    EXPECT_GE(open.userObjects, closed.userObjects + 4) << "the dialog, its viewer and two buttons";
    EXPECT_GT(open.gdiObjects, closed.gdiObjects);
    PostMessageW(about, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
    EXPECT_EQ(meter.Read().userObjects, closed.userObjects);
}
