/*
 * Converts between map cells and picture pixels: ArrowPlacementFor turns the party's cell and
 * facing into the arrow's corner and angle, and CellOfClick undoes centring, scroll and zoom on a
 * client click before ColumnAt and RowAt apply the grid.
 */
#include "mapbase/map_grid.h"

#include <cmath>

#include "common/rounding.h"

long double ColumnAt(long double px) {
    // The +12 puts column 1's first pixel, x = 2, at 14, so px 2 to 15 is column 1; floor makes px
    // -13 column -1.
    return std::floor((px + 12) / kCellSize);
}

long double RowAt(long double py) {
    // py 0 gives 46 + 2/14, row 46; py 590 gives 46 - 42, row 4.
    return std::floor(46 - (py - 2) / kCellSize);
}

ArrowPlacement ArrowPlacementFor(int32_t x, int32_t y, int32_t facing) {
    ArrowPlacement arrow{static_cast<int32_t>(CellLeft(x)), static_cast<int32_t>(CellTop(y)), std::nullopt};
    switch (facing) {
        case 1:
            arrow.angle = 270;
            break;
        case 2:
            arrow.angle = 0;
            arrow.y += 1;
            break;
        case 3:
            arrow.angle = 90;
            arrow.x -= 1;
            break;
        case 4:
            arrow.angle = 180;
            break;
        default:
            break;
    }
    return arrow;
}

MapCell CellOfClick(const ClickView& view) {
    auto zoomedWidth = static_cast<int64_t>(RoundHalfEven(static_cast<double>(view.zoom) * view.pictureWidth));
    auto zoomedHeight = static_cast<int64_t>(RoundHalfEven(static_cast<double>(view.zoom) * view.pictureHeight));
    int64_t offsetX = view.clientWidth > zoomedWidth ? (view.clientWidth - zoomedWidth) / 2 : 0;
    int64_t offsetY = view.clientHeight > zoomedHeight ? (view.clientHeight - zoomedHeight) / 2 : 0;
    long double px = view.mouseX, py = view.mouseY;
    if (view.zoom > 0) {
        px = RoundHalfEven(static_cast<double>(view.mouseX - offsetX + view.scrollX) / view.zoom);
        py = RoundHalfEven(static_cast<double>(view.mouseY - offsetY + view.scrollY) / view.zoom);
    }
    return {static_cast<float>(ColumnAt(px)), static_cast<float>(RowAt(py))};
}
