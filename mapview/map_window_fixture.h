// For tests that run the real Map window in their own process beside the stand-in game: a folder
// with the demo's town and first levels in both sets as the current folder, the Map window run by a
// script of steps, and small looks at its controls.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/map_window.h"
#include "common/win_text.h"
#include "imagectrl/image_control.h"
#include "imagectrl/view_geometry.h"
#include "mapbase/map_state.h"
#include "mapbase/player_state.h"
#include "tools/testkit/kor_session.h"
#include "tools/testkit/ui_script.h"

inline int loads;  // the image control was hidden for a load

inline LRESULT CALLBACK CountLoads(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_SHOWWINDOW && !wParam) {
        ++loads;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

inline HWND Image() {
    return GetDlgItem(mapWindow, kImageControl);
}
inline HWND Slider() {
    return GetDlgItem(mapWindow, kZoomSlider);
}

inline SIZE PictureSize() {
    LONG width = 0, height = 0;
    ZI_GetImageSizeFromControl(Image(), &width, &height);
    return {width, height};
}

// Where the image control shows its picture now.
inline ViewGeometry ImageView() {
    SIZE picture = PictureSize();
    RECT client{};
    GetClientRect(Image(), &client);
    return LayoutView(picture.cx, picture.cy, ZI_GetZoomValue(Image()), client.right, client.bottom,
                      ZI_GetXscroll(Image()), ZI_GetYscroll(Image()));
}

inline std::wstring Caption() {
    return WindowTextWide(mapWindow);
}

// The demo's regular maps are drawn on brown rock, the alternate set on blue.
inline bool ShowsAlternateSet() {
    COLORREF rock = GetPixel(ZI_GetDC(Image()), 700, 5);
    return GetBValue(rock) > GetRValue(rock) + 20;
}

// The user moves the slider's thumb to `position`.
inline void MoveSlider(int position, int code) {
    SendMessageW(Slider(), TBM_SETPOS, TRUE, position);
    SendMessageW(mapWindow, WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(Slider()));
}

struct View {
    float zoom;
    LONG x, y;
    bool operator==(const View&) const = default;
};
inline View CurrentView() {
    return {ZI_GetZoomValue(Image()), ZI_GetXscroll(Image()), ZI_GetYscroll(Image())};
}

inline HWND AnnotationDialog() {
    return FindWindowW(L"#32770", L"Annotation");
}

inline std::string Text(HWND dialog, int id) {
    char text[64] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

class MapView : public testing::Test {
protected:
    MapView() {
        for (const wchar_t* file :
             {L"Levels\\town.jpg", L"Levels\\Level01.png", L"Levels\\Level02.png", L"Levels\\Level03.png",
              L"Levels - YEL\\Level01.png", L"Levels - YEL\\Level02.png"}) {
            folder_.AddDemoFile(file);
        }
        GetCurrentDirectoryW(MAX_PATH, previousFolder_);
        SetCurrentDirectoryW(folder_.Path().c_str());
        RegisterImageControlClass();
        loads = 0;
    }
    ~MapView() override { SetCurrentDirectoryW(previousFolder_); }

    // Sends the game a command and waits until the poll has shown its level.
    UiStep Party(const std::string& command, const char* levelText) {
        return [=, this] {
            if (!sent_) {
                sent_ = game_.Send(command);
            }
            if (Text(mapWindow, kLevelReadout) != levelText) {
                return false;
            }
            sent_ = false;
            return true;
        };
    }

    // Sends the party to a cell and waits until a poll tick has read it there.
    UiStep PartyAt(int level, int x, int y, int facing = 2) {
        return [=, this] {
            if (!sent_) {
                sent_ = game_.Send("set " + std::to_string(level) + ' ' + std::to_string(x) + ' ' + std::to_string(y) +
                                   ' ' + std::to_string(facing));
            }
            if (playerState.level != level || playerState.x != x || playerState.y != y) {
                return false;
            }
            sent_ = false;
            return true;
        };
    }

    void Run(std::vector<UiStep> steps) {
        steps.insert(steps.begin(), [] {  // the window is up and has polled once
            if (!mapWindow || !IsWindowVisible(mapWindow) ||
                GetWindowTextLengthA(GetDlgItem(mapWindow, kLevelReadout)) == 0) {
                return false;
            }
            SetWindowSubclass(Image(), CountLoads, 1, 0);
            return true;
        });
        steps.push_back([] {
            PostMessageW(mapWindow, WM_COMMAND, MAKEWPARAM(kExitButton, BN_CLICKED), 0);
            return true;
        });
        RunWithSteps(RunMapWindow, std::move(steps), [] {
            if (HWND annotation = AnnotationDialog()) {
                PostMessageW(annotation, WM_COMMAND, IDCANCEL, 0);
            }
            PostMessageW(mapWindow, WM_COMMAND, IDCANCEL, 0);
        });
        mapWindow = nullptr;
    }

    TempFolder folder_;
    wchar_t previousFolder_[MAX_PATH] = {};
    GameSimulator game_{folder_.Path()};
    bool sent_ = false;
};
