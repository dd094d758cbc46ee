// For the host tests of the compositor and the sprite store: a small image in memory, a few
// colours as 32-bit BGRA words, and the seed and length of randomised tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>
#include <vector>

#include "imagectrl/compositor.h"

constexpr uint32_t kBackground = 0xFF101010;
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

struct Image {
    int width, height;
    std::vector<uint32_t> pixels;
    Image(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    PixelBuffer Buffer() { return {pixels.data(), width, height, width}; }
    ConstPixelBuffer Const() const { return {pixels.data(), width, height, width}; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Randomised tests print their seed; KOR_SEED gives it back.
inline unsigned TestSeed() {
    const char* given = std::getenv("KOR_SEED");
    unsigned seed = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::printf("KOR_SEED=%u\n", seed);
    return seed;
}

// `smoke` rounds, or `full` ones when KOR_FULL=1 (make soak).
inline int Rounds(int smoke, int full) {
    const char* wanted = std::getenv("KOR_FULL");
    return wanted && std::string_view(wanted) == "1" ? full : smoke;
}
