/*
 * Loads a level's picture into the Map window's image control and keeps the zoom slider and the
 * markers in step with it. ShowMapOfLevel and ReloadMapForCheckbox choose a path through
 * BuildMapPath and pass it to LoadMapPicture. Outside the town, LoadMapPicture carries the old
 * picture's zoom and scroll over to the new one. ApplySliderZoom turns the slider's position into
 * the zoom. viewedLevel, which the navigation code shares, is cleared whenever the party's own
 * level is shown.
 */
#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <utility>

#include "annotations/annotations.h"
#include "common/win_text.h"
#include "dialogs/dialog_layer.h"
#include "imagectrl/image_control.h"
#include "mapbase/map_state.h"
#include "mapbase/player_state.h"
#include "mapbase/zoom_range.h"
#include "mapview/map_paths.h"
#include "mapview/map_view.h"

std::wstring townPath;
int32_t lastShownLevel = 0;

namespace {

// Set once and held until a dungeon level with a picture is shown. std::exchange empties it on
// use, so it applies only once.
std::optional<int> startZoom;

void SetScrollPosition(HWND image, int bar, int position) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(image, bar, &info, TRUE);
}

}  // namespace

std::wstring BuildMapPath(int32_t level, int alternate) {
    return level == 0 ? townPath : LevelPicturePath(CurrentDirectory(), level, alternate);
}

void LoadMapPicture(HWND window, const std::wstring& path) {
    if (path.empty()) {
        return;
    }
    HWND image = GetDlgItem(window, kImageControl);
    // The zoom and scroll are read before the load so that they can be put back after it; in the
    // town the new picture keeps its own view.
    bool keepView = playerState.level != 0;
    float zoom = 0;
    LONG scrollX = 0, scrollY = 0;
    if (keepView) {
        zoom = ZI_GetZoomValue(image);
        scrollX = ZI_GetXscroll(image);
        scrollY = ZI_GetYscroll(image);
    }
    ShowWindow(image, SW_HIDE);  // the change is not seen half-done
    ZI_SetFromFileW(image, path.c_str());
    if (keepView) {
        ZI_SetZoomValue(image, zoom);
        ZI_SetZoomScrollInfo(image, zoom, zoom);
        ZI_SetProperty(image, 3, scrollX);
        ZI_SetProperty(image, 4, scrollY);
        // The scroll bars are set to match the scroll just stored.
        SetScrollPosition(image, SB_HORZ, scrollX);
        SetScrollPosition(image, SB_VERT, scrollY);
    }
    if (ZI_GetDC(image)) {
        // The slider clamps its position into the range: the first time 0 becomes 978. Setting the
        // position sends no WM_VSCROLL, so the zoom stays as it is.
        HWND slider = GetDlgItem(window, kZoomSlider);
        LRESULT position = SendMessageW(slider, TBM_GETPOS, 0, 0);
        SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(kZoomMin, kZoomMax));
        SendMessageW(slider, TBM_SETPOS, TRUE, position);
    }
    ShowWindow(image, SW_SHOW);
}

void ShowMapOfLevel(HWND window, int alternate) {
    bool wasViewing = viewedLevel.has_value();
    viewedLevel.reset();
    LoadMapPicture(window, BuildMapPath(playerState.level, alternate));
    lastShownLevel = playerState.level;
    // The town never takes the start zoom, so the value waits for the first dungeon level.
    if (startZoom && playerState.level != 0 && ZI_GetDC(GetDlgItem(window, kImageControl))) {
        SendDlgItemMessageW(window, kZoomSlider, TBM_SETPOS, TRUE, *std::exchange(startZoom, std::nullopt));
        ApplySliderZoom(window);
    }
    PlaceMarkers();
    if (wasViewing) {
        ShowViewedLevelInCaption(window);
    }
}

void ReloadMapForCheckbox(HWND window) {
    // By the time WM_COMMAND arrives the box has toggled: this is the new state.
    if (viewedLevel) {
        ShowOtherLevel(window, *viewedLevel);
    } else {
        ShowMapOfLevel(window, GetCheckState(window, kAlternateSetBox));
    }
}

void SetStartZoom(int sliderPosition) {
    startZoom = sliderPosition;
}

std::optional<int> SliderZoomPosition(HWND window) {
    HWND slider = GetDlgItem(window, kZoomSlider);
    // Until a level has set the range, the minimum differs from kZoomMin and there is no position
    // to report.
    if (SendMessageW(slider, TBM_GETRANGEMIN, 0, 0) != kZoomMin) {
        return std::nullopt;
    }
    return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
}

void ApplySliderZoom(HWND window) {
    HWND image = GetDlgItem(window, kImageControl);
    LRESULT position = SendMessageA(GetDlgItem(window, kZoomSlider), TBM_GETPOS, 0, 0);
    float oldZoom = ZI_GetZoomValue(image);
    // For example, position 1250 gives zoom 1.25 and 978 gives 0.978.
    float newZoom = static_cast<float>(position / 1000.0);
    ZI_SetZoomValue(image, newZoom);
    ZI_SetZoomScrollInfo(image, oldZoom, newZoom);
}
