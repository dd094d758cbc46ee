/*
 * Tests for the RRButton window class, run against real Win32 windows, real painting and real
 * input. The suite registers the class once and writes solid-colour icon and bitmap files into the
 * temporary folder, which it makes the current directory. Each test gets a fresh recording parent
 * whose received messages collect in `notices`. Tests send RRBM_ and standard messages, then check
 * the button's internal record through RRButtonRecordOf, the pixels of a `Shot`, or the notices
 * the parent heard. Some tests hook GDI calls or track resources to catch leaks and painting that
 * goes on after the button is destroyed.
 */
#include "rrbutton/rrbutton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "common/win_handles.h"
#include "dialogs/dialog_layer.h"
#include "rrbutton/button_look.h"
#include "rrbutton/rrbutton_api.h"
#include "rrbutton/test_hooks.h"
#include "rrbutton/test_support.h"

namespace {

// Pure primaries, so that each image can be recognised in a shot by exact pixel colour and counted
// without mixing with the frame or text colours.
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
// Painted over the client area before a paint, so any pixel still this colour afterwards was not
// touched by the button.
constexpr COLORREF kMarker = RGB(255, 0, 255);

// Fixture shared by every single-button test: it owns the parent window and offers helpers to
// create buttons, read their records and count the parent's notices.
class RRButton : public testing::Test {
protected:
    // Runs once per suite. The current directory must be set before the files are written, because
    // both the writers and the later loads use bare relative names such as "red.ico".
    static void SetUpTestSuite() {
        InitRRButtonClass();
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        SetCurrentDirectoryA(folder);
        WriteIconFile("red.ico", kRed);
        WriteIconFile("green.ico", kGreen);
        WriteIconFile("blue.ico", kBlue);
        WriteBitmapFile("red.bmp", kRed);
    }
    // A new parent for each test, and a cleared notice list, so that messages from earlier tests
    // never count.
    void SetUp() override {
        parent_ = CreateRecordingParent(100, 100, 600, 300);
        notices.clear();
    }
    // Destroying the parent also destroys its child buttons; the pump lets the queued messages of
    // that teardown be handled before the next test starts.
    void TearDown() override {
        DestroyWindow(parent_);
        Pump();
    }

    // Creates a button of the tested class with `id` passed as the child's control ID. The default
    // style is a visible tab stop, so the button paints while it is being created.
    HWND Make(int id,
              const char* text,
              int x,
              int y,
              int width,
              int height,
              DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP) {
        HWND button =
            CreateWindowExA(0, kRRButtonClass, text, style, x, y, width, height, parent_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
        // Pumping lets the first paint happen, and the clear then drops its look notification, so
        // each test counts only the notices its own actions cause.
        Pump();
        notices.clear();
        return button;
    }
    // Dereferences the record without a check, so it must only be called for a live button of this
    // class.
    static RRButtonRecord& R(HWND button) { return *RRButtonRecordOf(button); }
    // Counts how many recorded parent notices carry `message`, whatever their parameters.
    static int Count(UINT message) {
        return static_cast<int>(
            std::count_if(notices.begin(), notices.end(), [message](const Notice& n) { return n.message == message; }));
    }
    // A click reaches the parent as WM_COMMAND, so counting those counts clicks.
    static int Clicks() { return Count(WM_COMMAND); }
    static LRESULT Send(HWND button, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageA(button, message, wParam, lParam);
    }

    HWND parent_ = nullptr;
};

// Tells whether an icon handle still refers to a live icon. GetIconInfo fails on a destroyed one;
// on success it hands back bitmaps that the caller must delete, which the two DeleteObject calls
// do.
bool IconAlive(HANDLE icon) {
    ICONINFO info{};
    if (!GetIconInfo(static_cast<HICON>(icon), &info)) {
        return false;
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

}  // namespace

// Created without WS_VISIBLE and without the Make helper, so nothing is painted before the first
// checks and the starting values can be seen as WM_CREATE left them.
TEST_F(RRButton, CreationGivesEveryFieldItsStartingValue) {
    HWND button = CreateWindowExA(0, kRRButtonClass, "Go", WS_CHILD, 10, 10, 80, 24, parent_,
                                  reinterpret_cast<HMENU>(77), GetModuleHandleA(nullptr), nullptr);
    const RRButtonRecord& r = R(button);
    EXPECT_EQ(r.hwnd, button);
    EXPECT_EQ(r.id, 77);
    EXPECT_EQ(r.parent, parent_);
    EXPECT_EQ(r.resourceModule, GetModuleHandleA(nullptr));  // no VURIZODA.DLL in this process
    EXPECT_EQ(r.corner, 5);
    EXPECT_TRUE(r.region);
    EXPECT_EQ(r.cursor, LoadCursorA(nullptr, IDC_ARROW));
    // The face starts as a value derived from the system button face rather than the system colour
    // itself; the test of frames depends on the two being different.
    EXPECT_EQ(r.faceColor, NewFaceColor(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(r.textBkMode, TRANSPARENT);
    EXPECT_EQ(r.textBkColor, r.faceColor);
    for (COLORREF color : {r.textColor, r.hotTextColor, r.pressedTextColor}) {
        EXPECT_EQ(color, GetSysColor(COLOR_BTNTEXT));
    }
    EXPECT_EQ(r.interactive, 1);
    EXPECT_EQ(r.imagePos, -4);
    EXPECT_EQ(r.textFormat, 37);
    EXPECT_EQ(r.imageWidth, 16);
    EXPECT_EQ(r.imageHeight, 16);
    // The system face last seen at a paint is empty until the first paint fills it in.
    EXPECT_EQ(r.lastSysFace, kNoColor);
    // Brush and font come with the first paint.
    EXPECT_FALSE(r.faceBrush);
    EXPECT_FALSE(r.font);
    // ShowWindow followed by UpdateWindow forces a synchronous WM_PAINT, which is what creates the
    // brush, picks the font and fills the palette checked below.
    ShowWindow(button, SW_SHOW);
    UpdateWindow(button);
    EXPECT_TRUE(r.faceBrush);
    EXPECT_EQ(r.font, GetStockObject(ANSI_VAR_FONT));
    EXPECT_EQ(r.lastSysFace, GetSysColor(COLOR_BTNFACE));
    // Palette entry 1 is a shade of the system face and entry 2 the info-tip background; the frame
    // tests find these as the focus-ring colours.
    EXPECT_EQ(r.paletteEntries[1], RingShade(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(r.paletteEntries[2], GetSysColor(COLOR_INFOBK));
    // The getter returns the very brush handle held in the record.
    EXPECT_EQ(Send(button, RRBM_GETFACEBRUSH), reinterpret_cast<LRESULT>(r.faceBrush));
}

// Every setter returns 0, and its getter then returns the stored value, which is not always the
// value sent.
TEST_F(RRButton, EverySetterStoresWhatItsGetterReturns) {
    HWND button = Make(1, "Go", 10, 10, 80, 24);
    struct Case {
        UINT set, get;
        WPARAM value;
        LRESULT stored;
    };
    // Corner -4 is stored as 0. Idle-raised 5 is stored as 1, while interactive 5 is kept as 5.
    // Image position -3 is kept, but 7 becomes 0.
    const Case cases[] = {
        {RRBM_SETCORNER, RRBM_GETCORNER, 9, 9},
        {RRBM_SETCORNER, RRBM_GETCORNER, static_cast<WPARAM>(-4), 0},
        {RRBM_SETFACECOLOR, RRBM_GETFACECOLOR, 0x123456, 0x123456},
        {RRBM_SETTEXTBKMODE, RRBM_GETTEXTBKMODE, OPAQUE, OPAQUE},
        {RRBM_SETTEXTBKCOLOR, RRBM_GETTEXTBKCOLOR, 0x010203, 0x010203},
        {RRBM_SETTEXTCOLOR, RRBM_GETTEXTCOLOR, 0x040506, 0x040506},
        {RRBM_SETPRESSEDTEXTCOLOR, RRBM_GETPRESSEDTEXTCOLOR, 0x070809, 0x070809},
        {RRBM_SETHOTTEXTCOLOR, RRBM_GETHOTTEXTCOLOR, 0x0A0B0C, 0x0A0B0C},
        {RRBM_SETEMBOSS, RRBM_GETEMBOSS, 3, 3},
        {RRBM_SETIDLERAISED, RRBM_GETIDLERAISED, 5, 1},
        {RRBM_SETIDLERAISED, RRBM_GETIDLERAISED, 0, 0},
        {RRBM_SETINTERACTIVE, RRBM_GETINTERACTIVE, 5, 5},
        {RRBM_SETTEXTFORMAT, RRBM_GETTEXTFORMAT, DT_LEFT | DT_TOP, DT_LEFT | DT_TOP},
        {RRBM_SETTEXTMARGINLEFT, RRBM_GETTEXTMARGINLEFT, 11, 11},
        {RRBM_SETTEXTMARGINTOP, RRBM_GETTEXTMARGINTOP, 12, 12},
        {RRBM_SETTEXTMARGINRIGHT, RRBM_GETTEXTMARGINRIGHT, 13, 13},
        {RRBM_SETTEXTMARGINBOTTOM, RRBM_GETTEXTMARGINBOTTOM, 14, 14},
        {RRBM_SETIMAGEMARGINLEFT, RRBM_GETIMAGEMARGINLEFT, 15, 15},
        {RRBM_SETIMAGEMARGINTOP, RRBM_GETIMAGEMARGINTOP, 16, 16},
        {RRBM_SETIMAGEMARGINRIGHT, RRBM_GETIMAGEMARGINRIGHT, 17, 17},
        {RRBM_SETIMAGEMARGINBOTTOM, RRBM_GETIMAGEMARGINBOTTOM, 18, 18},
        {RRBM_SETIMAGEPOS, RRBM_GETIMAGEPOS, static_cast<WPARAM>(-3), -3},
        {RRBM_SETIMAGEPOS, RRBM_GETIMAGEPOS, 7, 0},
        {RRBM_SETSTATICLOOK, RRBM_GETSTATICLOOK, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(button, c.set, c.value, 0), 0) << c.set;
        EXPECT_EQ(Send(button, c.get), c.stored) << c.set;
    }
    // Explicit image position: x from wParam, y from lParam; a code leaves them alone.
    Send(button, RRBM_SETIMAGEPOS, 21, 22);
    // With a negative code in wParam, the 99 in lParam is ignored and the explicit x and y from
    // the previous call survive.
    Send(button, RRBM_SETIMAGEPOS, static_cast<WPARAM>(-6), 99);
    EXPECT_EQ(R(button).imageX, 21);
    EXPECT_EQ(R(button).imageY, 22);
    EXPECT_EQ(Send(button, RRBM_GETIMAGEPOS), -6);
    // wParam carries the width and lParam the height.
    Send(button, RRBM_SETIMAGESIZE, 24, 20);
    EXPECT_EQ(Send(button, RRBM_GETIMAGEWIDTH), 24);
    EXPECT_EQ(Send(button, RRBM_GETIMAGEHEIGHT), 20);
    Send(button, RRBM_SETIMAGENOSHIFT, 1);
    EXPECT_EQ(R(button).imageNoShift, 1);
    // A cursor handle may come in lParam, or, as the next call shows, a system cursor name in
    // wParam with lParam 0.
    Send(button, RRBM_SETCURSOR, 0, reinterpret_cast<LPARAM>(LoadCursorA(nullptr, IDC_CROSS)));
    EXPECT_EQ(R(button).cursor, LoadCursorA(nullptr, IDC_CROSS));
    Send(button, RRBM_SETCURSOR, reinterpret_cast<WPARAM>(IDC_IBEAM), 0);
    EXPECT_EQ(R(button).cursor, LoadCursorA(nullptr, IDC_IBEAM));
}

// The static look also decides the drawn state: look 3 gives state 2 and turns interactive off,
// look 2 gives state 1, and look 0 gives state 0.
TEST_F(RRButton, StaticLookSetsStateAndInteractive) {
    HWND button = Make(1, "Go", 10, 10, 80, 24);
    Send(button, RRBM_SETSTATICLOOK, 3);
    EXPECT_EQ(R(button).state, 2);
    EXPECT_EQ(R(button).interactive, 0);
    Send(button, RRBM_SETINTERACTIVE, 1);
    Send(button, RRBM_SETSTATICLOOK, 0);
    EXPECT_EQ(R(button).state, 0);
    EXPECT_EQ(R(button).interactive, 1);  // look 0 leaves it as it was
    Send(button, RRBM_SETSTATICLOOK, 2);
    EXPECT_EQ(R(button).state, 1);
}

// For these setters lParam is a redraw flag. With 0 the parent hears nothing, because nothing is
// painted; with 1 the button paints at once. Every value sent here is 0, which with idle-raised
// off gives the flat look.
TEST_F(RRButton, ARedrawFlagPaintsAtOnceAndZeroLeavesTheScreen) {
    HWND button = Make(1, "Go", 10, 10, 80, 24);
    for (UINT setter : {RRBM_SETTEXTCOLOR, RRBM_SETCORNER, RRBM_SETFACECOLOR, RRBM_SETEMBOSS, RRBM_SETSTATICLOOK}) {
        notices.clear();
        Send(button, setter, 0, 0);
        EXPECT_EQ(notices.size(), 0u) << setter;
        Send(button, setter, 0, 1);
        EXPECT_EQ(Count(RRBN_FLAT), 1) << setter;  // each paint reports its look once
    }
    notices.clear();
    // RRBM_REDRAW paints just as a setter's redraw flag does.
    Send(button, RRBM_REDRAW);
    EXPECT_EQ(Count(RRBN_FLAT), 1);
}

TEST_F(RRButton, RegionRulesOfSizeAndCorner) {
    HWND button = Make(1, "Go", 10, 10, 80, 24);
    // Builds the round-rect region the button should hold, running from `origin` to the 80 by 24
    // size plus `grow`, with the given corner.
    auto same = [&](int origin, int grow, int corner) {
        RegionHandle expected(CreateRoundRectRgn(origin, origin, 80 + grow, 24 + grow, corner, corner));
        return EqualRgn(R(button).region, expected.Get()) != FALSE;
    };
    EXPECT_TRUE(same(0, 1, 5));  // WM_SIZE came after the corner of WM_CREATE
    Send(button, RRBM_SETCORNER, 12);
    // The corner setter builds its region one pixel larger on every side than WM_SIZE does: for an
    // 80 by 24 button it spans (-1, -1) to (82, 26), against (0, 0) to (81, 25).
    EXPECT_TRUE(same(-1, 2, 12));
    SetWindowPos(button, nullptr, 0, 0, 80, 24, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_TRUE(same(-1, 2, 12));  // no size change, no WM_SIZE
    // A real size change to 90 by 30 rebuilds the region the WM_SIZE way, (0, 0) to (91, 31), with
    // the corner of 12 that was set before.
    MoveWindow(button, 10, 10, 90, 30, TRUE);
    RegionHandle sized(CreateRoundRectRgn(0, 0, 91, 31, 12, 12));
    EXPECT_TRUE(EqualRgn(R(button).region, sized.Get()));
    // A negative corner is stored as 0.
    Send(button, RRBM_SETCORNER, static_cast<WPARAM>(-3));
    RECT box;
    EXPECT_EQ(GetRgnBox(R(button).region, &box), SIMPLEREGION);  // corner 0: a plain rectangle
}

// Images load from a file when the name has a full stop, otherwise from the button's module. The
// stored name is cut short, and a failed load empties the slot.
TEST_F(RRButton, ImagesLoadByFileOrResourceAndKeepTheirName) {
    HWND button = Make(1, "Go", 10, 10, 80, 24);
    // Exactly 45 characters, longer than the name the button keeps, so the truncation to 39
    // characters below is visible.
    const std::string longName = "a_rather_long_icon_file_name_for_tests_01.ico";
    ASSERT_EQ(longName.size(), 45u);
    CopyFileA("red.ico", longName.c_str(), FALSE);
    // The size is set to 30 by 30, but loading replaces it with the icon's own 16 by 16.
    Send(button, RRBM_SETIMAGESIZE, 30, 30);
    Send(button, RRBM_LOADIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(longName.c_str()));
    EXPECT_TRUE(R(button).image);
    EXPECT_EQ(R(button).imageWidth, 16);
    EXPECT_EQ(R(button).imageHeight, 16);
    char name[64] = {};
    // The name is copied into the buffer passed in wParam; a null wParam also returns 0, as
    // checked two lines down.
    EXPECT_EQ(Send(button, RRBM_GETIMAGENAME, reinterpret_cast<WPARAM>(name)), 0);
    EXPECT_EQ(std::string(name), longName.substr(0, 39));
    EXPECT_EQ(Send(button, RRBM_GETIMAGENAME, 0), 0);

    // No full stop: a resource of the button's module (here our own hand cursor).
    Send(button, RRBM_LOADHOTIMAGE, IMAGE_CURSOR, reinterpret_cast<LPARAM>("HAND"));
    EXPECT_TRUE(R(button).hotImage);
    // The image type follows the most recent load, here the cursor.
    EXPECT_EQ(R(button).imageType, IMAGE_CURSOR);

    // A name that loads nothing leaves the slot empty; for the normal image the size is 0 x 0.
    HANDLE red = R(button).image;
    // The red icon loaded earlier is replaced by a failed load, and that icon is destroyed rather
    // than left behind.
    Send(button, RRBM_LOADIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>("missing.ico"));
    EXPECT_FALSE(R(button).image);
    EXPECT_EQ(R(button).imageWidth, 0);
    EXPECT_FALSE(IconAlive(red));  // the button's own image was released
    // A name without a full stop that names no resource also leaves the slot empty.
    Send(button, RRBM_LOADPRESSEDIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>("NOSUCHRESOURCE"));
    EXPECT_FALSE(R(button).pressedImage);

    // lParam 0 releases the image.
    Send(button, RRBM_LOADDISABLEDIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>("green.ico"));
    HANDLE green = R(button).disabledImage;
    ASSERT_TRUE(green);
    // lParam 0 releases the disabled image and destroys it.
    Send(button, RRBM_LOADDISABLEDIMAGE, IMAGE_ICON, 0);
    EXPECT_FALSE(R(button).disabledImage);
    EXPECT_FALSE(IconAlive(green));
}

// BM_SETIMAGE returns the previous image and marks the new one as the caller's. A caller's image
// is never destroyed by the button, and an image it owns is handed back, not destroyed, when it is
// replaced this way.
TEST_F(RRButton, ImagesHandedOverWithSetImageStayTheCallers) {
    HWND button = Make(1, "Go", 10, 10, 80, 24);
    HANDLE callers = LoadImageA(nullptr, "blue.ico", IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
    Send(button, RRBM_SETIMAGESIZE, 30, 30);
    // Returns the previous image, which is none here, and records the icon's real 16 by 16 size in
    // place of the 30 by 30 just set.
    EXPECT_EQ(Send(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(callers)), 0);
    EXPECT_EQ(R(button).imageIsCallers, 1);
    EXPECT_EQ(R(button).imageWidth, 16);
    // Setting the same handle again returns it as the previous image.
    EXPECT_EQ(Send(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(callers)),
              reinterpret_cast<LRESULT>(callers));
    // A load by name replaces it without releasing it, and the new image is the button's own.
    Send(button, RRBM_LOADIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>("red.ico"));
    EXPECT_TRUE(IconAlive(callers));
    EXPECT_EQ(R(button).imageIsCallers, 0);
    HANDLE own = R(button).image;
    // Clearing with 0 returns the button's own loaded image, which from then on belongs to the
    // caller, and resets the width to 0.
    EXPECT_EQ(Send(button, BM_SETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(own));
    EXPECT_EQ(R(button).imageWidth, 0);
    EXPECT_TRUE(IconAlive(own));  // handed back to us with the result
    // The caller's icon is in place when the button is destroyed.
    Send(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(callers));
    DestroyWindow(button);
    EXPECT_TRUE(IconAlive(callers));  // never deleted by the button
    // Both icons now belong to the test, which frees them itself.
    DestroyIcon(static_cast<HICON>(callers));
    DestroyIcon(static_cast<HICON>(own));
}

// Created with ID 5, so the forwarded WM_NOTIFY below carries a matching idFrom.
TEST_F(RRButton, FontForwardingAndSystemColours) {
    HWND button = Make(5, "Go", 10, 10, 80, 24);
    HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    // WM_SETFONT returns 0 and stores the font; with the redraw flag set, the button paints once
    // and reports its look.
    EXPECT_EQ(Send(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1), 0);
    EXPECT_EQ(R(button).font, font);
    EXPECT_EQ(Count(RRBN_FLAT), 1);  // visible and asked to redraw
    // A null font is ignored, and the previous font stays.
    Send(button, WM_SETFONT, 0, 1);
    EXPECT_EQ(R(button).font, font);

    // WM_COMMAND and WM_NOTIFY sent to the button reach the parent in order, with the same
    // parameters.
    notices.clear();
    Send(button, WM_COMMAND, MAKEWPARAM(9, 3), 1234);
    // Header fields are hwndFrom, idFrom and code; the parent must receive the very same pointer.
    NMHDR header{button, 5, 42};
    Send(button, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(notices[0].wParam, MAKEWPARAM(9, 3));
    EXPECT_EQ(notices[0].lParam, 1234);
    EXPECT_EQ(notices[1].message, static_cast<UINT>(WM_NOTIFY));
    EXPECT_EQ(notices[1].lParam, reinterpret_cast<LPARAM>(&header));

    // The parent may destroy the button while it handles a forwarded message.
    onNotice = [button](const Notice&) { DestroyWindow(button); };
    // The hook destroys the button while it is still handling this WM_COMMAND; the test passes if
    // that returns without fault and the window is gone.
    Send(button, WM_COMMAND, MAKEWPARAM(9, 3), 1234);
    onNotice = nullptr;
    EXPECT_FALSE(IsWindow(button));
}

// SetSysColors changes the colour for the whole system, so the test restores the original face at
// the end.
TEST_F(RRButton, FaceFollowsTheSystemFaceAtTheNextPaint) {
    const int element = COLOR_BTNFACE;
    const COLORREF original = GetSysColor(COLOR_BTNFACE);
    HWND live = Make(1, "Go", 10, 10, 80, 24);
    HWND own = Make(2, "Own", 100, 10, 80, 24);
    Send(own, RRBM_SETFACECOLOR, RGB(10, 120, 30));
    // Changes the system face, then repaints the parent and all its children at once, so each
    // button sees the new colour during that paint.
    auto setFace = [&](COLORREF color) {
        SetSysColors(1, &element, &color);
        RedrawWindow(parent_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    };
    setFace(RGB(100, 110, 120));
    // In this case the derived face is lighter by 8 in each channel: 100, 110, 120 becomes 108,
    // 118, 128.
    EXPECT_EQ(R(live).faceColor, RGB(108, 118, 128));
    // A face set through RRBM_SETFACECOLOR does not follow the system.
    EXPECT_EQ(R(own).faceColor, RGB(10, 120, 30));
    // Black or white: the button takes the system's colours when told of the change.
    setFace(RGB(255, 255, 255));
    // WM_SYSCOLORCHANGE makes even a button with its own face take the system colours, including
    // the text colours.
    Send(own, WM_SYSCOLORCHANGE);
    EXPECT_EQ(R(own).faceColor, RGB(255, 255, 255));
    EXPECT_EQ(R(own).pressedTextColor, GetSysColor(COLOR_BTNTEXT));
    // Lightened white is white: back from white, the face cannot tell it was lightened and follows
    // plain, as it would have done had it been told of the change.
    setFace(original);
    EXPECT_EQ(R(live).faceColor, original);
    EXPECT_EQ(R(own).faceColor, original);
}

// ---- painting ----

TEST_F(RRButton, EachPaintSendsTheLookNotificationOfItsFrame) {
    // Each paint sends the parent one notification naming the look it drew: wParam is the button
    // and lParam its ID. Look 1 with idle-raised on sends none.
    HWND button = Make(8, "Go", 10, 10, 80, 24);
    struct Case {
        LONG staticLook, idleRaised;
        UINT expected;  // 0: none
    };
    const Case cases[] = {{0, 0, RRBN_FLAT},   {0, 1, RRBN_RAISED}, {2, 0, RRBN_RAISED},
                          {3, 0, RRBN_SUNKEN}, {1, 0, RRBN_FLAT},   {1, 1, 0}};
    for (const Case& c : cases) {
        Send(button, RRBM_SETSTATICLOOK, c.staticLook);
        Send(button, RRBM_SETIDLERAISED, c.idleRaised);
        notices.clear();
        Send(button, RRBM_REDRAW);
        if (c.expected) {
            ASSERT_EQ(notices.size(), 1u) << c.staticLook << c.idleRaised;
            EXPECT_EQ(notices[0].message, c.expected);
            // wParam carries the button's handle and lParam its control ID, 8 here.
            EXPECT_EQ(notices[0].wParam, reinterpret_cast<WPARAM>(button));
            EXPECT_EQ(notices[0].lParam, 8);
        } else {
            EXPECT_TRUE(notices.empty()) << c.staticLook << c.idleRaised;
        }
    }
}

// Checks the pixel colours that each look draws at the middle of every edge, at the second row,
// and at the centre.
TEST_F(RRButton, FramesDrawTheirOutlines) {
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF systemFace = GetSysColor(COLOR_BTNFACE), info = GetSysColor(COLOR_INFOBK);
    HWND button = Make(1, "", 10, 10, 80, 24);
    const COLORREF face = R(button).faceColor;
    // These must differ, or the cases below could not tell the looks apart.
    ASSERT_NE(highlight, shadow);
    ASSERT_NE(face, systemFace);
    struct Case {
        LONG staticLook, idleRaised;
        bool focused;
        COLORREF top, left, bottom, right, inner;  // mid-edge pixels, and one pixel in from the top
    };
    // Raised lights the top and left and shades the bottom and right; sunken is the reverse. Flat
    // with focus draws the info-background ring on the outer top and left. Idle-raised with focus
    // draws the raised frame with the ring two pixels in.
    const Case cases[] = {
        {2, 0, false, highlight, highlight, shadow, shadow, face},  // raised
        {3, 0, false, shadow, shadow, highlight, highlight, face},  // sunken
        {0, 0, false, face, face, systemFace, systemFace, face},    // flat: right and bottom lines stay bare
        {0, 0, true, info, info, systemFace, systemFace, face},     // flat, focused: info-background ring
        {0, 1, true, highlight, highlight, shadow, shadow, face},   // idle raised, focused: ring two in
    };
    for (const Case& c : cases) {
        Send(button, RRBM_SETSTATICLOOK, c.staticLook);
        Send(button, RRBM_SETINTERACTIVE, 1);
        Send(button, RRBM_SETIDLERAISED, c.idleRaised);
        // Focus is given to the button or to the parent for each case before it is painted.
        SetFocus(c.focused ? button : parent_);
        Send(button, RRBM_REDRAW);
        Shot shot(button);
        SCOPED_TRACE(testing::Message() << "look " << c.staticLook << " idle raised " << c.idleRaised);
        EXPECT_EQ(shot.At(40, 0), c.top);
        EXPECT_EQ(shot.At(0, 12), c.left);
        EXPECT_EQ(shot.At(40, 23), c.bottom);
        EXPECT_EQ(shot.At(79, 12), c.right);
        EXPECT_EQ(shot.At(40, 1), c.inner);
        EXPECT_EQ(shot.At(40, 12), face);
    }
    // After the last case, focused and idle-raised, the third row holds the ring, coloured with
    // palette entry 1.
    EXPECT_EQ(Shot(button).At(40, 2), R(button).paletteEntries[1]);  // the last case's ring
}

// With a corner of 30 on an 80 by 40 button, the corner pixels and (2, 1) lie outside the rounded
// shape.
TEST_F(RRButton, PaintingNeverTouchesPixelsOutsideTheShape) {
    HWND button = Make(1, "Go", 10, 10, 80, 40);
    Send(button, RRBM_SETCORNER, 30);
    for (LONG look : {0, 2, 3}) {
        {
            // The marker is painted through the window's own DC, which the inner scope releases
            // before the button repaints.
            WindowDc dc(button);
            RECT client{0, 0, 80, 40};
            BrushHandle marker(CreateSolidBrush(kMarker));
            FillRect(dc.Get(), &client, marker.Get());
        }
        // Each look is set with the redraw flag, so the button paints over the marker at once.
        Send(button, RRBM_SETSTATICLOOK, look, 1);
        Shot shot(button);
        for (auto [x, y] : {std::pair{0, 0}, {79, 0}, {0, 39}, {79, 39}, {2, 1}}) {
            EXPECT_EQ(shot.At(x, y), kMarker) << look << " at " << x << "," << y;
        }
        // The centre and the middle of the top edge are inside the shape and must be painted.
        EXPECT_NE(shot.At(40, 20), kMarker);
        EXPECT_NE(shot.At(40, 0), kMarker);
    }
}

// A disabled button draws the disabled image in place of the normal one, and draws its text in the
// shadow colour with a highlight copy for the emboss.
TEST_F(RRButton, DisabledButtonShowsItsDisabledImageAndGreyEmbossedText) {
    HWND button = Make(1, "MMMM", 10, 10, 120, 30);
    Send(button, RRBM_LOADIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>("red.ico"));
    Send(button, RRBM_LOADDISABLEDIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>("green.ico"));
    EnableWindow(button, FALSE);
    Pump();
    Shot disabled(button);
    EXPECT_EQ(disabled.At(8, 15), kGreen);  // middle left: x 0, y (30 - 16) / 2 = 7
    EXPECT_EQ(disabled.Count(kRed), 0);
    // More than 10 pixels of each colour means the grey text and its emboss copy were both drawn.
    EXPECT_GT(disabled.Count(GetSysColor(COLOR_BTNSHADOW)), 10);
    EXPECT_GT(disabled.Count(GetSysColor(COLOR_BTNHIGHLIGHT)), 10);  // the emboss copy

    // With only a disabled image there is no image at all.
    Send(button, RRBM_LOADIMAGE, IMAGE_ICON, 0);
    // The normal image was released, so the disabled image alone is not drawn.
    Send(button, RRBM_REDRAW);
    EXPECT_EQ(Shot(button).Count(kGreen), 0);

    EnableWindow(button, TRUE);
    Send(button, RRBM_LOADIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>("red.ico"));
    Send(button, RRBM_REDRAW);
    Shot enabled(button);
    EXPECT_EQ(enabled.At(8, 15), kRed);
    EXPECT_EQ(enabled.Count(GetSysColor(COLOR_BTNSHADOW)), 0);
}

// A 57 by 40 button with no text, so only images and the frame are on the face.
TEST_F(RRButton, ImagesByStateAndPlacement) {
    HWND button = Make(1, "", 10, 10, 57, 40);
    // Only a hot image: drawn at (0, 0) whatever the placement.
    Send(button, RRBM_LOADHOTIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>("blue.ico"));
    // A negative image position code, which the hot-image-only case ignores.
    Send(button, RRBM_SETIMAGEPOS, static_cast<WPARAM>(-5));
    Send(button, RRBM_SETSTATICLOOK, 2, 1);  // a fixed raised look is drawn hot
    Shot hot(button);
    // A 16 by 16 icon at (0, 0) covers pixels up to (15, 15), and (16, 16) shows the face.
    EXPECT_EQ(hot.At(2, 2), kBlue);
    EXPECT_EQ(hot.At(15, 15), kBlue);
    EXPECT_EQ(hot.At(16, 16), R(button).faceColor);

    // A centred bitmap: (57 - 16) / 2 = 20.5 rounds to 20; pressed on a live look, one pixel more.
    Send(button, RRBM_LOADHOTIMAGE, IMAGE_ICON, 0);
    // The 16 by 16 bitmap centred on 57 by 40 starts at x 20 and y (40 - 16) / 2 = 12, so it
    // covers 20 to 35 and 12 to 27.
    Send(button, RRBM_LOADIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>("red.bmp"));
    Send(button, RRBM_SETSTATICLOOK, 0, 1);
    Shot normal(button);
    EXPECT_EQ(normal.At(20, 12), kRed);
    EXPECT_NE(normal.At(19, 12), kRed);
    EXPECT_EQ(normal.At(35, 27), kRed);
    EXPECT_NE(normal.At(36, 27), kRed);
    // Space presses the button from the keyboard. The pressed image moves one pixel right and
    // down, to 21 to 36 and 13 to 28.
    SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
    Shot pressed(button);
    EXPECT_NE(pressed.At(20, 12), kRed);
    EXPECT_EQ(pressed.At(36, 28), kRed);
    SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
}

// Each state draws its text in its own colour only: normal, hot, pressed, and the shadow colour
// when disabled.
TEST_F(RRButton, TextTakesTheColourOfEachState) {
    const COLORREF kNormal = RGB(200, 0, 0), kHot = RGB(0, 160, 0), kPressed = RGB(0, 0, 200);
    HWND button = Make(1, "MMMM", 10, 10, 120, 30);
    Send(button, RRBM_SETTEXTCOLOR, kNormal);
    Send(button, RRBM_SETHOTTEXTCOLOR, kHot);
    Send(button, RRBM_SETPRESSEDTEXTCOLOR, kPressed);
    const COLORREF disabled = GetSysColor(COLOR_BTNSHADOW);
    // Each case gives a state name, a function that puts the button into that state, and the text
    // colour expected there.
    const struct {
        const char* state;
        void (*enter)(HWND);
        COLORREF ink;
    } cases[] = {
        {"normal", [](HWND) {}, kNormal},
        {"hot", [](HWND b) { SendMessageA(b, RRBM_SETSTATICLOOK, 2, 0); }, kHot},  // a fixed raised look is hot
        {"pressed", [](HWND b) { SendMessageA(b, WM_KEYDOWN, VK_SPACE, 0); }, kPressed},
        {"disabled", [](HWND b) { EnableWindow(b, FALSE); }, disabled},
    };
    for (const auto& c : cases) {
        c.enter(button);
        Send(button, RRBM_REDRAW);
        Shot shot(button);
        // The expected ink must be present; no other state's text colour may appear. Only the
        // three set colours are checked, since the shadow also draws frames.
        EXPECT_GT(shot.Count(c.ink), 10) << c.state;
        for (COLORREF other : {kNormal, kHot, kPressed}) {  // the shadow colour also draws frames
            if (other != c.ink) {
                EXPECT_EQ(shot.Count(other), 0) << c.state;
            }
        }
        // Brings the button back to the normal, enabled, interactive state before the next case.
        Send(button, WM_KEYUP, VK_SPACE);
        Send(button, RRBM_SETSTATICLOOK, 0);
        Send(button, RRBM_SETINTERACTIVE, 1);
        EnableWindow(button, TRUE);
    }
}

// The parent may destroy the button while it hears which frame is painted: the paint stops there,
// and nothing of the button's was selected into a DC when the button went.
namespace {

// The real GDI and USER entry points, kept so that the replacements can call through to them.
decltype(&SelectObject) realSelectObject;
decltype(&DrawTextA) realDrawTextA;
// The brush whose selections are counted: the button's face brush.
HGDIOBJ watchedBrush;
// Net count: +1 when the watched brush goes into a DC, and -1 when a select replaces it.
int brushSelections;  // the watched brush, selected into DCs now
int textsDrawn;

// Forwards to the real SelectObject and adjusts the count from both the object selected and the
// one it displaced. For example, selecting the brush gives +1, and selecting the old object back
// gives -1.
HGDIOBJ WINAPI WatchingSelectObject(HDC dc, HGDIOBJ object) {
    HGDIOBJ previous = realSelectObject(dc, object);
    brushSelections += (object == watchedBrush) - (previous == watchedBrush);
    return previous;
}

// Counts every DrawTextA call so the test can tell whether text was drawn after the notice.
int WINAPI CountingDrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
    ++textsDrawn;
    return realDrawTextA(dc, text, length, rect, format);
}

}  // namespace

// Destroys the button from inside the look notification, then checks three things. The face brush
// was not selected into any DC at that moment. No text was drawn afterwards. No tracked resource
// is left held.
TEST_F(RRButton, AParentMayDestroyTheButtonWhenItHearsOfAPaint) {
    std::map<const char*, int> held;
    int unknown = 0;
    {
        ResourceTracker tracker(GetModuleHandleA(nullptr));
        // The real addresses come from GetProcAddress, so the replacements forward to the system
        // functions and not back into themselves.
        realSelectObject = reinterpret_cast<decltype(&SelectObject)>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("gdi32.dll"), "SelectObject")));
        realDrawTextA = reinterpret_cast<decltype(&DrawTextA)>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "DrawTextA")));
        // Replaces this module's calls to SelectObject and DrawTextA with the watching versions
        // while these objects live.
        ImportHook select(GetModuleHandleA(nullptr), reinterpret_cast<const void*>(realSelectObject),
                          reinterpret_cast<const void*>(WatchingSelectObject));
        ImportHook draw(GetModuleHandleA(nullptr), reinterpret_cast<const void*>(realDrawTextA),
                        reinterpret_cast<const void*>(CountingDrawTextA));
        HWND button = Make(1, "Go", 10, 10, 80, 24);
        // The face brush exists by now, because Make's pump let the first paint happen.
        watchedBrush = R(button).faceBrush;
        ASSERT_TRUE(watchedBrush);
        brushSelections = 0;
        int selectedWhenTold = -1;
        // At the flat notice, the current brush count is saved, the text counter is reset and the
        // button is destroyed.
        onNotice = [&](const Notice& notice) {
            if (notice.message == RRBN_FLAT) {
                selectedWhenTold = brushSelections;
                textsDrawn = 0;
                DestroyWindow(button);
            }
        };
        Send(button, RRBM_REDRAW);
        onNotice = nullptr;
        EXPECT_FALSE(IsWindow(button));
        EXPECT_EQ(selectedWhenTold, 0);
        EXPECT_EQ(textsDrawn, 0) << "painting went on after the button was gone";
        // Read while the tracker is still alive, because it goes at the end of the block; failures
        // are reported after the hooks are gone.
        held = tracker.Held();
        unknown = tracker.UnknownReleases();
    }
    for (const auto& [call, count] : held) {
        ADD_FAILURE() << count << " from " << call << " still held";
    }
    EXPECT_EQ(unknown, 0);
}

// ---- interaction, with the real cursor and real input ----

class RRButtonInput : public RRButton {
protected:
    // Each input test gets a 100 by 40 button with ID 3, and the real cursor starts outside it, so
    // no test begins hot.
    void SetUp() override {
        RRButton::SetUp();
        button_ = Make(3, "Press", 50, 50, 100, 40);
        MoveCursorTo(parent_, 400, 250);  // away from the button
    }
    // Releases the real mouse button and moves the cursor away, so a failing test leaves no button
    // held down or hovered for the next one.
    void TearDown() override {
        LeftButton(false);
        MoveCursorTo(parent_, 400, 250);
        RRButton::TearDown();
    }
    // (50, 20) is inside the button; (150, 20) is past its right edge, since the button is 100
    // wide.
    void Over() { MoveCursorTo(button_, 50, 20); }
    void Off() { MoveCursorTo(button_, 150, 20); }
    // `time` sets the input's timestamp; the double-click test uses it to put two presses within
    // the double-click interval.
    void Press(DWORD time = 0) {
        LeftButton(true, time);
        Pump();
    }
    void Release(DWORD time = 0) {
        LeftButton(false, time);
        Pump();
    }
    // 0 is normal, 1 hot and 2 pressed, as these tests observe.
    LONG State() { return R(button_).state; }

    HWND button_ = nullptr;
};

// Hovering makes the button hot and starts a timer; the timer, not a mouse message, notices when
// the cursor has gone.
TEST_F(RRButtonInput, HoverMakesItHotAndTheTimerNoticesTheLeaving) {
    Over();
    EXPECT_EQ(State(), 1);
    // The timer ID is nonzero while hover is being watched.
    EXPECT_TRUE(R(button_).hoverTimer);
    // Straight to a point outside the parent: no move message reaches the button.
    SetCursorPos(20, 20);
    EXPECT_TRUE(PumpUntil([&] { return State() == 0 && R(button_).hoverTimer == 0; }));
}

// A mouse press takes the capture and the focus and records the mouse as the press source. Leaving
// the button drops the pressed look, and releasing outside sends no click.
TEST_F(RRButtonInput, PressDragOffRelease_NoClick) {
    Over();
    Press();
    EXPECT_EQ(State(), 2);
    // Press source 1 is the mouse; the keyboard tests see 2 for the space bar.
    EXPECT_EQ(R(button_).pressSource, 1);
    EXPECT_EQ(GetCapture(), button_);
    EXPECT_EQ(GetFocus(), button_);
    Off();
    EXPECT_EQ(State(), 0);
    Release();
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(R(button_).pressSource, 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

// Moving back onto the button while it is still held restores the pressed look. The release inside
// then sends one BN_CLICKED with the button's ID and handle, and leaves the button hot.
TEST_F(RRButtonInput, PressOffOnRelease_OneClickAndHot) {
    Over();
    Press();
    Off();
    Over();
    EXPECT_EQ(State(), 2);
    Release();
    ASSERT_EQ(Clicks(), 1);
    // The high word is the BN_CLICKED code and the low word the button's ID, 3.
    EXPECT_EQ(notices.back().wParam, MAKEWPARAM(3, BN_CLICKED));
    EXPECT_EQ(notices.back().lParam, reinterpret_cast<LPARAM>(button_));
    EXPECT_EQ(State(), 1);
}

// Presses 20 ms apart fall inside the double-click interval, so the second arrives as a double
// click, and it must still click.
TEST_F(RRButtonInput, DoubleClickClicksTwice) {
    Over();
    const DWORD now = GetTickCount();
    Press(now);
    Release(now + 10);
    Press(now + 20);  // arrives as WM_LBUTTONDBLCLK
    Release(now + 30);
    EXPECT_EQ(Clicks(), 2);
}

// With a corner of 30, (1, 1) is outside the region, so the button neither turns hot nor takes the
// press.
TEST_F(RRButtonInput, TheCornerOutsideTheShapeIsNotTheButton) {
    Send(button_, RRBM_SETCORNER, 30);
    MoveCursorTo(button_, 1, 1);
    EXPECT_EQ(State(), 0);
    Press();
    EXPECT_EQ(State(), 0);
    EXPECT_NE(GetCapture(), button_);
    Release();
    EXPECT_EQ(Clicks(), 0);
}

// Disabling the button while it is pressed means the release sends no click.
TEST_F(RRButtonInput, DisabledButtonSendsNoClick) {
    Over();
    Press();
    EnableWindow(button_, FALSE);
    Release();
    EXPECT_EQ(Clicks(), 0);
}

// Enter clicks on every key-down, repeats included, and never shows the pressed look. Space
// presses on key-down and clicks once on release.
TEST_F(RRButtonInput, EnterClicksOnEveryRepeatAndSpaceOnRelease) {
    SetFocus(button_);
    Pump();
    // Three key-downs without a key-up act like an auto-repeating held key.
    for (int i = 0; i < 3; ++i) {
        Key(VK_RETURN, true);  // held: the key repeats
    }
    Pump();
    EXPECT_EQ(Clicks(), 3);
    EXPECT_EQ(State(), 0);  // no pressed look
    Key(VK_RETURN, false);
    Pump();
    EXPECT_EQ(Clicks(), 3);

    notices.clear();
    // The second key-down repeats the first; the press does not start again.
    Key(VK_SPACE, true);
    Key(VK_SPACE, true);
    Pump();
    // Press source 2 is the space bar.
    EXPECT_EQ(State(), 2);
    EXPECT_EQ(R(button_).pressSource, 2);
    EXPECT_EQ(Clicks(), 0);
    Key(VK_SPACE, false);
    Pump();
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(State(), 0);

    // Losing the focus ends a space-bar press: its release then clicks nothing.
    notices.clear();
    // The focus moves away while space is held, which cancels the press, so the later key-up finds
    // nothing to click.
    Key(VK_SPACE, true);
    Pump();
    EXPECT_EQ(R(button_).pressSource, 2);
    SetFocus(parent_);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(R(button_).pressSource, 0);
    Key(VK_SPACE, false);
    Pump();
    EXPECT_EQ(Clicks(), 0);
}

// A mouse press and release during a space-bar press give one click and leave the press source
// unchanged. The space key-up then clicks nothing more.
TEST_F(RRButtonInput, AMousePressDuringASpacePressEndsItWithOneClick) {
    SetFocus(button_);
    Key(VK_SPACE, true);
    Pump();
    Over();
    Press();
    EXPECT_EQ(R(button_).pressSource, 2);  // the mouse changed nothing
    Release();
    EXPECT_EQ(Clicks(), 1);
    Key(VK_SPACE, false);
    Pump();
    EXPECT_EQ(Clicks(), 1);
}

// The click handler destroys the button; the button must not touch its record after sending
// WM_COMMAND.
TEST_F(RRButtonInput, AParentMayDestroyTheButtonWhenItClicks) {
    // lParam of a click is the button's handle.
    onNotice = [](const Notice& notice) {
        if (notice.message == WM_COMMAND) {
            DestroyWindow(reinterpret_cast<HWND>(notice.lParam));
        }
    };
    SetFocus(button_);
    Key(VK_SPACE, true);
    Key(VK_SPACE, false);
    Pump();
    onNotice = nullptr;
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FALSE(IsWindow(button_));
}

// Look 1 with interactive 0 shows its cursor and takes the capture on a press. It never starts the
// hover timer, takes the focus or sends a click.
TEST_F(RRButtonInput, APassiveButtonShowsItsCursorButNeverClicksOrTakesTheFocus) {
    Send(button_, RRBM_SETSTATICLOOK, 1);
    Send(button_, RRBM_SETCURSOR, 0, reinterpret_cast<LPARAM>(LoadCursorA(nullptr, IDC_CROSS)));
    SetFocus(parent_);
    Over();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_CROSS));
    EXPECT_FALSE(R(button_).hoverTimer);
    Press();
    EXPECT_EQ(GetCapture(), button_);
    EXPECT_NE(GetFocus(), button_);
    Release();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Clicks(), 0);

    // Any nonzero `interactive` makes the same look click, but only 1 takes the focus with it.
    Send(button_, RRBM_SETINTERACTIVE, 5);
    Press();
    EXPECT_EQ(GetCapture(), button_);
    Release();
    EXPECT_EQ(Clicks(), 1);
    EXPECT_NE(GetFocus(), button_);
}

// Uses its own dialog instead of the fixture's parent. Tab and Shift+Tab go from the first button
// straight to the last, past the passive one.
TEST(RRButtonDialog, TabAndShiftTabSkipAPassiveButton) {
    InitRRButtonClass();
    HWND dialog = CreateDialogWindow(nullptr, "Tabs", 20, 20, 200, 60, 0, 0);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    HWND first = AddControl(dialog, ControlKind::Custom, 1, kRRButtonClass, "One", 5, 5, 50, 14, style, 0);
    HWND passive = AddControl(dialog, ControlKind::Custom, 2, kRRButtonClass, "Two", 60, 5, 50, 14, style, 0);
    HWND last = AddControl(dialog, ControlKind::Custom, 3, kRRButtonClass, "Three", 115, 5, 50, 14, style, 0);
    // Look 1 with interactive left at its starting value is the passive setting used by these
    // tests.
    SendMessageA(passive, RRBM_SETSTATICLOOK, 1, 0);
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    SetFocus(first);
    Pump(dialog);
    ASSERT_EQ(GetFocus(), first);
    // Real key input, so the dialog's own tab handling moves the focus.
    Key(VK_TAB, true);
    Key(VK_TAB, false);
    Pump(dialog);
    EXPECT_EQ(GetFocus(), last);
    Key(VK_SHIFT, true);
    Key(VK_TAB, true);
    Key(VK_TAB, false);
    Key(VK_SHIFT, false);
    Pump(dialog);
    EXPECT_EQ(GetFocus(), first);
    SetFocus(passive);  // even when given the focus, it hands it on
    EXPECT_EQ(GetFocus(), last);
    DestroyWindow(dialog);
}

// Two passive buttons, each handing the focus on to the other, must not loop; the focus ends on
// neither.
TEST(RRButtonDialog, PassiveButtonsAloneKeepNoFocus) {
    InitRRButtonClass();
    HWND dialog = CreateDialogWindow(nullptr, "Passive", 20, 20, 200, 60, 0, 0);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    HWND one = AddControl(dialog, ControlKind::Custom, 1, kRRButtonClass, "One", 5, 5, 50, 14, style, 0);
    HWND two = AddControl(dialog, ControlKind::Custom, 2, kRRButtonClass, "Two", 60, 5, 50, 14, style, 0);
    for (HWND passive : {one, two}) {
        SendMessageA(passive, RRBM_SETSTATICLOOK, 1, 0);
    }
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    Pump(dialog);
    // Each would hand the focus to the other, and that one back, without end.
    for (HWND passive : {one, two}) {
        SetFocus(passive);
        EXPECT_NE(GetFocus(), one);
        EXPECT_NE(GetFocus(), two);
    }
    Key(VK_TAB, true);
    Key(VK_TAB, false);
    Pump(dialog);
    EXPECT_NE(GetFocus(), one);
    EXPECT_NE(GetFocus(), two);
    // A passive button alone in its parent does not keep the focus either.
    SendMessageA(one, RRBM_SETSTATICLOOK, 0, 0);
    SendMessageA(one, RRBM_SETINTERACTIVE, 1, 0);
    ShowWindow(one, SW_HIDE);
    SetFocus(two);
    EXPECT_EQ(GetFocus(), nullptr);
    DestroyWindow(dialog);
}

// The dialog code depends on the look and on the key message in lParam. A live button wants Enter
// and otherwise reports itself as a push button, with Tab left to the default. A clickable look 1
// wants Enter only, and a passive one wants nothing.
TEST_F(RRButton, DialogCodes) {
    HWND live = Make(1, "Go", 10, 10, 80, 24);
    HWND link = Make(2, "Link", 100, 10, 80, 24);
    HWND passive = Make(3, "Passive", 200, 10, 80, 24);
    Send(link, RRBM_SETSTATICLOOK, 1);
    Send(link, RRBM_SETINTERACTIVE, 1);
    Send(passive, RRBM_SETSTATICLOOK, 1);
    // Key messages for WM_GETDLGCODE's lParam; every field after the key is zero.
    MSG enter{live, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    MSG tab{live, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    // The default window procedure's answer is the baseline for every case that the button leaves
    // alone.
    const LRESULT plain = DefWindowProcA(live, WM_GETDLGCODE, 0, 0);
    EXPECT_EQ(Send(live, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)), DLGC_WANTALLKEYS);
    EXPECT_EQ(Send(live, WM_GETDLGCODE), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(Send(live, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&tab)), plain);
    EXPECT_EQ(Send(link, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)), DLGC_WANTALLKEYS);
    EXPECT_EQ(Send(link, WM_GETDLGCODE), plain);
    EXPECT_EQ(Send(passive, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&enter)), plain);
}

// Builds and destroys 1000 buttons with normal, hot, pressed and disabled images, corner and face
// changes, and focus. The tracker then reports every resource still held, by the call that made
// it.
TEST_F(RRButton, NothingLeaksOverAThousandButtons) {
    std::map<const char*, int> held;
    int unknown = 0;
    {
        ResourceTracker tracker(GetModuleHandleA(nullptr));
        for (int i = 0; i < 1000; ++i) {
            // Each is built through MakeRRButtonURL with three image files, then given a hot
            // bitmap, a corner and a face, each setter with the redraw flag on.
            HWND button = MakeRRButtonURL(parent_, 10, AnsiBstr("Link"), 10, 10, 120, 30, WS_CHILD | WS_VISIBLE, 0,
                                          AnsiBstr("red.ico"), AnsiBstr("green.ico"), AnsiBstr("blue.ico"), 0);
            SendMessageA(button, RRBM_LOADHOTIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>("red.bmp"));
            SendMessageA(button, RRBM_SETCORNER, 9, 1);
            SendMessageA(button, RRBM_SETFACECOLOR, RGB(1, 2, 3), 1);
            SetFocus(button);
            DestroyWindow(button);
        }
        // Read inside the block, while the tracker still exists.
        held = tracker.Held();
        unknown = tracker.UnknownReleases();
    }
    for (const auto& [call, count] : held) {
        ADD_FAILURE() << count << " from " << call << " still held";
    }
    EXPECT_EQ(unknown, 0);
}
