#include "imagectrl/compositor.h"

#include <algorithm>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Two channels at a time: red and blue in one word, alpha and green in the other.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t keep = 256 - weight;
    uint32_t rb = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8) & 0xFF00FF;
    uint32_t ag = (((a >> 8) & 0xFF00FF) * keep + ((b >> 8) & 0xFF00FF) * weight) & 0xFF00FF00;
    return rb | ag;
}

// Pre-multiplied `source` over `dest`.
inline uint32_t Over(uint32_t source, uint32_t dest) {
    uint32_t keep = 256 - (source >> 24);
    uint32_t rb = (((dest & 0xFF00FF) * keep) >> 8) & 0xFF00FF;
    uint32_t ag = (((dest >> 8) & 0xFF00FF) * keep) & 0xFF00FF00;
    return source + (rb | ag);
}

inline uint32_t Premultiply(uint32_t pixel, uint32_t alpha) {
    uint32_t rb = (pixel & 0xFF00FF) * alpha + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t g = (pixel & 0xFF00) * alpha + 0x8000;
    g = ((g + ((g >> 8) & 0xFF00)) >> 8) & 0xFF00;
    return (alpha << 24) | rb | g;
}

// How much of what lies under it a pre-multiplied pixel covers.
enum class Coverage { Transparent, Partly, Opaque };
inline Coverage CoverageOf(uint32_t pixel) {
    uint32_t alpha = pixel >> 24;
    return alpha == 0 ? Coverage::Transparent : alpha == 255 ? Coverage::Opaque : Coverage::Partly;
}

// `background` everywhere in the target but in `picture`; with no area ({}) everywhere.
void FillAround(const PixelBuffer& target, const PixelRect& picture, uint32_t background) {
    for (int y = 0; y < target.height; ++y) {
        uint32_t* row = target.Row(y);
        if (y < picture.top || y >= picture.bottom) {
            std::fill_n(row, target.width, background);
        } else {
            std::fill(row, row + picture.left, background);
            std::fill(row + picture.right, row + target.width, background);
        }
    }
}

#ifdef __SSE2__
inline __m128i Load(const void* at) {
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

inline void Store(uint32_t* at, __m128i pixels) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), pixels);
}

// Four pixels with their channels in 16-bit lanes: blue and red in one vector, green and alpha in
// the other.
struct Split {
    __m128i blueRed, greenAlpha;
};

inline Split SplitPixels(__m128i pixels) {
    return {_mm_and_si128(pixels, _mm_set1_epi32(0x00FF00FF)), _mm_srli_epi16(pixels, 8)};
}

inline __m128i JoinPixels(const Split& split) {
    return _mm_or_si128(split.blueRed, _mm_slli_epi16(split.greenAlpha, 8));
}

// Lerp on 16-bit lanes of 0..255, `doubleWeight` holding 2 * w: a + ((b - a) * w >> 8), which is
// (a * (256 - w) + b * w) >> 8, worked out as a + mulhi((b - a) << 7, 2 * w).
inline __m128i Lerp16(__m128i a, __m128i b, __m128i doubleWeight) {
    return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(b, a), 7), doubleWeight));
}

inline Split LerpPixels(const Split& a, const Split& b, __m128i doubleWeight) {
    return {Lerp16(a.blueRed, b.blueRed, doubleWeight), Lerp16(a.greenAlpha, b.greenAlpha, doubleWeight)};
}
#endif

// The nearest-neighbour step along a row: client pixel x shows picture pixel columns[x]. Magnified,
// the picture pixels come in runs; the SSE2 loop writes a run with four-pixel stores of its pixel,
// the last of which may reach into the next run, which is written after it.
class ColumnSampler {
public:
    ColumnSampler(std::vector<int> columns, RowLoops loops) : columns_(std::move(columns)) {
#ifdef __SSE2__
        auto count = static_cast<int>(columns_.size());
        for (int start = 0; loops == RowLoops::Fastest && start < count;) {
            int end = start + 1;
            while (end < count && columns_[end] == columns_[start]) {
                ++end;
            }
            if (start + (end - start + 3) / 4 * 4 > count) {
                break;  // its stores would leave the row: the plain loop writes the rest
            }
            runs_.push_back({columns_[start], start, end - start});
            simdEnd_ = start = end;
        }
#else
        (void)loops;
#endif
    }

    void Apply(const uint32_t* in, uint32_t* out) const {
#ifdef __SSE2__
        for (const Run& run : runs_) {
            __m128i pixel = _mm_set1_epi32(static_cast<int>(in[run.source]));
            for (int x = 0; x < run.length; x += 4) {
                Store(out + run.start + x, pixel);
            }
        }
#endif
        for (int x = simdEnd_; x < static_cast<int>(columns_.size()); ++x) {
            out[x] = in[columns_[x]];
        }
    }

private:
    std::vector<int> columns_;
#ifdef __SSE2__
    struct Run {
        int source, start, length;
    };
    std::vector<Run> runs_;
#endif
    int simdEnd_ = 0;  // client pixels from here on are written by the plain loop
};

void DrawNearest(const ConstPixelBuffer& picture, const PixelBuffer& target, const ViewGeometry& view, RowLoops loops) {
    std::vector<int> columns = NearestTable(view.x, view.zoom);
    std::vector<int> rows = NearestTable(view.y, view.zoom);
    int left = view.x.DestStart();
    auto count = static_cast<int>(columns.size());
    bool straight = count > 0 && columns.back() - columns.front() == count - 1;  // zoom 1: plain copies
    int first = straight ? columns.front() : 0;
    ColumnSampler sampler(straight ? std::vector<int>() : std::move(columns), loops);
    int previous = -1;
    uint32_t* previousRow = nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        uint32_t* out = target.Row(view.y.DestStart() + static_cast<int>(i)) + left;
        if (rows[i] == previous) {
            std::memcpy(out, previousRow, count * sizeof(uint32_t));
            continue;
        }
        const uint32_t* in = picture.Row(rows[i]);
        if (straight) {
            std::memcpy(out, in + first, count * sizeof(uint32_t));
        } else {
            sampler.Apply(in, out);
        }
        previous = rows[i];
        previousRow = out;
    }
}

// The smoothing's two row loops, plain: the horizontal step applies every column tap to one
// picture row, the vertical one mixes two such rows.
void FilterRowPlain(const uint32_t* in, const BilinearTap* taps, int count, uint32_t* out) {
    for (int x = 0; x < count; ++x) {
        out[x] = Lerp(in[taps[x].index], in[taps[x].next], taps[x].weight);
    }
}

void MixRowsPlain(const uint32_t* upper, const uint32_t* lower, uint32_t weight, int count, uint32_t* out) {
    for (int x = 0; x < count; ++x) {
        out[x] = Lerp(upper[x], lower[x], weight);
    }
}

void MixRows(const uint32_t* upper, const uint32_t* lower, uint32_t weight, int count, uint32_t* out, RowLoops loops) {
    int x = 0;
#ifdef __SSE2__
    if (loops == RowLoops::Fastest) {
        __m128i doubleWeight = _mm_set1_epi16(static_cast<int16_t>(2 * weight));
        for (; x + 4 <= count; x += 4) {
            Store(out + x,
                  JoinPixels(LerpPixels(SplitPixels(Load(upper + x)), SplitPixels(Load(lower + x)), doubleWeight)));
        }
    }
#else
    (void)loops;
#endif
    MixRowsPlain(upper + x, lower + x, weight, count - x, out + x);
}

// The horizontal step, set up once for the taps of a draw. The SSE2 loop reads each tap as two
// neighbouring pixels from `base` with a 16-bit weight, four taps at a time. Most groups of four
// taps read neighbouring pixels (the zoom is near 1), and are read with two loads; the others
// pixel by pixel. The two kinds are listed apart, so that neither loop guesses wrong. The step can
// also mix its row into the row above as it goes (ApplyAndMix), sparing the mix a pass of its own.
class ColumnFilter {
public:
    ColumnFilter(std::vector<BilinearTap> taps, int pictureWidth, RowLoops loops) : taps_(std::move(taps)) {
#ifdef __SSE2__
        if (loops == RowLoops::Plain || pictureWidth < 2) {
            return;
        }
        auto count = static_cast<int>(taps_.size());
        std::vector<int> base(count);
        std::vector<uint16_t> weight(count);
        for (int x = 0; x < count; ++x) {
            const BilinearTap& tap = taps_[x];
            // A tap at the picture's edge reads one pixel (weight 0): as the first of two, or, at
            // the last pixel, as the second with weight 256.
            bool last = tap.next == tap.index && tap.index == pictureWidth - 1;
            base[x] = last ? tap.index - 1 : tap.index;
            weight[x] = static_cast<uint16_t>(last ? 256 : tap.weight);
        }
        for (int x = 0; x + 4 <= count; x += 4) {
            Group group;
            group.at = x;
            for (int i = 0; i < 4; ++i) {
                group.base[i] = base[x + i];
                std::fill_n(group.doubleWeights + 2 * i, 2, static_cast<uint16_t>(2 * weight[x + i]));
            }
            bool neighbours = base[x + 3] == base[x] + 3 && base[x + 2] == base[x] + 2 && base[x + 1] == base[x] + 1;
            (neighbours ? runs_ : scattered_).push_back(group);
        }
        simdCount_ = count / 4 * 4;
#else
        (void)pictureWidth;
        (void)loops;
#endif
    }

    int Count() const {
        return static_cast<int>(taps_.size());
    }

    void Apply(const uint32_t* in, uint32_t* out) const {
        ApplyAndMix(in, nullptr, 0, out, nullptr);
    }

    // out = the row above mixed with this one by `weight`, as MixRows mixes them.
    void ApplyAndMix(const uint32_t* in,
                     const uint32_t* upper,
                     uint32_t weight,
                     uint32_t* filtered,
                     uint32_t* out) const {
#ifdef __SSE2__
        __m128i doubleWeight = _mm_set1_epi16(static_cast<int16_t>(2 * weight));
        auto filter = [&](const Group& group, __m128i first, __m128i second) {
            Split lower = LerpPixels(SplitPixels(first), SplitPixels(second), Load(group.doubleWeights));
            Store(filtered + group.at, JoinPixels(lower));
            if (out) {
                Store(out + group.at, JoinPixels(LerpPixels(SplitPixels(Load(upper + group.at)), lower, doubleWeight)));
            }
        };
        for (const Group& group : runs_) {
            const uint32_t* first = in + group.base[0];
            filter(group, Load(first), Load(first + 1));
        }
        for (const Group& group : scattered_) {
            // The pixel pairs (a, b) of taps 0 and 1 as a0 a1 b0 b1, and of taps 2 and 3 likewise.
            auto pair = [&](int i) {
                return _mm_loadl_epi64(static_cast<const __m128i*>(static_cast<const void*>(in + group.base[i])));
            };
            __m128i taps01 = _mm_unpacklo_epi32(pair(0), pair(1)), taps23 = _mm_unpacklo_epi32(pair(2), pair(3));
            filter(group, _mm_unpacklo_epi64(taps01, taps23), _mm_unpackhi_epi64(taps01, taps23));
        }
#endif
        FilterRowPlain(in, taps_.data() + simdCount_, Count() - simdCount_, filtered + simdCount_);
        if (out) {
            MixRowsPlain(upper + simdCount_, filtered + simdCount_, weight, Count() - simdCount_, out + simdCount_);
        }
    }

private:
#ifdef __SSE2__
    struct Group {
        int at;  // the first tap
        int base[4];
        uint16_t doubleWeights[8];  // twice each tap's weight, in the two lanes of its pixel
    };
    std::vector<Group> runs_, scattered_;
#endif
    int simdCount_ = 0;  // taps [0, simdCount_) go through the SSE2 loop
    std::vector<BilinearTap> taps_;
};

// Bilinear: each needed picture row is filtered horizontally once into a cache of two rows, then
// the two rows around a client row are mixed; a row filtered as the lower one is mixed at once.
void DrawSmooth(const ConstPixelBuffer& picture, const PixelBuffer& target, const ViewGeometry& view, RowLoops loops) {
    ColumnFilter columns(BilinearTable(view.x, view.zoom), picture.width, loops);
    std::vector<BilinearTap> rows = BilinearTable(view.y, view.zoom);
    int count = columns.Count();
    std::vector<uint32_t> cache[2] = {std::vector<uint32_t>(count), std::vector<uint32_t>(count)};
    int cached[2] = {-1, -1};
    int left = view.x.DestStart();
    for (size_t i = 0; i < rows.size(); ++i) {
        const BilinearTap& tap = rows[i];
        if (cached[1] == tap.index) {  // moving down: the lower row becomes the upper one
            std::swap(cache[0], cache[1]);
            std::swap(cached[0], cached[1]);
        }
        if (cached[0] != tap.index) {
            columns.Apply(picture.Row(tap.index), cache[0].data());
            cached[0] = tap.index;
        }
        uint32_t* out = target.Row(view.y.DestStart() + static_cast<int>(i)) + left;
        if (tap.weight == 0) {
            std::memcpy(out, cache[0].data(), count * sizeof(uint32_t));
        } else if (cached[1] == tap.next) {
            MixRows(cache[0].data(), cache[1].data(), tap.weight, count, out, loops);
        } else {
            columns.ApplyAndMix(picture.Row(tap.next), cache[0].data(), tap.weight, cache[1].data(), out);
            cached[1] = tap.next;
        }
    }
}

}  // namespace

bool HasSimdRowLoops() {
#ifdef __SSE2__
    return true;
#else
    return false;
#endif
}

void DrawPicture(const ConstPixelBuffer& picture,
                 const PixelBuffer& target,
                 const ViewGeometry& view,
                 uint32_t background,
                 RowLoops loops) {
    PixelRect shown{view.x.DestStart(), view.y.DestStart(), view.x.DestEnd(), view.y.DestEnd()};
    // Nothing to show: no picture, or none of it in the client.
    if (!picture.pixels || shown.right <= shown.left || shown.bottom <= shown.top) {
        FillAround(target, {}, background);
        return;
    }
    FillAround(target, shown, background);
    if (view.zoom >= 1) {
        DrawNearest(picture, target, view, loops);
    } else {
        DrawSmooth(picture, target, view, loops);
    }
}

PreparedSprite PrepareSprite(const ConstPixelBuffer& straight, const SpriteLook& look) {
    PreparedSprite sprite;
    sprite.look = look;
    int w = straight.width, h = straight.height;
    bool turnedSideways = look.quarterTurns % 2 != 0;
    int tw = turnedSideways ? h : w, th = turnedSideways ? w : h;

    // Turn clockwise and pre-multiply, at the bitmap's own size.
    std::vector<uint32_t> turned(static_cast<size_t>(tw) * th);
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            int sx = x, sy = y;
            switch (look.quarterTurns) {
                case 1:
                    sx = y, sy = h - 1 - x;
                    break;
                case 2:
                    sx = w - 1 - x, sy = h - 1 - y;
                    break;
                case 3:
                    sx = w - 1 - y, sy = x;
                    break;
                default:
                    break;
            }
            uint32_t pixel = straight.Row(sy)[sx];
            uint32_t alpha = look.useAlpha ? pixel >> 24 : 255;
            turned[static_cast<size_t>(y) * tw + x] = Premultiply(pixel, (alpha * look.opacity + 127) / 255);
        }
    }

    // Scale to the drawn size.
    sprite.pixels.resize(static_cast<size_t>(look.width) * look.height);
    double zoomX = static_cast<double>(look.width) / tw, zoomY = static_cast<double>(look.height) / th;
    ViewAxis axisX = LayoutAxis(tw, zoomX, look.width, 0), axisY = LayoutAxis(th, zoomY, look.height, 0);
    auto in = [&](int x, int y) { return turned[static_cast<size_t>(y) * tw + x]; };
    uint32_t* out = sprite.pixels.data();
    if (look.smooth) {
        std::vector<BilinearTap> columns = BilinearTable(axisX, zoomX), rows = BilinearTable(axisY, zoomY);
        for (const BilinearTap& r : rows) {
            for (const BilinearTap& c : columns) {
                *out++ = Lerp(Lerp(in(c.index, r.index), in(c.next, r.index), c.weight),
                              Lerp(in(c.index, r.next), in(c.next, r.next), c.weight), r.weight);
            }
        }
    } else {
        std::vector<int> columns = NearestTable(axisX, zoomX), rows = NearestTable(axisY, zoomY);
        for (int r : rows) {
            for (int c : columns) {
                *out++ = in(c, r);
            }
        }
    }

    // Runs of visible pixels, row by row.
    for (int y = 0; y < look.height; ++y) {
        sprite.rowSpans.push_back(static_cast<int>(sprite.spans.size()));
        const uint32_t* row = sprite.pixels.data() + static_cast<size_t>(y) * look.width;
        for (int x = 0; x < look.width;) {
            Coverage coverage = CoverageOf(row[x]);
            int end = x + 1;
            while (end < look.width && CoverageOf(row[end]) == coverage) {
                ++end;
            }
            if (coverage != Coverage::Transparent) {
                sprite.spans.push_back({x, end - x, coverage == Coverage::Opaque});
            }
            x = end;
        }
    }
    sprite.rowSpans.push_back(static_cast<int>(sprite.spans.size()));
    return sprite;
}

void BlendSprite(const PreparedSprite& sprite, const PixelBuffer& target, int left, int top) {
    int width = sprite.look.width;
    int firstRow = std::max(0, -top), endRow = std::min(sprite.look.height, target.height - top);
    int clipLeft = std::max(0, -left), clipRight = std::min(width, target.width - left);
    for (int y = firstRow; y < endRow; ++y) {
        const uint32_t* in = sprite.pixels.data() + static_cast<size_t>(y) * width;
        uint32_t* row = target.Row(top + y);  // not offset by `left` yet: that may point before the row
        for (int s = sprite.rowSpans[y]; s < sprite.rowSpans[y + 1]; ++s) {
            const SpriteSpan& span = sprite.spans[s];
            int from = std::max(span.start, clipLeft), to = std::min(span.start + span.length, clipRight);
            if (from >= to) {
                continue;
            }
            uint32_t* out = row + (left + from);
            if (span.opaque) {
                std::memcpy(out, in + from, (to - from) * sizeof(uint32_t));
            } else {
                for (int x = from; x < to; ++x, ++out) {
                    *out = Over(in[x], *out);
                }
            }
        }
    }
}
