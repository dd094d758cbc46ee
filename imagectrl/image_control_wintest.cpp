/*
 * Tests the "ZIMAGECTRL" window class through real windows. Each test creates a control in a
 * shared host window and drives it with the ZI_ and ZD_ calls or with window messages. It then
 * reads back what the control painted on screen with Grab and maps each client pixel to the
 * picture pixel it shows with Shown. SetUpTestSuite writes a picture whose colours encode their
 * own coordinates into a temporary folder and fills the globals every test reads, so it must run
 * first. TearDown destroys the test's control, while the host and the folder last until
 * TearDownTestSuite. The ZD_ calls name sprites by id alone, so tests that share a process keep
 * their ids apart.
 */
#include "imagectrl/image_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "common/dib.h"
#include "common/win_handles.h"
#include "common/win_text.h"
#include "imagectrl/test_support.h"
#include "tools/testkit/long_runs.h"
#include "tools/testkit/resource_counts.h"
#include "tools/testkit/temp_folder.h"
#include "tools/testkit/test_pictures.h"

namespace {

// Size of the coordinate picture, which the tests check against the reported image size and the
// horizontal scroll range.
constexpr int kPictureWidth = 600, kPictureHeight = 400;

// Held in an optional so that TearDownTestSuite can end its lifetime with the suite, rather than
// at static destruction.
std::optional<TempFolder> pictures;  // for the whole suite
std::wstring folder;                 // its path, with a trailing backslash
std::wstring coordinates;            // a kPictureWidth x kPictureHeight picture of CoordinateColour
// Made with WS_CLIPCHILDREN, so the host's own painting leaves the control's area alone and a grab
// sees only the control.
HWND host = nullptr;                 // a top-level window whose client holds the control under test

// What the control shows on the screen, as 0xRRGGBB values.
struct Screen {
    // width and height are the client size, which shrinks when the control shows scroll bars;
    // pixels holds the rows top-down.
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // Masks off the top byte, which BitBlt into a 32-bit DIB does not set to a known value, so
    // only colours are compared; at width 400, (2, 1) reads index 402.
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

// Returns what the control shows now: pending messages are handled first, then any invalid area is
// painted synchronously, then the client area is copied from the window DC.
Screen Grab(HWND control) {
    MSG message;
    // Drains the thread's whole queue, which also delivers input sent with SendInput; a test calls
    // Grab after a click for that reason.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    // Sends WM_PAINT at once if any part of the control is invalid, so the copy below sees the
    // finished paint.
    UpdateWindow(control);
    RECT client;
    GetClientRect(control, &client);
    Screen screen;
    screen.width = client.right;
    screen.height = client.bottom;
    screen.pixels.resize(static_cast<size_t>(screen.width) * screen.height);
    uint32_t* bits = nullptr;
    BitmapHandle bitmap = CreateTopDownDib(screen.width, screen.height, &bits);
    MemoryDc memory(CreateCompatibleDC(nullptr));
    {
        SelectionGuard selection(memory.Get(), bitmap.Get());
        WindowDc dc(control);
        BitBlt(memory.Get(), 0, 0, screen.width, screen.height, dc.Get(), 0, 0, SRCCOPY);
    }
    // GDI may batch the BitBlt; the flush makes sure the bits are written before they are copied
    // out.
    GdiFlush();
    // Copied because the DIB's memory goes away with bitmap when this function returns.
    std::copy_n(bits, screen.pixels.size(), screen.pixels.begin());
    return screen;
}

// The picture pixel a client pixel shows; {-1, -1} for the margin.
POINT Shown(const Screen& screen, int x, int y) {
    // The margin colour is checked first so that it never reaches CoordinateOf.
    uint32_t colour = screen.At(x, y);
    return colour == MarginColour() ? POINT{-1, -1} : CoordinateOf(colour);
}

// Every message the control forwards to Receiver, in arrival order.
std::vector<std::tuple<HWND, UINT, WPARAM, LPARAM>> received;
INT_PTR CALLBACK Receiver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    received.emplace_back(window, message, wParam, lParam);
    // Returns 0 and does nothing more, so each forwarded message only leaves a record.
    return 0;
}

class ImageControl : public testing::Test {
protected:
    // Runs once, before any test, and fills folder, coordinates and host; COM is initialised on
    // this thread before any picture is written or loaded.
    static void SetUpTestSuite() {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        RegisterImageControlClass();
        // The trailing backslash lets the tests append bare file names.
        folder = pictures.emplace().Path() + L"\\";
        coordinates = folder + L"coordinates.png";
        ASSERT_TRUE(WritePicture(coordinates, kPictureWidth, kPictureHeight, CoordinateColour));
        host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 900,
                               700, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(host);
    }
    static void TearDownTestSuite() {
        DestroyWindow(host);
        pictures.reset();
    }
    // Destroys only the control made by Create; windows a test creates itself are destroyed by
    // that test.
    void TearDown() override {
        if (control_) {
            DestroyWindow(control_);
        }
    }

    // A control of the given client size (without scroll bars) showing `text`.
    HWND Create(const std::wstring& text, int width = 400, int height = 300) {
        // With no border style the window size is the client size until the control shows scroll
        // bars, which the tests read as a narrower or shorter client.
        control_ = CreateWindowExW(0, L"ZIMAGECTRL", text.c_str(), WS_CHILD | WS_VISIBLE, 10, 10, width, height, host,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
        return control_;
    }

    HWND control_ = nullptr;
};

}  // namespace

TEST_F(ImageControl, ShowsThePictureFromItsWindowTextAtEachZoomAndScrollPosition) {
    HWND control = Create(coordinates);
    ASSERT_TRUE(control);
    LONG width = 0, height = 0;
    ZI_GetImageSizeFromControl(control, &width, &height);
    EXPECT_EQ(width, kPictureWidth);
    EXPECT_EQ(height, kPictureHeight);
    EXPECT_NE(ZI_GetDC(control), nullptr);
    EXPECT_EQ(ZI_GetZoomValue(control), 1.0f);
    // Property 11 turns on the scroll bars, so GetScrollInfo reports a range and the client loses
    // the bars' room.
    ZI_SetProperty(control, 11, 1);

    struct Case {
        float zoom;
        int scrollX, scrollY;
    };
    // Each case is zoom, horizontal scroll, vertical scroll, from the top-left to positions far
    // along the scaled picture.
    const Case cases[] = {{1, 0, 0}, {1, 150, 60}, {2.5f, 0, 0}, {2.5f, 700, 333}, {5, 0, 0}, {5, 2617, 1700}};
    for (const Case& c : cases) {
        ZI_SetZoomValue(control, c.zoom);
        // Properties 3 and 4 set the horizontal and vertical scroll positions, as the getters
        // below confirm.
        ZI_SetProperty(control, 3, c.scrollX);
        ZI_SetProperty(control, 4, c.scrollY);
        EXPECT_EQ(ZI_GetZoomValue(control), c.zoom);
        EXPECT_EQ(ZI_GetXscroll(control), c.scrollX);
        EXPECT_EQ(ZI_GetYscroll(control), c.scrollY);
        SCROLLINFO info{sizeof(info), SIF_POS | SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
        GetScrollInfo(control, SB_HORZ, &info);
        EXPECT_EQ(info.nPos, c.scrollX) << c.zoom;
        // The range spans the scaled width: at zoom 2.5, 600 pixels become 1500, so nMax is 1499.
        EXPECT_EQ(info.nMax, static_cast<int>(c.zoom * kPictureWidth) - 1) << c.zoom;

        Screen screen = Grab(control);
        EXPECT_LT(screen.width, 400) << "the vertical scroll bar takes its place";
        EXPECT_LT(screen.height, 300) << "the horizontal scroll bar takes its place";
        // Samples every third column and every seventh row, not every pixel; at zoom 2.5 and
        // scroll 700, columns 0, 1 and 2 show pixels 280, 280 and 281.
        for (int y = 0; y < screen.height; y += 7) {
            for (int x = 0; x < screen.width; x += 3) {
                POINT shown = Shown(screen, x, y);
                // Nearest neighbour: client pixel x shows picture pixel floor((x + scroll + 0.5) / zoom).
                ASSERT_EQ(shown.x, static_cast<int>((x + c.scrollX + 0.5) / c.zoom)) << c.zoom << " at " << x;
                ASSERT_EQ(shown.y, static_cast<int>((y + c.scrollY + 0.5) / c.zoom)) << c.zoom << " at " << y;
            }
        }
    }
    // Scrolling past the end stops at the end.
    ZI_SetProperty(control, 3, 1000000);
    // The scroll clamps to its largest value, so at zoom 5 the rightmost client column shows the
    // picture's last column, 599.
    Screen screen = Grab(control);
    EXPECT_EQ(Shown(screen, screen.width - 1, 0).x, kPictureWidth - 1);
}

TEST_F(ImageControl, CentresASmallPictureAsClicksExpect) {
    // Zoom 1.5 of 423 pixels is 634 (634.5 to even); in a client 700 wide the margin is 33.
    std::wstring path = folder + L"small.png";
    ASSERT_TRUE(WritePicture(path, 423, 100, CoordinateColour));
    HWND control = Create(path, 700, 300);
    ZI_SetZoomValue(control, 1.5f);
    ZI_SetProperty(control, 11, 1);
    Screen screen = Grab(control);
    // The scaled picture, 634 by 150, fits the 700 by 300 client, so no bar takes room.
    ASSERT_EQ(screen.width, 700) << "no scroll bar for a picture that fits";
    EXPECT_EQ(Shown(screen, 32, 150).x, -1);
    EXPECT_EQ(Shown(screen, 33, 150).x, 0);
    // Column 666 shows (666 - 33 + 0.5) / 1.5 = 422.3, the last pixel; column 667 = 33 + 634 is
    // the first margin column on the right.
    EXPECT_EQ(Shown(screen, 666, 150).x, 422);
    EXPECT_EQ(Shown(screen, 667, 150).x, -1);
    EXPECT_EQ(Shown(screen, 100, 74).y, -1);  // (300 - 150) / 2 = 75
    EXPECT_EQ(Shown(screen, 100, 75).y, 0);
}

TEST_F(ImageControl, SmoothsBelowZoomOne) {
    std::wstring path = folder + L"stripes.png";
    // Alternating black and white columns: nearest neighbour at zoom 0.5 would show pure 0 or 255,
    // while smoothing averages each pair.
    ASSERT_TRUE(WritePicture(path, 400, 300, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; }));
    HWND control = Create(path);
    ZI_SetZoomValue(control, 0.5f);
    Screen screen = Grab(control);
    uint32_t middle = screen.At(200, 150);
    EXPECT_NEAR(static_cast<int>(middle & 0xFF), 128, 3);  // stripes average to grey
}

TEST_F(ImageControl, ZoomKeepsThePointUnderTheCentre) {
    HWND control = Create(coordinates);
    ZI_SetProperty(control, 11, 1);
    // The start is scrolled into the middle of the scaled picture, so the centre point stays
    // inside the picture at every zoom below.
    ZI_SetZoomValue(control, 2.5f);
    ZI_SetProperty(control, 3, 400);
    ZI_SetProperty(control, 4, 300);
    Screen before = Grab(control);
    POINT centre = Shown(before, before.width / 2, before.height / 2);
    for (float zoom : {5.0f, 1.0f, 0.978f, 2.5f}) {
        float old = ZI_GetZoomValue(control);
        // The zoom is set first and ZI_SetZoomScrollInfo then gets the old and new zoom to move
        // the scroll; the centre pixel may drift by one from rounding.
        ZI_SetZoomValue(control, zoom);
        ZI_SetZoomScrollInfo(control, old, zoom);
        Screen after = Grab(control);
        POINT now = Shown(after, after.width / 2, after.height / 2);
        EXPECT_NEAR(now.x, centre.x, 1) << zoom;
        EXPECT_NEAR(now.y, centre.y, 1) << zoom;
    }
}

TEST_F(ImageControl, FitSuffixFitsTheWholePictureAndFollowsTheSize) {
    // The "<fit>" suffix on the window text asks for the zoom that fits the whole picture: min(300
    // / 600, 300 / 400) = 0.5.
    HWND control = Create(coordinates + L"<fit>", 300, 300);
    Screen screen = Grab(control);
    EXPECT_FLOAT_EQ(ZI_GetZoomValue(control), 0.5f);
    EXPECT_EQ(screen.width, 300) << "no scroll bars";
    // 300 x 200, centred: corners of the picture at rows 50 and 249.
    EXPECT_EQ(Shown(screen, 150, 49).x, -1);
    POINT topLeft = Shown(screen, 0, 50), bottomRight = Shown(screen, 299, 249);
    // Below zoom 1 the picture is smoothed, so corners are checked within a few pixels, not
    // exactly.
    EXPECT_LE(topLeft.x + topLeft.y, 2);
    EXPECT_GE(bottomRight.x, kPictureWidth - 3);
    EXPECT_GE(bottomRight.y, kPictureHeight - 3);
    // At 120 wide the fit zoom becomes min(120 / 600, 300 / 400) = 0.2, showing that fit mode
    // follows a resize.
    SetWindowPos(control, nullptr, 0, 0, 120, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FLOAT_EQ(ZI_GetZoomValue(control), 0.2f);
    ZI_SetFromFile(control, AnsiFromWide(coordinates).c_str());  // without the suffix the zoom stays
    SetWindowPos(control, nullptr, 0, 0, 300, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FLOAT_EQ(ZI_GetZoomValue(control), 0.2f);
}

TEST_F(ImageControl, UserScrollsWithTheBarsAndTheWheelWhenProperty11IsSet) {
    HWND control = Create(coordinates);
    // At zoom 2 the scaled picture is 1200 by 800, larger than the client in both directions, so
    // both bars can scroll.
    ZI_SetZoomValue(control, 2);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    GetScrollBarInfo(control, OBJID_VSCROLL, &bar);
    // rgstate[0] describes the bar as a whole; without property 11 it is invisible and the wheel
    // does not scroll.
    EXPECT_TRUE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE) << "no bars without property 11";
    SendMessageW(control, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(ZI_GetYscroll(control), 0);

    ZI_SetProperty(control, 11, 1);
    struct Step {
        UINT message;
        WPARAM wParam;
        int x, y;  // scroll positions after the step
    };
    // Worked through: one wheel notch moves 60; Shift turns the wheel horizontal; a line is 20; a
    // page is the client width, 400 less the vertical bar; SB_BOTTOM reaches 800 less the client
    // height, 300 less the horizontal bar; 100 notches up clamp at 0.
    const Step steps[] = {
        {WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0, 60},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, -2 * WHEEL_DELTA), 120, 60},
        {WM_MOUSEHWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 60, 60},
        {WM_VSCROLL, SB_LINEDOWN, 60, 80},
        {WM_HSCROLL, SB_PAGEDOWN, 60 + 400 - GetSystemMetrics(SM_CXVSCROLL), 80},
        {WM_VSCROLL, SB_BOTTOM, 60 + 400 - GetSystemMetrics(SM_CXVSCROLL), 800 - 300 + GetSystemMetrics(SM_CYHSCROLL)},
        {WM_HSCROLL, SB_TOP, 0, 800 - 300 + GetSystemMetrics(SM_CYHSCROLL)},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 100 * WHEEL_DELTA), 0, 0},
    };
    for (const Step& step : steps) {
        SendMessageW(control, step.message, step.wParam, 0);
        EXPECT_EQ(ZI_GetXscroll(control), step.x) << step.message << " " << step.wParam;
        EXPECT_EQ(ZI_GetYscroll(control), step.y) << step.message << " " << step.wParam;
    }

    // A real click on the vertical bar's lower arrow scrolls one line.
    GetScrollBarInfo(control, OBJID_VSCROLL, &bar);
    // rcScrollBar is in screen coordinates; a point 3 pixels inside its bottom-left lands on the
    // lower arrow, which SetCursorPos and SendInput then click for real.
    POINT arrow{bar.rcScrollBar.left + 3, bar.rcScrollBar.bottom - 3};
    SetCursorPos(arrow.x, arrow.y);
    INPUT clicks[2]{};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, clicks, sizeof(INPUT));
    Grab(control);
    // The last step left the vertical scroll at 0, so one line down makes it 20.
    EXPECT_EQ(ZI_GetYscroll(control), 20);
}

TEST_F(ImageControl, DrawsSpritesAtTheirPicturePixelsTurnedAndBlended) {
    HWND control = Create(coordinates);
    ZI_SetZoomValue(control, 5);
    BitmapHandle bitmap(ZI_LoadBitmap("QUADRANTS"));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(ZI_LoadBitmap("NO SUCH SPRITE"), nullptr);
    // 8000, 8000 is a parked position that shows nothing; the last argument asks for a redraw.
    ZD_DrawBitmapToCtrl(control, 8000, 8000, bitmap.Get(), ZD_ColorARGB(255, 0), 10001, 1);
    ZD_UsePngOpacity(10001, 1);
    ZD_SetObjectScroll(10001, 1);
    ZD_SetObjectLocked(10001, 1);
    ZD_SetObjectQuality(10001, 0, 0);
    EXPECT_EQ(Grab(control).At(5, 5), CoordinateColour(1, 1)) << "parked: not drawn";
    // Places the sprite's top-left at picture pixel (10, 20), which is client (50, 100) at zoom 5.
    ZD_SetObjectXY(10001, 10, 20, 1);

    // At zoom 5 the sprite covers client 50..114 x 100..164; each quadrant is 30 pixels wide.
    const uint32_t red = 0xFF0000, green = 0x00FF00, none = 1;
    // none and halfBlue are markers, not colours: they choose how a quadrant's pixel is checked
    // below.
    const uint32_t halfBlue = 2;  // half-transparent blue over the picture
    struct Case {
        LONG angle;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {0, red, green, halfBlue, none},   {90, halfBlue, red, none, green},  // clockwise on the screen
        {180, none, halfBlue, green, red}, {270, green, none, red, halfBlue},
        {450, halfBlue, red, none, green},  // whole turns do not matter
        {100, halfBlue, red, none, green},  // the nearest quarter turn
    };
    for (const Case& c : cases) {
        ZD_SetObjectAngle(10001, c.angle, 1);
        Screen screen = Grab(control);
        const POINT centres[] = {{65, 115}, {99, 115}, {65, 149}, {99, 149}};
        const uint32_t expected[] = {c.topLeft, c.topRight, c.bottomLeft, c.bottomRight};
        for (int q = 0; q < 4; ++q) {
            POINT p = centres[q];
            // Without scrolling at zoom 5 a client point lies over picture pixel (x / 5, y / 5).
            uint32_t under = CoordinateColour(p.x / 5, p.y / 5), shown = screen.At(p.x, p.y);
            if (expected[q] == none) {
                EXPECT_EQ(shown, under) << c.angle << " quadrant " << q;
            } else if (expected[q] == halfBlue) {
                // Half-transparent blue: blue is about the mean of 255 and the picture's blue, and
                // red is about half the picture's red; under red 0x80 gives 0x40.
                EXPECT_NEAR(static_cast<int>(shown & 0xFF), (255 + static_cast<int>(under & 0xFF)) / 2, 2)
                    << c.angle << " quadrant " << q;
                EXPECT_NEAR(static_cast<int>(shown >> 16), static_cast<int>(under >> 16) / 2, 2)
                    << c.angle << " quadrant " << q;
            } else {
                EXPECT_EQ(shown, expected[q]) << c.angle << " quadrant " << q;
            }
        }
        // The sprite's edges sit on the edges of its picture pixels.
        EXPECT_EQ(screen.At(49, 100), CoordinateColour(9, 20)) << c.angle;
        EXPECT_EQ(screen.At(115, 164), CoordinateColour(23, 32)) << c.angle;
    }

    // Without the PNG's transparency the sprite is an opaque square.
    ZD_SetObjectAngle(10001, 0, 1);
    // With opacity off the bottom-right quadrant, clear before, now covers the picture.
    ZD_UsePngOpacity(10001, 0);
    EXPECT_NE(Grab(control).At(99, 149), CoordinateColour(19, 29));
}

TEST_F(ImageControl, HidesMovesClonesAndStacksSprites) {
    HWND control = Create(coordinates);
    ZI_SetZoomValue(control, 2);
    BitmapHandle square(ZI_LoadBitmap("SQUARE")), quadrants(ZI_LoadBitmap("QUADRANTS"));
    ZD_DrawBitmapToCtrl(control, 8000, 8000, square.Get(), ZD_ColorARGB(255, 0), 11000, 1);
    ZD_SetObjectScroll(11000, 1);
    ZD_UsePngOpacity(11000, 1);
    ZD_DrawBitmapToCtrl(control, 8000, 8000, quadrants.Get(), ZD_ColorARGB(255, 0), 10001, 1);
    ZD_SetObjectScroll(10001, 1);
    const uint32_t yellow = 0xFFFF00, red = 0xFF0000;

    // Clones at picture x 20, 60 and 100 appear at client x 40, 80 and 120 at zoom 2, while
    // template 11000 stays parked.
    ZD_CloneObject(11000, 11001, 20, 20);
    ZD_CloneObject(11000, 11002, 60, 20);
    ZD_CloneObject(11000, 11003, 100, 20);
    ZD_SetObjectVisibility(11003, 0);
    Screen screen = Grab(control);
    EXPECT_EQ(screen.At(45, 45), yellow) << "a clone draws like its source";
    EXPECT_EQ(screen.At(125, 45), yellow);
    EXPECT_EQ(screen.At(205, 45), CoordinateColour(102, 22)) << "hidden";
    EXPECT_EQ(screen.At(15, 15), CoordinateColour(7, 7)) << "the template stays parked";

    // Moving without a redraw shows nothing new until ZI_UpdateWindow.
    ZD_SetObjectXY(11001, 20, 60, 0);
    EXPECT_EQ(Grab(control).At(45, 125), CoordinateColour(22, 62));
    ZI_UpdateWindow(control, 0);
    screen = Grab(control);
    EXPECT_EQ(screen.At(45, 125), yellow);
    EXPECT_EQ(screen.At(45, 45), CoordinateColour(22, 22));

    // At equal z-orders the later object lies above (the clone); a higher z-order lifts one over it.
    ZD_SetObjectXY(10001, 60, 20, 1);
    EXPECT_EQ(Grab(control).At(125, 45), yellow);
    ZD_SetObjectZorder(10001, 0xFFFFFF);
    EXPECT_EQ(Grab(control).At(125, 45), red);
    ZD_SetObjectZorder(11002, 0xFFFFFF + 1);
    EXPECT_EQ(Grab(control).At(125, 45), yellow);

    // Calls with ids that name nothing, and wild values, change nothing.
    Screen before = Grab(control);
    // Ids that name no object, a clone onto its own id, a null bitmap and a window that is not an
    // image control must leave the pixels unchanged.
    for (LONG id : {0L, -1L, 12345L, 99999L}) {
        ZD_UsePngOpacity(id, 1);
        ZD_SetObjectAngle(id, 90, 1);
        ZD_SetObjectScroll(id, 1);
        ZD_SetObjectLocked(id, 1);
        ZD_SetObjectQuality(id, 0, 0);
        ZD_CloneObject(id, id + 1, 0, 0);
        ZD_SetObjectXY(id, 0, 0, 1);
        ZD_SetObjectVisibility(id, 1);
        ZD_SetObjectZorder(id, 0xFFFFFF);
    }
    ZD_CloneObject(11001, 11001, 0, 0);
    ZD_DrawBitmapToCtrl(control, 0, 0, nullptr, 0, 50000, 1);
    ZD_DrawBitmapToCtrl(host, 0, 0, square.Get(), 0, 50001, 1);
    EXPECT_EQ(Grab(control).pixels, before.pixels);
    // Extreme positions and angles need only be drawn without ending the process; no pixels are
    // checked.
    ZD_SetObjectXY(11001, INT_MAX, INT_MIN, 1);
    ZD_SetObjectXY(11002, -INT_MAX, INT_MAX, 1);
    ZD_SetObjectAngle(11002, INT_MIN, 1);
    Grab(control);
}

TEST_F(ImageControl, PaintsOnlyWhatChangedYetShowsWhatAWholePaintShows) {
    // Two controls side by side get the same calls. One paints only what changed; the other is made
    // to paint whole (its picture loaded again) before the two are compared.
    HWND controls[2] = {Create(coordinates),
                        CreateWindowExW(0, L"ZIMAGECTRL", coordinates.c_str(), WS_CHILD | WS_VISIBLE, 420, 10, 400, 300,
                                        host, nullptr, GetModuleHandleW(nullptr), nullptr)};
    // The ZD_ calls carry no control, so the second control's sprites get ids offset by 100000 to
    // keep the two sets apart.
    const LONG offsets[2] = {0, 100000};  // of the second control's object ids
    auto each = [&](auto call) {
        for (int i = 0; i < 2; ++i) {
            call(controls[i], offsets[i]);
        }
    };
    constexpr LONG kArrow = 10001, kTemplate = 11000;
    BitmapHandle square(ZI_LoadBitmap("SQUARE")), quadrants(ZI_LoadBitmap("QUADRANTS"));
    each([&](HWND control, LONG offset) {
        ZI_SetProperty(control, 11, 1);
        ZD_DrawBitmapToCtrl(control, 8000, 8000, quadrants.Get(), ZD_ColorARGB(255, 0), offset + kArrow, 1);
        ZD_DrawBitmapToCtrl(control, 8000, 8000, square.Get(), ZD_ColorARGB(255, 0), offset + kTemplate, 1);
        for (LONG id : {kArrow, kTemplate}) {
            ZD_UsePngOpacity(offset + id, 1);
            ZD_SetObjectScroll(offset + id, 1);
        }
    });
    // Each step picks one random action and applies it to both controls with the same arguments.
    std::mt19937 random(TestSeed());
    auto pick = [&](int from, int to) {
        return from + static_cast<int>(random() % static_cast<unsigned>(to - from + 1));
    };
    LONG markers = 0;
    for (int step = 0, steps = RunCount(60, 3000); step < steps; ++step) {
        // Marker ids are the template id plus 1 to markers, which is the count of clones made so
        // far.
        LONG sprite = markers > 0 && random() % 2 ? kTemplate + pick(1, markers) : kArrow;
        // Positions run 20 pixels past each side of the 600 by 400 picture; value indexes the
        // four-entry move and zoom arrays.
        int x = pick(-20, 620), y = pick(-20, 420), value = pick(0, 3), scroll = pick(0, 900);
        std::string done;
        // Nine outcomes: 0 to 7 as listed, and 8 zooms.
        switch (random() % 9) {
            case 0:
                ++markers;
                each(
                    [&](HWND, LONG offset) { ZD_CloneObject(offset + kTemplate, offset + kTemplate + markers, x, y); });
                done = "cloned";
                break;
            case 1:
            case 2:  // with or without a redraw of its own
                each([&](HWND control, LONG offset) {
                    // Odd value redraws through the call itself; even value moves quietly and then
                    // paints with ZI_UpdateWindow.
                    ZD_SetObjectXY(offset + sprite, x, y, value % 2);
                    if (value % 2 == 0) {
                        ZI_UpdateWindow(control, 0);
                    }
                });
                done = "moved";
                break;
            case 3:
                each([&](HWND, LONG offset) { ZD_SetObjectAngle(offset + sprite, 90 * value, 1); });
                done = "turned";
                break;
            case 4:
                each([&](HWND, LONG offset) { ZD_SetObjectVisibility(offset + sprite, value % 2); });
                done = "shown or hidden";
                break;
            case 5:
                each([&](HWND, LONG offset) { ZD_SetObjectZorder(offset + sprite, value); });
                done = "z-order";
                break;
            case 6:
                // value % 2 picks property 3 or 4, the horizontal or the vertical scroll; scroll
                // goes up to 900 and clamps when the range is smaller.
                each([&](HWND control, LONG) { ZI_SetProperty(control, 3 + value % 2, scroll); });
                done = "scrolled by property";
                break;
            case 7: {
                const std::pair<UINT, WPARAM> moves[] = {{WM_VSCROLL, SB_LINEDOWN},
                                                         {WM_HSCROLL, SB_LINEUP},
                                                         {WM_HSCROLL, SB_PAGEDOWN},
                                                         {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA)}};
                each([&](HWND control, LONG) { SendMessageW(control, moves[value].first, moves[value].second, 0); });
                done = "scrolled by the user";
                break;
            }
            default: {
                const float zooms[] = {0.5f, 0.978f, 1, 2.5f};
                each([&](HWND control, LONG) {
                    float old = ZI_GetZoomValue(control);
                    ZI_SetZoomValue(control, zooms[value]);
                    ZI_SetZoomScrollInfo(control, old, zooms[value]);
                });
                done = "zoomed";
                break;
            }
        }
        Screen painted = Grab(controls[0]);
        // Loading the picture again makes the second control paint whole, so any difference lies
        // in the first control's painting of only what changed.
        ZI_SetFromFile(controls[1], AnsiFromWide(coordinates).c_str());
        ASSERT_EQ(painted.pixels, Grab(controls[1]).pixels) << "step " << step << ": " << done;
    }
    DestroyWindow(controls[1]);
}

TEST_F(ImageControl, ForwardsTheRegisteredMouseMessages) {
    HWND control = Create(coordinates);
    received.clear();
    // Registers Receiver for left and right button downs; a third argument of 0 removes a
    // registration.
    ZI_EventMessage(Receiver, WM_LBUTTONDOWN, 1);
    ZI_EventMessage(Receiver, WM_RBUTTONDOWN, 1);
    SendMessageW(control, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(12, 34));
    // x 65535 checks that the control forwards wParam and lParam untouched.
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(65535, 2));
    SendMessageW(control, WM_MBUTTONDOWN, MK_MBUTTON, 0);  // not registered
    ZI_EventMessage(Receiver, WM_LBUTTONDOWN, 0);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, 0);  // no longer registered
    // The middle button was never registered and the last left click came after removal, so only
    // two messages arrive.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], std::make_tuple(control, static_cast<UINT>(WM_RBUTTONDOWN), static_cast<WPARAM>(MK_RBUTTON),
                                           MAKELPARAM(12, 34)));
    EXPECT_EQ(received[1], std::make_tuple(control, static_cast<UINT>(WM_LBUTTONDOWN),
                                           static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT), MAKELPARAM(65535, 2)));
    EXPECT_EQ(GetFocus(), control) << "a click gives the control the focus, so the wheel comes to it";
    // The registration names no control, so it is removed here and does not reach later tests.
    ZI_EventMessage(Receiver, WM_RBUTTONDOWN, 0);
}

TEST_F(ImageControl, AnchoredChildrenFollowTheParentsSize) {
    HWND parent = CreateWindowExW(0, L"STATIC", L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400, nullptr,
                                  nullptr, nullptr, nullptr);
    RECT client;
    GetClientRect(parent, &client);
    auto child = [&](const wchar_t* cls, int x, int y, int w, int h) {
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr, nullptr, nullptr);
    };
    // Each child starts 10 pixels from the client's right or bottom edge where its mode should
    // keep it there.
    HWND button = child(L"BUTTON", client.right - 80, 5, 70, 20);
    HWND slider = child(L"STATIC", 0, 30, 20, client.bottom - 40);
    HWND image = child(L"ZIMAGECTRL", 20, 30, client.right - 30, client.bottom - 40);
    HWND label = child(L"STATIC", 5, 5, 40, 15);
    // Modes as the checks below show: 2 keeps the distance to the right edge at a fixed size; 4
    // keeps the distance to the bottom and stretches; 5 does both and stretches.
    ZI_SetAnchorMode(button, 2);
    ZI_SetAnchorMode(slider, 4);
    ZI_SetAnchorMode(image, 5);
    ZI_SetAnchorMode(label, 3);  // a mode we do not know: the label stays

    // GetWindowRect is in screen coordinates; MapWindowPoints treats the RECT as two POINTs and
    // maps them into the parent's client.
    auto rectOf = [&](HWND window) {
        RECT rect;
        GetWindowRect(window, &rect);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    // One growth and one shrink, so anchoring is checked in both directions.
    for (SIZE size : {SIZE{700, 600}, SIZE{450, 380}}) {
        SetWindowPos(parent, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        GetClientRect(parent, &client);
        RECT b = rectOf(button), s = rectOf(slider), i = rectOf(image), l = rectOf(label);
        EXPECT_EQ(b.right, client.right - 10);
        EXPECT_EQ(b.right - b.left, 70);
        EXPECT_EQ(b.top, 5);
        EXPECT_EQ(s.bottom, client.bottom - 10);
        EXPECT_EQ(s.top, 30);
        EXPECT_EQ(s.right, 20);
        EXPECT_EQ(i.left, 20);
        EXPECT_EQ(i.top, 30);
        EXPECT_EQ(i.right, client.right - 10);
        EXPECT_EQ(i.bottom, client.bottom - 10);
        EXPECT_EQ(l.right, 45);
        EXPECT_EQ(l.bottom, 20);
    }
    DestroyWindow(parent);
}

TEST_F(ImageControl, BadPicturesLeaveAnEmptyControlAndTheNextGoodOneShows) {
    const std::vector<PictureFile> bads = BrokenPictures(ReadFileBytes(coordinates));
    std::wstring directory = folder + L"folder.png";  // a folder named like a picture
    CreateDirectoryW(directory.c_str(), nullptr);
    HWND control = Create(coordinates);
    ZI_SetProperty(control, 11, 1);
    int64_t memoryBefore = CommittedBytes();
    // The bad files are written again each round.
    for (int round = 0; round < 2; ++round) {  // twice, to see that nothing piles up
        for (const PictureFile& bad : bads) {
            WriteFileBytes(folder + bad.name, bad.bytes);
        }
        std::vector<std::wstring> paths = {folder + L"missing.png", directory};
        for (const PictureFile& bad : bads) {
            paths.push_back(folder + bad.name);
        }
        for (const std::wstring& path : paths) {
            EXPECT_EQ(ZI_SetFromFile(control, AnsiFromWide(path).c_str()), 0) << AnsiFromWide(path);
            EXPECT_EQ(ZI_GetDC(control), nullptr) << AnsiFromWide(path);
            // Starting at -1 lets the sum show that the failed load set both sizes, to 0.
            LONG width = -1, height = -1;
            ZI_GetImageSizeFromControl(control, &width, &height);
            EXPECT_EQ(width + height, 0) << AnsiFromWide(path);
            Screen screen = Grab(control);
            EXPECT_EQ(screen.width, 400) << "no scroll bars without a picture";
            EXPECT_EQ(screen.At(0, 0), MarginColour()) << AnsiFromWide(path);
            EXPECT_EQ(screen.At(399, 299), MarginColour()) << AnsiFromWide(path);
            // Each failure is followed by a good load, which must return 1 and paint again.
            EXPECT_EQ(ZI_SetFromFile(control, AnsiFromWide(coordinates).c_str()), 1);
            EXPECT_NE(ZI_GetDC(control), nullptr);
            EXPECT_EQ(Grab(control).At(7, 9), CoordinateColour(7, 9));
        }
    }
    // A load of a broken file may leak; 16 MiB over two rounds of all the bad files bounds what it
    // may add.
    EXPECT_LT(CommittedBytes() - memoryBefore, 16 << 20) << "memory stays bounded";
}

// 16-bit and interlaced PNGs, a CMYK JPEG, and a GIF and a BMP that a map pack names .png are
// pictures all the same: each shows as it is, pixel for pixel, centred in the control.
TEST_F(ImageControl, PicturesInUnusualFormsShowAsTheyAre) {
    // Empty text creates a control with no picture; each picture below is loaded into it.
    HWND control = Create(L"");
    for (const UnusualPicture& picture : UnusualPictures()) {
        const std::string name = AnsiFromWide(picture.file.name);
        ASSERT_FALSE(picture.file.bytes.empty()) << name;
        WriteFileBytes(folder + picture.file.name, picture.file.bytes);
        EXPECT_EQ(ZI_SetFromFile(control, AnsiFromWide(folder + picture.file.name).c_str()), 1) << name;
        LONG width = 0, height = 0;
        ZI_GetImageSizeFromControl(control, &width, &height);
        EXPECT_EQ(width, kUnusualPictureSize) << name;
        EXPECT_EQ(height, kUnusualPictureSize) << name;
        Screen screen = Grab(control);
        // At zoom 1 the picture is centred, so its top-left lies half the spare width and height
        // in.
        const int left = (400 - kUnusualPictureSize) / 2, top = (300 - kUnusualPictureSize) / 2;
        EXPECT_EQ(screen.At(left - 1, top), MarginColour()) << name;
        for (int y = 0; y < kUnusualPictureSize; ++y) {
            for (int x = 0; x < kUnusualPictureSize; ++x) {
                const uint32_t shown = screen.At(left + x, top + y), meant = UnusualPictureColour(x, y);
                for (int shift : {0, 8, 16}) {
                    // Blue, green and red are each compared within the picture's own tolerance.
                    ASSERT_NEAR(static_cast<int>(shown >> shift & 0xFF), static_cast<int>(meant >> shift & 0xFF),
                                picture.tolerance)
                        << name << " at " << x << ", " << y;
                }
            }
        }
    }
}

TEST_F(ImageControl, LoadsJpegPictures) {
    std::wstring path = folder + L"plain.jpg";
    // Left half reddish, right half bluish; JPEG is lossy, so channels are checked within 8.
    ASSERT_TRUE(WritePicture(
        path, 320, 200, [](int x, int) { return x < 160 ? 0xC03020u : 0x2040E0u; }, GUID_ContainerFormatJpeg));
    HWND control = Create(L"");
    EXPECT_EQ(ZI_GetDC(control), nullptr);
    EXPECT_EQ(ZI_SetFromFile(control, AnsiFromWide(path).c_str()), 1);
    Screen screen = Grab(control);
    // The 320 by 200 picture sits 40 pixels in, so client x 100 shows picture x 60, the red half,
    // and x 300 shows 260, the blue half.
    uint32_t left = screen.At(100, 150), right = screen.At(300, 150);
    EXPECT_NEAR(static_cast<int>(left >> 16), 0xC0, 8);
    EXPECT_NEAR(static_cast<int>(right & 0xFF), 0xE0, 8);
}
