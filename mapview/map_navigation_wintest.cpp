// The real Map window in this process, with the stand-in game moving the party: the view follows
// the party at zoom 5, the player's own scrolling pauses it until Home, the keys and Ctrl + wheel
// zoom through the slider around the right point, and Page Up / Page Down show other levels.
#include "mapview/map_view.h"

#include <gtest/gtest.h>

#include "annotations/annotations.h"
#include "imagectrl/image_control_internal.h"
#include "imagectrl/view_geometry.h"
#include "mapbase/map_grid.h"
#include "mapview/map_window_fixture.h"

namespace {

// Client pixel of the image control that picture pixel (x, y) lands on, and back.
POINT ClientOf(double x, double y) {
    ViewGeometry view = ImageView();
    return {static_cast<LONG>(x * view.zoom - view.x.scroll + view.x.offset),
            static_cast<LONG>(y * view.zoom - view.y.scroll + view.y.offset)};
}
double PictureX(int clientX) {
    ViewGeometry view = ImageView();
    return (clientX - view.x.offset + view.x.scroll) / view.zoom;
}
double PictureY(int clientY) {
    ViewGeometry view = ImageView();
    return (clientY - view.y.offset + view.y.scroll) / view.zoom;
}

// The arrow sprite as drawn, in client pixels of the image control.
RECT ArrowOnScreen() {
    const SpriteObject* arrow = Sprites().Find(kArrowSprite);
    POINT topLeft = ClientOf(arrow->x, arrow->y), bottomRight = ClientOf(arrow->x + 13, arrow->y + 13);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

bool ArrowInView() {
    RECT arrow = ArrowOnScreen(), client{};
    GetClientRect(Image(), &client);
    return arrow.left >= 0 && arrow.top >= 0 && arrow.right <= client.right && arrow.bottom <= client.bottom;
}

// The party's cell in the middle of the view; the arrow itself may sit a picture pixel off it,
// as its facing asks.
bool ArrowCentred() {
    RECT arrow = ArrowOnScreen(), client{};
    GetClientRect(Image(), &client);
    float zoom = ZI_GetZoomValue(Image());
    double cellCentre = kCellSize * zoom / 2, slack = zoom + 1;
    return std::abs(arrow.left + cellCentre - client.right / 2.0) <= slack &&
           std::abs(arrow.top + cellCentre - client.bottom / 2.0) <= slack;
}

LRESULT SliderPosition() {
    return SendMessageW(Slider(), TBM_GETPOS, 0, 0);
}

// A key pressed while the slider has the focus: the Map window's keys work wherever the focus is.
void PressKey(UINT key) {
    SetFocus(Slider());
    PostMessageW(Slider(), WM_KEYDOWN, key, 1);
    PostMessageW(Slider(), WM_KEYUP, key, 0xC0000001);
}

// The id of the system-menu item with this text (0 when there is none) and whether it is checked.
UINT SystemMenuItem(const wchar_t* text) {
    HMENU menu = GetSystemMenu(mapWindow, FALSE);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t item[64] = {};
        GetMenuStringW(menu, i, item, 64, MF_BYPOSITION);
        if (std::wstring(item) == text) {
            return GetMenuItemID(menu, i);
        }
    }
    return 0;
}
bool FollowItemChecked() {
    HMENU menu = GetSystemMenu(mapWindow, FALSE);
    SendMessageW(mapWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
    return GetMenuState(menu, SystemMenuItem(L"Follow the party"), MF_BYCOMMAND) & MF_CHECKED;
}

}  // namespace

TEST_F(MapView, AtZoomFiveTheViewKeepsThePartyInSightOnEveryTick) {
    std::vector<UiStep> steps = {PartyAt(1, 2, 2), Do([] { MoveSlider(5000, TB_BOTTOM); })};
    for (int i = 1; i <= 32; ++i) {  // diagonally across the level, two cells a tick
        steps.push_back(PartyAt(1, 2 + 2 * i, 2 + i));
        steps.push_back([i] {
            EXPECT_TRUE(ArrowInView()) << "step " << i;
            return true;
        });
    }
    steps.push_back(PartyAt(1, 10, 40));  // a jump: the view centres on the arrow
    steps.push_back([] {
        EXPECT_TRUE(ArrowCentred());
        return true;
    });
    Run(std::move(steps));
}

TEST_F(MapView, ThePlayersScrollingPausesFollowingUntilHome) {
    static View dragged;
    Run({
        PartyAt(1, 30, 20),
        Do([] { MoveSlider(5000, TB_BOTTOM); }),
        [] { return ArrowInView() && FollowingParty() && FollowItemChecked(); },
        Do([] {  // a drag of the map
            PostMessageW(Image(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 300));
            PostMessageW(Image(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(420, 380));
        }),
        [] { return !FollowingParty(); },
        [] {  // with the closed hand, whose hot spot is the middle of the palm
            ICONINFO cursor{};
            EXPECT_TRUE(GetIconInfo(GetCursor(), &cursor));
            EXPECT_EQ(cursor.xHotspot, 10u);
            EXPECT_EQ(cursor.yHotspot, 8u);
            DeleteObject(cursor.hbmMask);
            DeleteObject(cursor.hbmColor);
            PostMessageW(Image(), WM_LBUTTONUP, 0, MAKELPARAM(420, 380));
            return true;
        },
        [] {
            EXPECT_FALSE(FollowItemChecked());
            EXPECT_TRUE(FollowSetting()) << "paused, not turned off";
            dragged = CurrentView();
            return true;
        },
        PartyAt(1, 60, 40),
        Pause(300),
        [] {
            EXPECT_EQ(CurrentView(), dragged) << "while paused the view stays where the player put it";
            EXPECT_FALSE(ArrowInView());
            PressKey(VK_HOME);
            return true;
        },
        [] { return FollowingParty() && ArrowCentred(); },
        Do([] { PressKey('F'); }),
        [] { return !FollowingParty() && !FollowSetting() && !FollowItemChecked(); },
        Do([] { SendMessageW(mapWindow, WM_SYSCOMMAND, SystemMenuItem(L"Follow the party"), 0); }),
        [] { return FollowingParty() && FollowItemChecked(); },
        Do([] {  // the arrow keys scroll by three cells and pause following
            dragged = CurrentView();
            PressKey(VK_RIGHT);
            PressKey(VK_DOWN);
        }),
        [] { return !FollowingParty(); },
        [] {
            EXPECT_EQ(CurrentView(), (View{5.0f, dragged.x + 3 * kCellSize * 5, dragged.y + 3 * kCellSize * 5}));
            SendMessageW(mapWindow, WM_SYSCOMMAND, SystemMenuItem(L"Centre on the party"), 0);
            EXPECT_TRUE(FollowingParty());
            EXPECT_TRUE(ArrowCentred());
            return true;
        },
    });
}

TEST_F(MapView, KeysAndCtrlWheelZoomThroughTheSliderAroundTheirPoint) {
    static POINT pointer{200, 150};
    static double pictureX, pictureY;
    static RECT arrowBefore;
    Run({
        PartyAt(1, 30, 20),
        Do([] {
            SetFollowSetting(false);
            MoveSlider(1000, TB_THUMBPOSITION);
            ZI_SetProperty(Image(), 3, 150);
            ZI_SetProperty(Image(), 4, 50);
            pictureX = PictureX(pointer.x), pictureY = PictureY(pointer.y);
            POINT screen = pointer;
            ClientToScreen(Image(), &screen);
            PostMessageW(Image(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
        }),
        [] { return SliderPosition() == 1250; },
        [] {
            EXPECT_EQ(ZI_GetZoomValue(Image()), 1.25f);
            EXPECT_NEAR(PictureX(pointer.x), pictureX, 1) << "the point under the pointer stays";
            EXPECT_NEAR(PictureY(pointer.y), pictureY, 1);
            PressKey(VK_ADD);
            return true;
        },
        [] { return SliderPosition() == 1562; },  // 1250 x 1.25, half to even
        Do([] { PressKey(VK_OEM_MINUS); }),
        [] { return SliderPosition() == 1250; },
        Do([] {
            for (int i = 0; i < 12; ++i) {
                PressKey(VK_SUBTRACT);
            }
        }),
        [] { return SliderPosition() == 978 && ZI_GetZoomValue(Image()) == 0.978f; },  // held in the range
        Do([] {
            SetFollowSetting(true);
            for (int i = 0; i < 12; ++i) {
                PressKey(VK_OEM_PLUS);
            }
        }),
        [] { return SliderPosition() == 5000 && ZI_GetZoomValue(Image()) == 5.0f; },
        // The poll's next ticks: following settles the view at the new zoom.
        Pause(600),
        Do([] {  // while following, a zoom keeps the arrow where it is on screen
            arrowBefore = ArrowOnScreen();
            PressKey(VK_SUBTRACT);
        }),
        [] { return SliderPosition() == 4000; },
        [] {
            RECT after = ArrowOnScreen();
            EXPECT_NEAR((after.left + after.right) / 2.0, (arrowBefore.left + arrowBefore.right) / 2.0, 2);
            EXPECT_NEAR((after.top + after.bottom) / 2.0, (arrowBefore.top + arrowBefore.bottom) / 2.0, 2);
            return true;
        },
        Party("set 0 5 5 1", "Town"),
        Do([] { PressKey(VK_ADD); }),
        Pause(200),
        [] {
            EXPECT_EQ(SliderPosition(), 4000) << "no zoom in the town, where the slider is off";
            return true;
        },
    });
}

TEST_F(MapView, PageDownShowsTheNextLevelWithItsNotesUntilThePartyMovesOn) {
    folder_.WriteBytes(L"annotate.csv",
                       "\"X-axis\",\"Y-axis\",\"Level\",\"Comments\"\r\n5,5,2,\"on two\"\r\n6,6,1,\"on one\"\r\n");
    const std::wstring caption = kMapCaption;
    Run({
        PartyAt(1, 10, 10),
        Do([] { PressKey(VK_NEXT); }),
        [] { return ShownLevel() == 2; },
        [&] {
            EXPECT_EQ(Caption(), caption + L" \u2014 viewing level 2");
            const SpriteObject* two = Sprites().Find(MarkerSprite(1));
            EXPECT_TRUE(two->visible);
            EXPECT_EQ(two->x, CellLeft(5));
            EXPECT_FALSE(Sprites().Find(MarkerSprite(2))->visible);
            EXPECT_EQ(Sprites().Find(kArrowSprite)->x, kParkedPosition);
            // A note made here belongs to level 2.
            POINT cell = ClientOf(CellLeft(20) + 7, CellTop(20) + 9);
            PostMessageW(Image(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(cell.x, cell.y));
            return true;
        },
        [] {
            HWND dialog = AnnotationDialog();
            if (!dialog) {
                return false;
            }
            EXPECT_EQ(Text(dialog, kCellLevelReadout), " 2");
            SetDlgItemTextW(dialog, kCommentBox, L"seen from above");
            PostMessageW(GetDlgItem(dialog, kSaveButton), BM_CLICK, 0, 0);
            return true;
        },
        [] { return !AnnotationDialog(); },
        [&] {
            int row = annotationTable.Count();
            EXPECT_EQ(annotationTable.Row(row).level, " 2");
            EXPECT_TRUE(Sprites().Find(MarkerSprite(row))->visible);
            std::string bytes = folder_.ReadBytes(L"annotate.csv");
            EXPECT_NE(bytes.find("20,20,2,\"seen from above\""), std::string::npos) << bytes;
            PressKey(VK_NEXT);  // level 3; there is no level 4, so a second press stays there
            PressKey(VK_NEXT);
            return true;
        },
        Pause(200),
        [&] {
            EXPECT_EQ(ShownLevel(), 3);
            PressKey(VK_PRIOR);
            PressKey(VK_PRIOR);  // the party's own level
            return true;
        },
        [&] { return !viewedLevel && Caption() == caption; },
        Do([] { PressKey(VK_PRIOR); }),
        [&] { return Caption() == caption + L" \u2014 viewing the town"; },
        Do([] { PressKey(VK_HOME); }),
        [&] { return !viewedLevel && Caption() == caption && Sprites().Find(kArrowSprite)->x == CellLeft(10); },
        Do([] { PressKey(VK_NEXT); }),
        [] { return ShownLevel() == 2; },
        PartyAt(3, 12, 12),  // the party's next level change returns the view to the party
        [&] {
            EXPECT_FALSE(viewedLevel);
            EXPECT_EQ(Caption(), caption);
            EXPECT_EQ(Sprites().Find(kArrowSprite)->x, CellLeft(12));
            return true;
        },
    });
}
