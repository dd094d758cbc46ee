// poll-found: one poll tick with the game found (four reads) against four bare reads.
// tick-arrow-step: one poll tick in which the arrow moves one cell, with the image control's paint
// it causes, on a 1600 x 1000 map at zoom 0.978 with 300 markers in view, against four bare reads
// and one BitBlt of the two 20 x 20 squares the arrow left and entered. (The tick also writes the X
// read-out, within the tick; the edit control's own repaint of it is not timed.)
// poll-discovery: one tick while discovery runs with 40 other processes against a bare walk over
// the process list that opens and names each process.
// tick-follow: one tick at zoom 5, the party a cell further on, in which following scrolls the view,
// and the paint it causes; against the same ticks with following off.
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <memory>
#include <string>
#include <vector>

#include "app/map_window.h"
#include "common/bench_report.h"
#include "common/dib.h"
#include "common/win_handles.h"
#include "gamelink/player_poll.h"
#include "imagectrl/image_control.h"
#include "mapbase/map_state.h"
#include "mapbase/player_state.h"
#include "mapview/map_view.h"
#include "tools/testkit/kor_session.h"

namespace {

constexpr int kRuns = 101;

// The same open, read and close that every read of the game does, with nothing around it.
void BareReads(DWORD id, uint32_t address) {
    for (int i = 0; i < 4; ++i) {
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
        uint8_t byte = 0;
        ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address + i)), &byte, 1, nullptr);
        CloseHandle(process);
    }
}

// The plainest search: list the processes once and name every one.
void BareDiscovery() {
    DWORD ids[4096], bytes = 0;
    EnumProcesses(ids, sizeof ids, &bytes);
    for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
        if (HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i])) {
            HMODULE module;
            DWORD needed;
            char path[MAX_PATH];
            if (EnumProcessModules(process, &module, sizeof module, &needed)) {
                GetModuleFileNameExA(process, module, path, sizeof path);
            }
            CloseHandle(process);
        }
    }
}

// Medians of ticks in which the party walks a cell to the right each time, from where the view
// would scroll on every tick; the paint each tick causes is part of it.
double WalkingTicks(GameSimulator& game, bool follow) {
    SetFollowSetting(follow);
    std::vector<double> ticks;
    for (int i = 0; i < kRuns / 2; ++i) {
        game.Send("set 3 " + std::to_string(20 + i % 40) + " 20 2");
        ticks.push_back(Milliseconds([] {
            PollPlayerState(mapWindow);
            FollowParty(mapWindow);
            UpdateWindow(GetDlgItem(mapWindow, kImageControl));
        }));
    }
    return Median(ticks);
}

// 300 notes on level 3, on the 20 x 15 cells from column 1, row 30 up; the arrow walks among them.
void WriteNotes(const std::wstring& folder) {
    std::string csv = "\"X-axis\",\"Y-axis\",\"Level\",\"Comments\"\r\n";
    for (int i = 0; i < 300; ++i) {
        csv += std::to_string(1 + i % 20) + "," + std::to_string(30 + i / 20) + ",3,\"note\"\r\n";
    }
    WriteFileBytes(folder + L"\\annotate.csv", csv);
}

// The Map window shown, with its image control's client at `width` x `height`.
void ShowMapWindow(int width, int height) {
    HWND image = GetDlgItem(mapWindow, kImageControl);
    RECT frame, client;
    GetWindowRect(mapWindow, &frame);
    GetClientRect(image, &client);
    SetWindowPos(mapWindow, nullptr, 0, 0, frame.right - frame.left + width - client.right,
                 frame.bottom - frame.top + height - client.bottom, SWP_NOZORDER);
    ShowWindow(mapWindow, SW_SHOW);
}

void BenchArrowStep(GameSimulator& game) {
    HWND image = GetDlgItem(mapWindow, kImageControl);
    SendMessageW(GetDlgItem(mapWindow, kZoomSlider), TBM_SETPOS, TRUE, 978);
    ApplySliderZoom(mapWindow);
    RedrawWindow(mapWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);

    BitmapHandle squares = CreateTopDownDib(40, 20);
    MemoryDc memory(CreateCompatibleDC(nullptr));
    SelectionGuard selection(memory.Get(), squares.Get());
    WindowDc screen(image);
    std::vector<double> ticks, bares;
    for (int i = 0; i < kRuns; ++i) {
        game.Send("set 3 " + std::to_string(10 + i % 2) + " 35 2");  // one cell right, then back
        ticks.push_back(Milliseconds([image] {
            PollPlayerState(mapWindow);
            UpdateWindow(image);
            GdiFlush();
        }));
        RedrawWindow(mapWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);  // the read-out, untimed
        bares.push_back(Milliseconds([&] {
            BareReads(processId, baseAddress + 162);
            BitBlt(screen.Get(), 300, 300, 40, 20, memory.Get(), 0, 0, SRCCOPY);
            GdiFlush();
        }));
    }
    PrintBench("tick-arrow-step", Median(ticks), Median(bares), "ms");
}

}  // namespace

int main() {
    TempFolder folder;
    folder.AddDemoFile(L"Levels\\town.jpg");
    folder.AddDemoFile(L"Levels\\Level03.png");
    WriteNotes(folder.Path());
    SetCurrentDirectoryW(folder.Path().c_str());
    RegisterImageControlClass();
    townPath = L"Levels\\town.jpg<fit>";
    mapWindow = BuildMapWindow();
    MapWindowCallback(mapWindow, WM_INITDIALOG, 0, 0);
    KillTimer(mapWindow, kPollTimer);  // the bench drives the ticks itself

    {
        GameSimulator game(folder.Path());
        game.Send("set 3 10 20 2");
        PollPlayerState(mapWindow);  // discovery, and the level's map loaded once
        auto [tick, bare] = MediansInTurns(
            kRuns, [] { PollPlayerState(mapWindow); }, [] { BareReads(processId, baseAddress + 162); });
        PrintBench("poll-found", tick, bare, "ms");
        ShowMapWindow(1600, 1000);
        BenchArrowStep(game);

        SendDlgItemMessageW(mapWindow, kZoomSlider, TBM_SETPOS, TRUE, 5000);
        ApplySliderZoom(mapWindow);
        double following = WalkingTicks(game, true);
        double still = WalkingTicks(game, false);
        PrintBench("tick-follow", following, still, "ms");
    }

    // Forty other programs, named so that none of them is the game; with the party at cell 0, 0 the
    // poll runs discovery on every tick.
    std::wstring idle = folder.CopyIn(KOR_GAMESIM_PATH, L"idle.exe");
    std::vector<std::unique_ptr<GameSimulator>> others;
    for (int i = 0; i < 40; ++i) {
        others.push_back(std::make_unique<GameSimulator>(folder.Path(), idle));
        others.back()->Send("set 0 0 0 0");
    }
    playerState = {};
    auto [tick, bare] = MediansInTurns(
        kRuns / 2, [] { PollPlayerState(mapWindow); }, BareDiscovery);
    PrintBench("poll-discovery", tick, bare, "ms");

    DestroyWindow(mapWindow);
    return 0;
}
