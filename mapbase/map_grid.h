// The map grid, the one statement of how map cells and picture pixels meet. A cell is a square of
// kCellSize picture pixels; columns X count rightward, rows Y upward: the cell (X, Y) covers the
// pixels from CellLeft(X) and from CellTop(Y), so row 0 begins at y = 630 and row 45 at y = 0.
// The party's arrow is drawn at that corner, a note's marker one pixel lower, and a click belongs
// to the cell of ColumnAt / RowAt.
#pragma once

#include <cstdint>
#include <optional>

inline constexpr int kCellSize = 14;

// The picture pixel where column x begins: column 1 begins at x = 2.
constexpr long double CellLeft(long double x) {
    return kCellSize * x - 12;
}

// The picture pixel where row y begins, counted upward from row 0 at y = 630.
constexpr long double CellTop(long double y) {
    return kCellSize * (45 - y);
}

// A marker sits one pixel below the cell's top.
constexpr long double MarkerTop(long double y) {
    return CellTop(y) + 1;
}

// The column and row that a click on picture pixel (px, py) stands for (floored, so pixel -13 is
// column -1). The row's band is two pixels lower than the cell's picture square.
long double ColumnAt(long double px);
long double RowAt(long double py);

struct ArrowPlacement {
    int32_t x, y;                  // picture pixels
    std::optional<int32_t> angle;  // degrees clockwise; none keeps the angle the arrow has
};

// Facing 1 points up (270), 2 right (0, one pixel lower), 3 down (90, one pixel to the left),
// 4 left (180); any other facing keeps the arrow's angle.
ArrowPlacement ArrowPlacementFor(int32_t x, int32_t y, int32_t facing);

// What a right-click on the image control is resolved against.
struct ClickView {
    uint16_t mouseX, mouseY;              // client coordinates, taken as unsigned 16-bit numbers
    int32_t scrollX, scrollY;             // zoomed pixels
    float zoom;                           // 1 = 100 %
    int32_t pictureWidth, pictureHeight;  // unzoomed pixels
    int32_t clientWidth, clientHeight;
};

struct MapCell {
    float x, y;  // whole numbers, possibly zero or negative outside the map
};

// The cell under the click: undo the centring of a picture smaller than the client, the scroll and
// the zoom (rounding half to even), then take the grid's column and row. No bounds are applied.
MapCell CellOfClick(const ClickView& view);
