/*
 * Connects the party's state and the image control to the map grid. PlaceArrow turns the party's
 * position and facing into the arrow sprite's placement. CellFromClick turns a right-click into a
 * map cell, stores it in clickX and clickY, and then opens the Annotation dialog.
 */
#include "annotations/annotations.h"
#include "imagectrl/image_control.h"
#include "mapbase/map_grid.h"
#include "mapbase/map_state.h"
#include "mapbase/player_state.h"
#include "mapview/map_view.h"

namespace {

constexpr LONG kAboveAll = 0xFFFFFF;

}  // namespace

void PlaceArrow() {
    // Both the town and another level on show park the arrow at the same spot.
    if (playerState.level == 0 || viewedLevel) {
        ZD_SetObjectXY(kArrowSprite, kParkedPosition, kParkedPosition, 1);  // out of sight; its visibility stays
        return;
    }
    ArrowPlacement arrow = ArrowPlacementFor(playerState.x, playerState.y, playerState.facing);
    ZD_SetObjectVisibility(kArrowSprite, 1);
    // Without an angle, the sprite keeps the angle it had.
    if (arrow.angle) {
        ZD_SetObjectAngle(kArrowSprite, *arrow.angle, 1);
    }
    ZD_SetObjectZorder(kArrowSprite, kAboveAll);  // above every marker
    ZD_SetObjectXY(kArrowSprite, arrow.x, arrow.y, 1);
}

void CellFromClick(HWND window, LPARAM lParam) {
    if (window != GetDlgItem(mapWindow, kImageControl)) {
        return;
    }
    LONG pictureWidth = 0, pictureHeight = 0;
    ZI_GetImageSizeFromControl(window, &pictureWidth, &pictureHeight);
    RECT client{};
    GetClientRect(window, &client);
    // The cell depends on the scroll, the zoom, the picture size and the client size as well as on
    // the pointer.
    ClickView view{
        LOWORD(lParam), HIWORD(lParam), ZI_GetXscroll(window), ZI_GetYscroll(window), ZI_GetZoomValue(window),
        pictureWidth,   pictureHeight,  client.right,          client.bottom};
    MapCell cell = CellOfClick(view);
    clickX = cell.x;
    clickY = cell.y;
    ShowAnnotationDialog(window);
}
