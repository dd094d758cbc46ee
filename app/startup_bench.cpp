// startup: KOR.exe started until the town picture first shows on the screen, against the smallest
// dialog program (minimal_dialog.exe) started the same way until its first paint shows.
// idle-cpu: KOR's processor time over 60 s beside the stand-in game walking its demo party (from
// two seconds after KOR's start), in seconds per hour, against the stand-in game's own.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/bench_report.h"
#include "common/dib.h"
#include "common/win_handles.h"
#include "mapbase/map_state.h"
#include "tools/testkit/kor_session.h"

namespace {

constexpr wchar_t kDialogCaption[] = L"startup baseline";
constexpr int kRuns = 11;
constexpr double kSettledMs = 500;  // a screen unchanged this long shows the program's first picture
constexpr double kGiveUpMs = 20000;
constexpr int kSampleSide = 64;  // a square of this side, in the middle of what is watched

// A hash of the screen's pixels in the middle of `area`.
uint64_t SampleScreen(const RECT& area) {
    int left = (area.left + area.right - kSampleSide) / 2, top = (area.top + area.bottom - kSampleSide) / 2;
    uint32_t* bits = nullptr;
    BitmapHandle bitmap = CreateTopDownDib(kSampleSide, kSampleSide, &bits);
    MemoryDc memory(CreateCompatibleDC(nullptr));
    {
        SelectionGuard selection(memory.Get(), bitmap.Get());
        WindowDc screen(nullptr);
        BitBlt(memory.Get(), 0, 0, kSampleSide, kSampleSide, screen.Get(), left, top, SRCCOPY);
    }
    GdiFlush();
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < kSampleSide * kSampleSide; ++i) {
        hash = (hash ^ (bits[i] & 0xFFFFFF)) * 1099511628211ull;
    }
    return hash;
}

// Milliseconds from starting the program until the screen, where `watched` of its window lies,
// first showed what it then kept showing. `watched` gives the screen rectangle to watch in the
// window found, or nothing while there is none yet.
template <typename F>
double TimeToFirstPicture(const std::wstring& program,
                          const std::wstring& arguments,
                          const std::wstring& folder,
                          const wchar_t* caption,
                          F watched) {
    double start = BenchNow();
    ChildProcess process(program, arguments, folder);
    double shownSince = 0, now = 0;
    std::optional<uint64_t> shown;
    while ((now = (BenchNow() - start) * 1000) < kGiveUpMs) {
        HWND window = FindProcessWindow(process.Id(), caption);
        std::optional<RECT> area = window ? watched(window) : std::nullopt;
        if (area) {
            uint64_t sample = SampleScreen(*area);
            if (sample != shown) {
                shown = sample;
                shownSince = now;
            } else if (now - shownSince >= kSettledMs) {
                return shownSince;
            }
        }
        Sleep(1);
    }
    return kGiveUpMs;
}

std::optional<RECT> ScreenRect(HWND window) {
    RECT rect;
    if (!window || !GetWindowRect(window, &rect)) {
        return std::nullopt;
    }
    return rect;
}

std::optional<RECT> ClientOnScreen(HWND window) {
    RECT rect;
    if (!GetClientRect(window, &rect)) {
        return std::nullopt;
    }
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void BenchStartup(const std::wstring& folder) {
    auto kor = [&] {
        return TimeToFirstPicture(KOR_EXE_PATH, L"", folder, kMapCaption,
                                  [](HWND map) { return ScreenRect(GetDlgItem(map, kImageControl)); });
    };
    auto dialog = [&] {
        return TimeToFirstPicture(KOR_MINIMAL_DIALOG_PATH, L"", folder, kDialogCaption, ClientOnScreen);
    };
    kor();  // the first start of each warms the caches
    dialog();
    std::vector<double> ours, baseline;
    for (int i = 0; i < kRuns; ++i) {
        ours.push_back(kor());
        baseline.push_back(dialog());
    }
    PrintBench("startup", Median(ours), Median(baseline), "ms");
}

// The /proc folder (drive Z:) of the running program whose command line holds `program`, in this
// benchmark's own Wine prefix; empty when there is none. Wine reports processor times only for the
// calling process, so other processes' are read from Linux's /proc.
std::wstring ProcFolder(const std::string& program) {
    char prefix[MAX_PATH] = {};
    GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH);
    std::string ours = std::string(1, '\0') + "WINEPREFIX=" + prefix + '\0';
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileW(L"Z:\\proc\\*", &entry));
    if (!find || !*prefix) {
        return {};
    }
    do {
        std::wstring folder = std::wstring(L"Z:\\proc\\") + entry.cFileName + L"\\";
        if (entry.cFileName[0] >= L'0' && entry.cFileName[0] <= L'9' &&
            ReadFileBytes(folder + L"cmdline").find(program) != std::string::npos &&
            ('\0' + ReadFileBytes(folder + L"environ")).find(ours) != std::string::npos) {
            return folder;
        }
    } while (FindNextFileW(find.Get(), &entry));
    return {};
}

// Processor seconds used so far by the process of a /proc folder: fields 14 and 15 of its stat,
// after the name in parentheses, in ticks of 1/100 s.
double CpuSeconds(const std::wstring& procFolder) {
    std::string stat = ReadFileBytes(procFolder + L"stat");
    size_t name = stat.rfind(')');
    if (procFolder.empty() || name == std::string::npos) {
        std::fprintf(stderr, "idle-cpu: a process was not found\n");
        return 0;
    }
    std::istringstream fields(stat.substr(name + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) {
            ticks += std::stod(field);
        }
    }
    return ticks / 100;
}

void BenchIdle(const std::wstring& folder) {
    constexpr int kSeconds = 60;
    ChildProcess game(KOR_GAMESIM_PATH, L"--demo", folder);
    ChildProcess kor(KOR_EXE_PATH, L"", folder);
    std::wstring korProc, gameProc;
    WaitUntil([&] {
        korProc = ProcFolder("KOR.exe");
        gameProc = ProcFolder("vorkal.exe");
        return !korProc.empty() && !gameProc.empty();
    });
    Sleep(2000);  // past KOR's start-up
    double korBefore = CpuSeconds(korProc), gameBefore = CpuSeconds(gameProc);
    Sleep(kSeconds * 1000);
    double perHour = 3600.0 / kSeconds;
    PrintBench("idle-cpu", (CpuSeconds(korProc) - korBefore) * perHour, (CpuSeconds(gameProc) - gameBefore) * perHour,
               "s/h");
}

}  // namespace

int main() {
    TempFolder folder;
    folder.AddWholeDemo();
    BenchStartup(folder.Path());
    BenchIdle(folder.Path());
    return 0;
}
