// poll-found: one poll tick with the game found (four reads) against four bare reads.
// poll-discovery: one tick while discovery runs with 40 other processes against a bare walk over
// the process list that opens and names each process.
// tick-follow: one tick at zoom 5, the party a cell further on, in which following scrolls the view,
// and the paint it causes; against the same ticks with following off.
#include <windows.h>

#include <psapi.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "app/map_window.h"
#include "common/bench_report.h"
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

}  // namespace

int main() {
    TempFolder folder;
    folder.AddDemoFile(L"Levels\\town.jpg");
    folder.AddDemoFile(L"Levels\\Level03.png");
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

        ShowWindow(mapWindow, SW_SHOW);
        SendDlgItemMessageW(mapWindow, kZoomSlider, TBM_SETPOS, TRUE, 5000);
        ApplySliderZoom(mapWindow);
        double following = WalkingTicks(game, true);
        double still = WalkingTicks(game, false);
        PrintBench("tick-follow", following, still, "ms");
        ShowWindow(mapWindow, SW_HIDE);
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
