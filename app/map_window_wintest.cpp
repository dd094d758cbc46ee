#include "app/map_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "annotations/annotations.h"
#include "common/dib.h"
#include "common/win_handles.h"
#include "imagectrl/image_control.h"
#include "mapbase/map_state.h"
#include "mapview/map_view.h"
#include "tools/testkit/kor_session.h"
#include "tools/testkit/ui_script.h"

namespace {

// The dialog font ("MS Sans Serif", 8 points at 96 dots per inch) has base units of 6 x 13 pixels.
RECT Pixels(int x, int y, int width, int height) {
    return {MulDiv(x, 6, 4), MulDiv(y, 13, 8), MulDiv(x, 6, 4) + MulDiv(width, 6, 4),
            MulDiv(y, 13, 8) + MulDiv(height, 13, 8)};
}

RECT ClientRectOf(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return _wcsupr(name);
}

std::wstring WideText(HWND window) {
    wchar_t text[512] = {};
    SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return text;
}

// How many pixels of the screen within `rect` are dark (text, frames), as the display shows them.
int DarkPixelsOnScreen(const RECT& rect) {
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    uint32_t* pixels = nullptr;
    BitmapHandle copy = CreateTopDownDib(width, height, &pixels);
    MemoryDc dc(CreateCompatibleDC(nullptr));
    SelectionGuard selected(dc.Get(), copy.Get());
    WindowDc screen(nullptr);
    BitBlt(dc.Get(), 0, 0, width, height, screen.Get(), rect.left, rect.top, SRCCOPY);
    GdiFlush();
    int dark = 0;
    for (int i = 0; i < width * height; ++i) {
        uint32_t p = pixels[i];
        dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300;
    }
    return dark;
}

// A prepared folder with the town picture, and KOR.exe running in it.
class MapWindow : public testing::Test {
protected:
    MapWindow() { folder_.AddDemoFile(L"Levels\\town.jpg"); }

    void WriteIni(const std::string& text) const { folder_.WriteBytes(L"KOR.ini", text); }
    std::string IniText() const { return folder_.ReadBytes(L"KOR.ini"); }

    // KOR as the player finds it with this KOR.ini: where its window is, whether it is maximised
    // and whether "YEL Version" is checked. Then Exit, which writes KOR.ini.
    struct Reopened {
        RECT frame;
        bool maximized;
        LRESULT alternate;
    };
    Reopened Reopen() const {
        KorSession kor(folder_.Path());
        Reopened seen{};
        GetWindowRect(kor.MapWindow(), &seen.frame);
        seen.maximized = IsZoomed(kor.MapWindow());
        seen.alternate = SendMessageW(kor.Control(kAlternateSetBox), BM_GETCHECK, 0, 0);
        kor.Exit();
        EXPECT_EQ(kor.Process().WaitForExit(), 0u);
        return seen;
    }

    TempFolder folder_;
};

}  // namespace

TEST(StartUp, WithoutTheTownPictureOnlyTheErrorBoxShowsAndTheProgramEnds) {
    TempFolder empty;
    ChildProcess kor(KOR_EXE_PATH, L"", empty.Path());
    HWND box = WaitForWindow(kor.Id(), L"WEX");
    ASSERT_TRUE(box);
    EXPECT_EQ(WideText(GetDlgItem(box, 0xFFFF)),
              L"KOR needs to have the original\r\ndirectory structure retained\r\nwhile unarchiving.\r\n\r\n"
              L"Read the KOR.txt for more\r\ninformation.");
    EXPECT_FALSE(FindWindowW(nullptr, kMapCaption));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(kor.WaitForExit(), 0u);
}

namespace {

BOOL CALLBACK FindIconControl(HWND child, LPARAM found) {
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        *reinterpret_cast<HICON*>(found) = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// In this process, where the box's icon can be compared with the system's own.
TEST(StartUp, TheErrorBoxShowsTheErrorIcon) {
    TempFolder empty;
    wchar_t previousFolder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previousFolder);
    SetCurrentDirectoryW(empty.Path().c_str());
    auto box = [] { return FindWindowW(L"#32770", L"WEX"); };
    HICON shown = nullptr;
    RunWithSteps(RunMapWindow, {[&] {
                     if (!box()) {
                         return false;
                     }
                     EnumChildWindows(box(), FindIconControl, reinterpret_cast<LPARAM>(&shown));
                     PostMessageW(box(), WM_COMMAND, IDOK, 0);
                     return true;
                 }},
                 [&] { PostMessageW(box(), WM_COMMAND, IDOK, 0); });
    SetCurrentDirectoryW(previousFolder);
    EXPECT_TRUE(shown);
    EXPECT_EQ(shown, LoadIconA(nullptr, IDI_ERROR));
}

TEST_F(MapWindow, HasItsCaptionStylesAndControlsInTabOrder) {
    KorSession kor(folder_.Path());
    HWND map = kor.MapWindow();
    ASSERT_TRUE(map);
    EXPECT_EQ(WideText(map), L"Vorkal Map Viewer v12.24.16");
    // WS_VISIBLE and WS_CLIPSIBLINGS come from showing it; the rest is the layer's style.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(map, GWL_STYLE)) & ~WS_CLIPSIBLINGS, 0x94CF00D4u & ~WS_CLIPSIBLINGS);
    EXPECT_TRUE(GetWindowLongW(map, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    RECT client;
    GetClientRect(map, &client);
    EXPECT_EQ(client.right, 666);
    EXPECT_EQ(client.bottom, 681);
    // Without an owner, 43, 58 is a screen position: that of the client area's corner.
    POINT corner{0, 0};
    ClientToScreen(map, &corner);
    const RECT position = Pixels(43, 58, 0, 0);
    EXPECT_EQ(corner.x, position.left);
    EXPECT_EQ(corner.y, position.top);

    const struct {
        int id;
        const wchar_t* className;
        const wchar_t* text;
        int x, y, width, height;
        DWORD style, exStyle;
    } controls[] = {
        {1000, L"STATIC", L"Horizontal", 5, 7, 35, 10, 0x50000000, 0x1000},
        {1001, L"EDIT", nullptr, 45, 5, 30, 13, 0x58010080, 0x200},
        {1002, L"STATIC", L"Vertical", 75, 7, 35, 10, 0x50000000, 0x1000},
        {1003, L"EDIT", nullptr, 115, 5, 30, 13, 0x58010080, 0x200},
        {1004, L"STATIC", L"Level", 145, 7, 35, 10, 0x50000000, 0x1000},
        {1005, L"EDIT", nullptr, 185, 5, 30, 13, 0x58010080, 0x200},
        {1006, L"BUTTON", L"YEL Version", 230, 7, 65, 10, 0x50010003, 0},
        {1007, L"BUTTON", L"&About", 315, 5, 50, 15, 0x50010000, 0},
        {1008, L"BUTTON", L"E&xit", 375, 5, 50, 15, 0x50010000, 0},
        {1009, L"MSCTLS_TRACKBAR32", nullptr, 0, 25, 15, 390, 0x50010003, 0},
        {1010, L"ZIMAGECTRL", nullptr, 15, 25, 423, 391, 0x50000000, 0},
    };
    HWND previous = nullptr;
    for (const auto& c : controls) {
        HWND control = GetDlgItem(map, c.id);
        ASSERT_TRUE(control) << c.id;
        EXPECT_EQ(ClassOf(control), c.className) << c.id;
        if (c.text) {
            EXPECT_EQ(WideText(control), c.text) << c.id;
        }
        // The enabled state of the read-outs and the slider, and the scroll bars of the map, change
        // at run time; the class's own bits (the trackbar's) are not the layer's business.
        DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
        DWORD changing = WS_CLIPSIBLINGS | WS_DISABLED | WS_HSCROLL | WS_VSCROLL;
        EXPECT_EQ(style & ~changing & 0xFFFF0000, c.style & ~changing & 0xFFFF0000) << c.id;
        EXPECT_EQ(style & 0xFFFF & c.style, c.style & 0xFFFF) << c.id;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(control, GWL_EXSTYLE)) & ~WS_EX_NOPARENTNOTIFY, c.exStyle) << c.id;
        RECT expected = Pixels(c.x, c.y, c.width, c.height), actual = ClientRectOf(control);
        EXPECT_TRUE(EqualRect(&expected, &actual))
            << c.id << ": " << actual.left << "," << actual.top << " " << actual.right << "," << actual.bottom;
        // Creation order is the z-order, which is the tab order.
        EXPECT_EQ(GetWindow(control, GW_HWNDPREV), previous) << c.id;
        previous = control;
    }
    EXPECT_EQ(WideText(GetDlgItem(map, kLevelReadout)), L"Town");
}

TEST_F(MapWindow, CannotShrinkBelowItsOpeningSizeAndItsControlsFollowTheEdges) {
    KorSession kor(folder_.Path());
    HWND map = kor.MapWindow();
    ASSERT_TRUE(map);
    RECT minimum{0, 0, 666, 681};
    AdjustWindowRectEx(&minimum, 0x00CF0000, FALSE, 0x00040100);
    SetWindowPos(map, nullptr, 0, 0, 200, 200, SWP_NOMOVE | SWP_NOZORDER);
    RECT frame;
    GetWindowRect(map, &frame);
    EXPECT_EQ(frame.right - frame.left, minimum.right - minimum.left);
    EXPECT_EQ(frame.bottom - frame.top, minimum.bottom - minimum.top);

    RECT imageBefore = ClientRectOf(kor.Control(kImageControl)), sliderBefore = ClientRectOf(kor.Control(kZoomSlider)),
         aboutBefore = ClientRectOf(kor.Control(kAboutButton)), exitBefore = ClientRectOf(kor.Control(kExitButton)),
         boxBefore = ClientRectOf(kor.Control(kAlternateSetBox));
    SetWindowPos(map, nullptr, 0, 0, frame.right - frame.left + 200, frame.bottom - frame.top + 150,
                 SWP_NOMOVE | SWP_NOZORDER);
    RECT image = ClientRectOf(kor.Control(kImageControl)), slider = ClientRectOf(kor.Control(kZoomSlider)),
         about = ClientRectOf(kor.Control(kAboutButton)), exit = ClientRectOf(kor.Control(kExitButton)),
         box = ClientRectOf(kor.Control(kAlternateSetBox));
    EXPECT_EQ(image.left, imageBefore.left);
    EXPECT_EQ(image.right, imageBefore.right + 200);
    EXPECT_EQ(image.bottom, imageBefore.bottom + 150);
    EXPECT_EQ(slider.right, sliderBefore.right);
    EXPECT_EQ(slider.bottom, sliderBefore.bottom + 150);
    EXPECT_EQ(about.left, aboutBefore.left + 200);
    EXPECT_EQ(exit.left, exitBefore.left + 200);
    EXPECT_EQ(exit.top, exitBefore.top);
    EXPECT_TRUE(EqualRect(&box, &boxBefore));
}

TEST_F(MapWindow, ExitEscAndTheCloseBoxEachEndTheProgramWithZero) {
    for (int way = 0; way < 3; ++way) {
        KorSession kor(folder_.Path());
        HWND map = kor.MapWindow();
        ASSERT_TRUE(map) << way;
        switch (way) {
            case 0:
                kor.Exit();
                break;
            case 1:  // the dialog manager turns Esc into IDCANCEL
                PostMessageW(kor.Control(kAlternateSetBox), WM_KEYDOWN, VK_ESCAPE, 1);
                break;
            case 2:
                PostMessageW(map, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
        }
        EXPECT_EQ(kor.Process().WaitForExit(), 0u) << way;
    }
}

TEST_F(MapWindow, GivesTheFocusBackAfterAnotherWindowWasActive) {
    KorSession kor(folder_.Path());
    HWND map = kor.MapWindow();
    ASSERT_TRUE(map);
    DWORD korThread = GetWindowThreadProcessId(map, nullptr);
    auto focus = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(korThread, &info);
        return info.hwndFocus;
    };
    SetForegroundWindow(map);
    // Tab from the checkbox (the first tab stop) to the About button.
    ASSERT_TRUE(WaitUntil([&] { return focus() == kor.Control(kAlternateSetBox); }));
    PostMessageW(kor.Control(kAlternateSetBox), WM_KEYDOWN, VK_TAB, 1);
    ASSERT_TRUE(WaitUntil([&] { return focus() == kor.Control(kAboutButton); }));

    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    // Activation under Wine without a window manager can be overtaken by a late focus event from the
    // X server; asking again until the window is in front keeps the test about KOR, not about X.
    auto bringToFront = [](HWND window) {
        return WaitUntil([&] {
            if (GetForegroundWindow() != window) {
                SetForegroundWindow(window);
            }
            return GetForegroundWindow() == window;
        });
    };
    ASSERT_TRUE(bringToFront(other));
    ASSERT_TRUE(bringToFront(map));
    EXPECT_TRUE(WaitUntil([&] { return focus() == kor.Control(kAboutButton); })) << "focus on " << focus();
    DestroyWindow(other);
}

TEST_F(MapWindow, ReopensWhereKorIniSaysAndKeepsItsSettingsThere) {
    RECT standard = Reopen().frame;  // no KOR.ini: the default place, and KOR.ini is written at Exit
    EXPECT_NE(IniText().find("[Map window]"), std::string::npos);

    const std::string kept =
        "; KOR's settings, written when KOR closes.\r\n[Map window]\r\nplace=100 120 1000 920\r\nzoom=2500\r\n"
        "YEL version=yes\r\nfollow the party=no\r\n";
    WriteIni(kept);
    Reopened seen = Reopen();
    RECT expected{100, 120, 1000, 920};
    EXPECT_TRUE(EqualRect(&seen.frame, &expected));
    EXPECT_FALSE(seen.maximized);
    EXPECT_EQ(seen.alternate, BST_CHECKED);
    EXPECT_EQ(IniText(), kept) << "what this run did not change is written back as it was";

    WriteIni("[Map window]\r\nplace=100 120 1000 920 maximized\r\n");
    EXPECT_TRUE(Reopen().maximized);

    const char* unusable[] = {
        "", "\x7f\x45\x4c\x46\x01\x01\x01\0\0garbage\n[Map window\nplace=1,2,3,4\n",
        "[Map window]\r\nplace=-30000 -30000 -29000 -29000\r\n",  // on no monitor now
    };
    for (const char* text : unusable) {
        WriteIni(text);
        seen = Reopen();
        EXPECT_TRUE(EqualRect(&seen.frame, &standard)) << text;
        EXPECT_EQ(seen.alternate, BST_UNCHECKED) << text;
    }
}

TEST_F(MapWindow, AfterMaximisingEveryControlIsDrawn) {
    KorSession kor(folder_.Path());
    HWND map = kor.MapWindow();
    ASSERT_TRUE(map);
    RECT normal;
    GetWindowRect(kor.Control(kAboutButton), &normal);
    ASSERT_TRUE(WaitUntil([&] { return DarkPixelsOnScreen(normal) > 40; }));  // the window has painted
    PostMessageW(map, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_TRUE(WaitUntil([&] {  // maximised, and the buttons moved to the right edge
        RECT about;
        GetWindowRect(kor.Control(kAboutButton), &about);
        return IsZoomed(map) && about.left > normal.left + 200;
    }));
    for (int id : {kAboutButton, kExitButton}) {
        RECT button;
        GetWindowRect(kor.Control(id), &button);
        // The frame and the caption of a drawn button; the dialog's bare background has none.
        EXPECT_TRUE(WaitUntil([&] { return DarkPixelsOnScreen(button) > 40; }, 5000)) << id;
    }
}

// In this process: the chest icon in both sizes, and the set-up queues the first poll at once,
// beside the 250 ms timer.
TEST_F(MapWindow, HasTheChestIconAndQueuesTheFirstPollAtOnce) {
    RegisterImageControlClass();
    townPath = L"Z:\\nowhere\\Levels\\town.jpg<fit>";
    HWND window = BuildMapWindow();
    ASSERT_TRUE(window);
    HICON chest = LoadIconA(GetModuleHandleA(nullptr), "CHEST");
    ASSERT_TRUE(chest);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)), chest);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)), chest);
    MapWindowCallback(window, WM_INITDIALOG, 0, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(message.wParam, kPollTimer);
    EXPECT_TRUE(KillTimer(window, kPollTimer));  // and the timer itself runs
    DestroyWindow(window);
}

namespace {

// A folder name that no ANSI code page holds whole: German, Russian and Greek letters.
constexpr wchar_t kForeignName[] =
    L"J\u00fcrgen \u0418\u0433\u0440\u044b \u03a0\u03b1\u03b9\u03c7\u03bd\u03af\u03b4\u03b9\u03b1";

// More than one colour along the control's diagonal on screen: a picture, not the empty background.
bool ShowsAPicture(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    HDC screen = GetDC(nullptr);
    COLORREF first = GetPixel(screen, rect.left + 4, rect.top + 4);
    bool differs = false;
    for (int step = 1; step < 40 && !differs; ++step) {
        differs = GetPixel(screen, rect.left + 4 + (rect.right - rect.left - 8) * step / 40,
                           rect.top + 4 + (rect.bottom - rect.top - 8) * step / 40) != first;
    }
    ReleaseDC(nullptr, screen);
    return differs;
}

// Right-clicks the map at `point` and waits for the Annotation dialog of KOR's process.
HWND OpenAnnotationDialog(KorSession& kor, POINT point) {
    PostMessageW(kor.Control(kImageControl), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
    return WaitForWindow(kor.Process().Id(), L"Annotation");
}

}  // namespace

TEST(AnyFolderName, ShowsTheMapsAndKeepsANoteAcrossARestart) {
    TempFolder temp;
    const std::wstring folder = temp.Path() + L"\\" + kForeignName;
    for (const wchar_t* picture : {L"Levels\\town.jpg", L"Levels\\Level01.png"}) {
        temp.CopyIn(std::wstring(KOR_DEMO_DIR) + L"\\" + picture, std::wstring(kForeignName) + L"\\" + picture);
    }
    // The same view of level 1 in both runs, so that one client point is one cell: zoom 1 from
    // the start, and the view left where the level's load puts it.
    WriteFileBytes(folder + L"\\KOR.ini", "[Map window]\r\nzoom=1000\r\nfollow the party=no\r\n");
    const POINT cell{300, 300};
    GameSimulator game(folder);
    {
        KorSession kor(folder);
        ASSERT_TRUE(kor.MapWindow()) << "no Map window: the town picture was not found";
        EXPECT_EQ(WideText(kor.Control(kImageControl)), folder + L"\\Levels\\town.jpg<fit>");
        EXPECT_TRUE(WaitUntil([&] { return ShowsAPicture(kor.Control(kImageControl)); }));

        // The slider gets its range once a level picture has loaded.
        ASSERT_TRUE(game.Send("set 1 10 20 2"));
        EXPECT_TRUE(WaitUntil([&] { return SendMessageW(kor.Control(kZoomSlider), TBM_GETRANGEMAX, 0, 0) == 5000; }));

        HWND dialog = OpenAnnotationDialog(kor, cell);
        ASSERT_TRUE(dialog);
        SendMessageW(GetDlgItem(dialog, kCommentBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Lever here"));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kSaveButton, BN_CLICKED), 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
        EXPECT_NE(ReadFileBytes(folder + L"\\annotate.csv").find(",1,\"Lever here\"\r\n"), std::string::npos);
        kor.Exit();
        EXPECT_EQ(kor.Process().WaitForExit(), 0u);
    }
    KorSession kor(folder);
    ASSERT_TRUE(kor.MapWindow());
    ASSERT_TRUE(WaitUntil([&] { return kor.ControlText(kLevelReadout) == " 1"; }));
    HWND dialog = OpenAnnotationDialog(kor, cell);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(WideText(GetDlgItem(dialog, kCommentBox)), L"Lever here");
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}
