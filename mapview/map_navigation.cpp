// Finding one's way on the map beyond the slider and the checkbox: following the party, zooming in
// steps around a point, panning with the keys, and looking at the maps of other levels.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "annotations/annotations.h"
#include "common/rounding.h"
#include "common/win_text.h"
#include "dialogs/dialog_layer.h"
#include "imagectrl/image_control.h"
#include "imagectrl/view_geometry.h"
#include "mapbase/map_grid.h"
#include "mapbase/map_state.h"
#include "mapbase/player_state.h"
#include "mapview/map_follow.h"
#include "mapview/map_view.h"

namespace {

constexpr int kHighestLevel = 255;  // the game keeps the level in a byte
constexpr double kZoomStep = 1.25;  // one key press or wheel notch
constexpr int kMarginCells = 2;     // following keeps the arrow this far from the view's edges
constexpr int kPanCells = 3;        // one press of an arrow key

bool followSetting = true;  // the player's choice: F, the system menu, KOR.ini
bool followPaused = false;  // the player scrolled the view; Home resumes
bool centreNext = true;     // the next follow centres the arrow
int32_t followedLevel = 0;
std::wstring partyCaption;  // the Map window's caption while it shows the party's level

HWND Image(HWND window) {
    return GetDlgItem(window, kImageControl);
}

// The image control's view as the geometry of the control lays it out.
ViewGeometry CurrentView(HWND image) {
    LONG width = 0, height = 0;
    ZI_GetImageSizeFromControl(image, &width, &height);
    RECT client{};
    GetClientRect(image, &client);
    return LayoutView(width, height, ZI_GetZoomValue(image), client.right, client.bottom, ZI_GetXscroll(image),
                      ZI_GetYscroll(image));
}

// What following needs to know of one direction of the view.
FollowAxis FollowAxisOf(const ViewAxis& axis) {
    return {axis.client, axis.zoomed, axis.scroll};
}

// Cell (x, y) on the zoomed picture.
ZoomedBox CellBox(long double x, long double y, double zoom) {
    double left = CellLeft(x) * zoom, top = CellTop(y) * zoom;
    return {left, top, left + kCellSize * zoom, top + kCellSize * zoom};
}

ZoomedBox PartyCell(double zoom) {
    return CellBox(playerState.x, playerState.y, zoom);
}

bool PartyOnShow() {
    return playerState.level != 0 && !viewedLevel;
}

void ScrollView(HWND image, int x, int y) {
    ZI_SetProperty(image, 3, x);
    ZI_SetProperty(image, 4, y);
}

bool IsPictureFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Shows the party's level again if another one is on show; the zoom comes back from the slider.
void ReturnToParty(HWND window) {
    if (!viewedLevel) {
        return;
    }
    ShowMapOfLevel(window, GetCheckState(window, kAlternateSetBox));
    if (IsWindowEnabled(GetDlgItem(window, kZoomSlider))) {
        ApplySliderZoom(window);
    }
    PlaceArrow();
}

}  // namespace

void ShowViewedLevelInCaption(HWND window) {
    std::wstring caption = partyCaption;
    if (viewedLevel && !ZI_GetDC(Image(window))) {
        caption += L" \u2014 level " + std::to_wstring(*viewedLevel) + L" has no map picture";
    } else if (viewedLevel) {
        caption +=
            *viewedLevel == 0 ? L" \u2014 viewing the town" : L" \u2014 viewing level " + std::to_wstring(*viewedLevel);
    }
    SetWindowTextW(window, caption.c_str());
}

void ShowOtherLevel(HWND window, int32_t level) {
    if (level == playerState.level) {
        ReturnToParty(window);
        return;
    }
    if (!viewedLevel) {
        partyCaption = WindowTextWide(window);
    }
    viewedLevel = level;
    LoadMapPicture(window, BuildMapPath(level, GetCheckState(window, kAlternateSetBox)));
    PlaceMarkers();
    PlaceArrow();  // parked while another level is on show
    ShowViewedLevelInCaption(window);
}

bool FollowingParty() {
    return followSetting && !followPaused;
}

bool FollowSetting() {
    return followSetting;
}

void SetFollowSetting(bool on) {
    followSetting = on;
    followPaused = false;
    centreNext = true;
}

void PauseFollowing() {
    followPaused = true;
}

void FollowParty(HWND window) {
    if (!FollowingParty() || !PartyOnShow()) {
        return;
    }
    bool centre = centreNext || playerState.level != followedLevel;
    centreNext = false;
    followedLevel = playerState.level;
    HWND image = Image(window);
    ViewGeometry view = CurrentView(image);
    ScrollPosition now{view.x.scroll, view.y.scroll};
    ScrollPosition wanted = FollowScroll(FollowAxisOf(view.x), FollowAxisOf(view.y), PartyCell(view.zoom),
                                         kMarginCells * kCellSize * view.zoom, centre);
    if (wanted != now) {
        ScrollView(image, wanted.x, wanted.y);
    }
}

void CentreOnParty(HWND window) {
    ReturnToParty(window);
    SetFollowSetting(true);
    FollowParty(window);
}

void ZoomBySteps(HWND window, int steps, const POINT* anchor) {
    HWND slider = GetDlgItem(window, kZoomSlider);
    if (!IsWindowEnabled(slider)) {
        return;  // the town: the zoom is the picture's fit
    }
    auto position = static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
    int next = std::clamp(static_cast<int>(RoundHalfEven(position * std::pow(kZoomStep, steps))),
                          static_cast<int>(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0)),
                          static_cast<int>(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0)));
    if (next == position) {
        return;
    }
    HWND image = Image(window);
    ViewGeometry before = CurrentView(image);
    // The point that stays put: the pointer's, else the arrow while following, else the centre.
    double anchorX = before.x.client / 2.0, anchorY = before.y.client / 2.0;
    if (anchor) {
        anchorX = anchor->x, anchorY = anchor->y;
    } else if (FollowingParty() && PartyOnShow()) {
        ZoomedBox cell = PartyCell(before.zoom);
        anchorX = (cell.left + cell.right) / 2 - before.x.scroll + before.x.offset;
        anchorY = (cell.top + cell.bottom) / 2 - before.y.scroll + before.y.offset;
    }
    SendMessageW(slider, TBM_SETPOS, TRUE, next);
    ApplySliderZoom(window);
    float zoom = ZI_GetZoomValue(image);
    ScrollView(image,
               ScrollKeepingPoint(before.x.scroll, before.x.picture, before.x.client, before.zoom, zoom, anchorX),
               ScrollKeepingPoint(before.y.scroll, before.y.picture, before.y.client, before.zoom, zoom, anchorY));
}

void PanView(HWND window, int stepsX, int stepsY) {
    HWND image = Image(window);
    ViewGeometry view = CurrentView(image);
    double step = kPanCells * kCellSize * view.zoom;
    ScrollView(image, view.x.scroll + static_cast<int>(stepsX * step), view.y.scroll + static_cast<int>(stepsY * step));
    PauseFollowing();
}

void ShowCell(HWND window, int32_t level, long double x, long double y) {
    if (level != ShownLevel()) {
        ShowOtherLevel(window, level);
    }
    PauseFollowing();
    HWND image = Image(window);
    ViewGeometry view = CurrentView(image);
    ScrollPosition centred =
        FollowScroll(FollowAxisOf(view.x), FollowAxisOf(view.y), CellBox(x, y, view.zoom), 0, true);
    ScrollView(image, centred.x, centred.y);
}

void ShowNextLevelWithPicture(HWND window, int direction) {
    int alternate = GetCheckState(window, kAlternateSetBox);
    for (int32_t level = ShownLevel() + direction; level >= 0 && level <= kHighestLevel; level += direction) {
        if (level == 0 || IsPictureFile(BuildMapPath(level, alternate))) {  // the town was there at start
            ShowOtherLevel(window, level);
            return;
        }
    }
}
