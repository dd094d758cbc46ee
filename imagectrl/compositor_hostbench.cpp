// compose-frame-<zoom>: the compositor draws a whole 1600 x 1000 frame of a 1000 x 700 picture at
// the zoom, against one memcpy of a frame of that size. Native, in the host tree: what the
// compositor's own code costs, without Wine around it.
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/bench_report.h"
#include "imagectrl/compositor.h"
#include "imagectrl/view_geometry.h"

namespace {

constexpr int kFrameWidth = 1600, kFrameHeight = 1000;
constexpr int kPictureWidth = 1000, kPictureHeight = 700;
constexpr uint32_t kBackground = 0xFF808080;

// Map-like: 14-pixel cells with dark walls on a light floor, some colour in between.
std::vector<uint32_t> MapPicture() {
    std::vector<uint32_t> pixels(static_cast<size_t>(kPictureWidth) * kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            bool wall = x % 14 == 13 || y % 14 == 13;
            bool tinted = ((x / 14) * 37 + (y / 14) * 91) % 5 == 0;
            pixels[static_cast<size_t>(y) * kPictureWidth + x] = wall ? 0xFF202020 : tinted ? 0xFF8090C0 : 0xFFE0D8C8;
        }
    }
    return pixels;
}

}  // namespace

int main() {
    std::vector<uint32_t> picture = MapPicture();
    std::vector<uint32_t> frame(static_cast<size_t>(kFrameWidth) * kFrameHeight);
    std::vector<uint32_t> copy(frame.size()), source(frame.size(), 0xFF123456);
    ConstPixelBuffer in{picture.data(), kPictureWidth, kPictureHeight, kPictureWidth};
    PixelBuffer out{frame.data(), kFrameWidth, kFrameHeight, kFrameWidth};
    for (double zoom : {0.978, 2.5, 5.0}) {
        ViewGeometry view = LayoutView(kPictureWidth, kPictureHeight, zoom, kFrameWidth, kFrameHeight, 0, 0);
        auto [ours, baseline] = MediansInTurns(
            51, [&] { DrawPicture(in, out, view, kBackground); },
            [&] { std::memcpy(copy.data(), source.data(), copy.size() * sizeof(uint32_t)); });
        char name[32];
        std::snprintf(name, sizeof(name), "compose-frame-%g", zoom);
        PrintBench(name, ours, baseline, "ms");
    }
    return 0;
}
