// startup: KOR.exe started until the town picture first shows on the screen, against a minimal
// dialog program (this benchmark itself, started with "--dialog") started the same way until its
// first paint shows.
// idle-cpu: KOR's processor time over 60 s beside the stand-in game walking its demo party, in
// seconds per hour, against the stand-in game's own.
#include <windows.h>

#include <cstring>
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
constexpr int kRuns = 7;
constexpr double kSettledMs = 700;  // a screen unchanged this long shows the program's first picture
constexpr double kGiveUpMs = 20000;
constexpr int kSampleSide = 64;  // a square of this side, in the middle of what is watched

INT_PTR CALLBACK MinimalDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// The minimal dialog program: a dialog from an in-memory template, shown at once, as large as the
// Map window.
int RunMinimalDialog() {
    struct alignas(4) {
        DLGTEMPLATE header;
        WORD menu = 0, windowClass = 0;
        wchar_t caption[sizeof(kDialogCaption) / sizeof(wchar_t)];
    } dialog{};
    dialog.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
    dialog.header.x = 43;
    dialog.header.y = 58;
    dialog.header.cx = 444;
    dialog.header.cy = 419;
    std::memcpy(dialog.caption, kDialogCaption, sizeof(kDialogCaption));
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.header, nullptr, MinimalDialogProc, 0);
    return 0;
}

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

// The visible top-level window of the process with this caption, or nullptr.
HWND FindShown(DWORD processId, const wchar_t* caption) {
    for (HWND w = FindWindowExW(nullptr, nullptr, nullptr, caption); w;
         w = FindWindowExW(nullptr, w, nullptr, caption)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == processId && IsWindowVisible(w)) {
            return w;
        }
    }
    return nullptr;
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
        HWND window = FindShown(process.Id(), caption);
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
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    auto kor = [&] {
        return TimeToFirstPicture(KOR_EXE_PATH, L"", folder, kMapCaption,
                                  [](HWND map) { return ScreenRect(GetDlgItem(map, kImageControl)); });
    };
    auto dialog = [&] { return TimeToFirstPicture(self, L"--dialog", folder, kDialogCaption, ClientOnScreen); };
    kor();  // the first start of each warms the caches
    dialog();
    std::vector<double> ours, baseline;
    for (int i = 0; i < kRuns; ++i) {
        ours.push_back(kor());
        baseline.push_back(dialog());
    }
    PrintBench("startup", Median(ours), Median(baseline), "ms");
}

std::string ReadWholeFile(const std::wstring& path) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (file && ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr) && read > 0) {
        bytes.append(chunk, read);
    }
    return bytes;
}

// Processor seconds used by the running program whose command line holds `program`. Wine reports
// processor times only for the calling process, so they are read from Linux's /proc (drive Z:),
// for the process of that program in this benchmark's own Wine prefix.
double CpuSeconds(const std::string& program) {
    char prefix[MAX_PATH] = {};
    GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH);
    std::string ours = std::string("WINEPREFIX=") + prefix;
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileW(L"Z:\\proc\\*", &entry));
    if (!find || !*prefix) {
        return 0;
    }
    do {
        std::wstring folder = std::wstring(L"Z:\\proc\\") + entry.cFileName + L"\\";
        if (entry.cFileName[0] < L'0' || entry.cFileName[0] > L'9' ||
            ReadWholeFile(folder + L"cmdline").find(program) == std::string::npos) {
            continue;
        }
        std::string environment = ReadWholeFile(folder + L"environ");
        if ((std::string(1, '\0') + environment + '\0').find('\0' + ours + '\0') == std::string::npos) {
            continue;
        }
        // Fields 14 and 15 of stat, after the name in parentheses: user and system time in ticks of
        // 1/100 s.
        std::string stat = ReadWholeFile(folder + L"stat");
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i >= 14) {
                ticks += std::stod(field);
            }
        }
        return ticks / 100;
    } while (FindNextFileW(find.Get(), &entry));
    return 0;
}

// Copies every file of the demo folder `relative` (and below) into `folder`.
void AddDemoFolder(const TempFolder& folder, const std::wstring& relative) {
    WIN32_FIND_DATAW entry;
    std::wstring pattern = std::wstring(KOR_DEMO_DIR) + L"\\" + relative + L"*";
    FindHandle find(FindFirstFileW(pattern.c_str(), &entry));
    if (!find) {
        return;
    }
    do {
        std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            AddDemoFolder(folder, relative + name + L"\\");
        } else {
            folder.AddDemoFile(relative + name);
        }
    } while (FindNextFileW(find.Get(), &entry));
}

void BenchIdle(const std::wstring& folder) {
    constexpr int kSeconds = 60;
    ChildProcess game(KOR_GAMESIM_PATH, L"--demo", folder);
    ChildProcess kor(KOR_EXE_PATH, L"", folder);
    Sleep(kSeconds * 1000);
    double perHour = 3600.0 / kSeconds;
    PrintBench("idle-cpu", CpuSeconds("KOR.exe") * perHour, CpuSeconds("vorkal.exe") * perHour, "s/h");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--dialog") == 0) {
        return RunMinimalDialog();
    }
    TempFolder folder;
    AddDemoFolder(folder, L"");
    BenchStartup(folder.Path());
    BenchIdle(folder.Path());
    return 0;
}
