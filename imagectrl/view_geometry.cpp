#include "imagectrl/view_geometry.h"

#include <algorithm>
#include <cmath>

#include "common/rounding.h"

namespace {

// No window comes near it, and sums of positions below it cannot overflow.
constexpr long double kLargestZoomedSize = 1 << 30;

// The picture's size at the zoom in whole pixels; 0 for a zoom that is not a positive number.
int ZoomedSize(int picture, double zoom) {
    double zoomed = zoom * picture;
    if (!(zoomed > 0)) {  // also NaN, from an infinite zoom of an empty picture
        return 0;
    }
    return static_cast<int>(std::min(RoundHalfEven(zoomed), kLargestZoomedSize));
}

// Client pixel `start` becomes pixel 0: the sampling depends on dest - offset + scroll, which
// stays, and the picture's first pixel lands where it landed, or before the part's start.
ViewAxis PartOfAxis(const ViewAxis& axis, int start, int length) {
    ViewAxis part = axis;
    part.client = length;
    part.offset = std::max(0, axis.offset - start);
    part.scroll = axis.scroll + start - axis.offset + part.offset;
    return part;
}

}  // namespace

int ViewAxis::DestEnd() const {
    return std::min(client, offset + zoomed - scroll);
}

ViewAxis LayoutAxis(int picture, double zoom, int client, int requestedScroll) {
    ViewAxis axis;
    axis.picture = std::max(picture, 0);
    axis.client = std::max(client, 0);
    axis.zoomed = ZoomedSize(axis.picture, zoom);
    axis.offset = axis.client > axis.zoomed ? (axis.client - axis.zoomed) / 2 : 0;
    axis.maxScroll = std::max(axis.zoomed - axis.client, 0);
    axis.scroll = std::clamp(requestedScroll, 0, axis.maxScroll);
    return axis;
}

ViewGeometry LayoutView(int pictureWidth,
                        int pictureHeight,
                        double zoom,
                        int clientWidth,
                        int clientHeight,
                        int requestedScrollX,
                        int requestedScrollY) {
    return {zoom, LayoutAxis(pictureWidth, zoom, clientWidth, requestedScrollX),
            LayoutAxis(pictureHeight, zoom, clientHeight, requestedScrollY)};
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

PixelRect BoundingRect(const PixelRect& a, const PixelRect& b) {
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

ViewGeometry PartOfView(const ViewGeometry& view, const PixelRect& area) {
    return {view.zoom, PartOfAxis(view.x, area.left, area.right - area.left),
            PartOfAxis(view.y, area.top, area.bottom - area.top)};
}

double AcceptableZoom(double zoom) {
    if (!(zoom > 0)) {  // also NaN
        return 0;
    }
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

int SteadyScroll(int scroll, int picture, int client, double oldZoom, double newZoom) {
    return ScrollKeepingPoint(scroll, picture, client, oldZoom, newZoom, client / 2.0);
}

int ScrollKeepingPoint(int scroll, int picture, int client, double oldZoom, double newZoom, double anchor) {
    // The zooms come from the caller: take them as the control would show them, so that a NaN, an
    // infinity or a huge value never reaches the integer arithmetic.
    oldZoom = AcceptableZoom(oldZoom);
    newZoom = AcceptableZoom(newZoom);
    if (oldZoom == 0 || newZoom == 0) {
        return 0;
    }
    ViewAxis before = LayoutAxis(picture, oldZoom, client, scroll);
    ViewAxis after = LayoutAxis(picture, newZoom, client, 0);
    double point = (before.scroll + anchor - before.offset) / oldZoom;  // picture pixels
    double wanted = point * newZoom - anchor + after.offset;
    return std::clamp(static_cast<int>(RoundHalfEven(std::clamp(wanted, -1e9, 1e9))), 0, after.maxScroll);
}

float FitZoom(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || clientWidth <= 0 || clientHeight <= 0) {
        return 1.0f;
    }
    auto zoom = static_cast<float>(AcceptableZoom(
        std::min(static_cast<double>(clientWidth) / pictureWidth, static_cast<double>(clientHeight) / pictureHeight)));
    // Rounding the zoomed size must not make it one pixel larger than the client.
    while (zoom > kMinZoom && (RoundHalfEven(static_cast<double>(zoom) * pictureWidth) > clientWidth ||
                               RoundHalfEven(static_cast<double>(zoom) * pictureHeight) > clientHeight)) {
        zoom = std::nextafter(zoom, 0.0f);
    }
    return zoom;
}

int SourceIndex(const ViewAxis& axis, double zoom, int dest) {
    double u = dest - axis.offset + axis.scroll + 0.5;  // centre of the client pixel, zoomed pixels
    // Held in the picture before it becomes an int, whatever the zoom made of it.
    double index = u / zoom;
    return index > 0 ? static_cast<int>(std::min(index, axis.picture - 1.0)) : 0;
}

SourceRange VisibleSource(const ViewAxis& axis, double zoom) {
    if (axis.DestEnd() <= axis.DestStart() || axis.picture <= 0) {
        return {};
    }
    return {SourceIndex(axis, zoom, axis.DestStart()), SourceIndex(axis, zoom, axis.DestEnd() - 1)};
}

std::vector<int> NearestTable(const ViewAxis& axis, double zoom) {
    std::vector<int> table;
    for (int dest = axis.DestStart(); dest < axis.DestEnd(); ++dest) {
        table.push_back(SourceIndex(axis, zoom, dest));
    }
    return table;
}

std::vector<BilinearTap> BilinearTable(const ViewAxis& axis, double zoom) {
    std::vector<BilinearTap> table;
    int last = axis.picture - 1;
    for (int dest = axis.DestStart(); dest < axis.DestEnd(); ++dest) {
        double s = (dest - axis.offset + axis.scroll + 0.5) / zoom - 0.5;
        if (s <= 0) {
            table.push_back({0, 0, 0});
        } else if (s >= last) {
            table.push_back({last, last, 0});
        } else {
            int index = static_cast<int>(s);
            auto weight = static_cast<uint32_t>(RoundHalfEven((s - index) * kWholeWeight));
            table.push_back({index, index + 1, weight});
        }
    }
    return table;
}

bool PictureSizeAcceptable(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

bool StripFitSuffix(std::wstring& path) {
    constexpr std::wstring_view suffix = L"<fit>";
    if (path.size() < suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    path.resize(path.size() - suffix.size());
    return true;
}
