// kor_readouts.exe, for the tests that start KOR from a shell (the Linux launcher, the release's
// demo). It watches the read-outs of the KOR Map window that runs under this program's own
// wineserver, so it also tells whether KOR joined the Wine prefix it was meant to.
//
//   kor_readouts.exe X Y LEVEL [--close]   waits until the read-outs show X, Y and LEVEL ("Town" for 0)
//   kor_readouts.exe --moving [--close]    waits until they have shown three different cells
//
// It prints what the read-outs showed last and ends with 0 when they did as asked within a minute,
// else with 1. --close then ends KOR with its Exit button.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "mapbase/map_state.h"
#include "tools/testkit/kor_session.h"

namespace {

std::string Trimmed(const std::string& text) {
    size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

}  // namespace

int main(int argc, char** argv) {
    bool moving = false, close = false;
    std::string expected;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--moving") {
            moving = true;
        } else if (argument == "--close") {
            close = true;
        } else {
            expected.append(expected.empty() ? "" : " ").append(argument);
        }
    }
    HWND map = nullptr;
    std::string shown;
    std::set<std::string> cells;
    bool done = WaitUntil(
        [&] {
            map = FindWindowW(nullptr, kMapCaption);
            if (!map) {
                return false;
            }
            shown = Trimmed(ControlTextOf(GetDlgItem(map, kXReadout))) + " " +
                    Trimmed(ControlTextOf(GetDlgItem(map, kYReadout))) + " " +
                    Trimmed(ControlTextOf(GetDlgItem(map, kLevelReadout)));
            cells.insert(shown);
            return moving ? cells.size() >= 3 : shown == expected;
        },
        60000);
    std::printf("kor_readouts: %s\n", map ? ("the read-outs show " + shown).c_str() : "no KOR Map window");
    if (done && close) {
        PostMessageW(map, WM_COMMAND, MAKEWPARAM(kExitButton, BN_CLICKED), 0);
    }
    return done ? 0 : 1;
}
