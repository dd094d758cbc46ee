#include "imagectrl/compositor.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "imagectrl/row_loops.h"

namespace {

// The row loops a draw uses: AVX2 ones where the processor has AVX2 and the compositor was built
// with them (KOR_AVX2_ROW_LOOPS), SSE2 ones where it was built for SSE2, else the plain ones.
enum class Loops { Plain, Sse2, Avx2 };

#ifdef KOR_AVX2_ROW_LOOPS
// True when the processor and the system run AVX2 code.
bool Avx2Usable() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

Loops LoopsFor(RowLoops asked) {
#ifdef KOR_AVX2_ROW_LOOPS
    static const bool avx2 = Avx2Usable();
    if (asked == RowLoops::Fastest && avx2) {
        return Loops::Avx2;
    }
#endif
#ifdef __SSE2__
    if (asked != RowLoops::Plain) {
        return Loops::Sse2;
    }
#endif
    (void)asked;
    return Loops::Plain;
}

// (a * (64 - weight) + b * weight) / 64 in each channel, rounded down; two channels at a time: red
// and blue in one word, alpha and green in the other.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t keep = kWholeWeight - weight;
    uint32_t rb = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> kWeightBits) & 0xFF00FF;
    uint32_t ag = ((((a >> 8) & 0xFF00FF) * keep + ((b >> 8) & 0xFF00FF) * weight) >> kWeightBits & 0xFF00FF) << 8;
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

// `count` pixels from `at` on set to `pixel`. On x86 a string store: it writes whole cache lines
// without reading them first, which makes a frame's background about twice as fast as a loop of
// vector stores does.
void FillPixels(uint32_t* at, int count, uint32_t pixel) {
    if (count <= 0) {  // nothing to fill is common (a picture as wide as the client): spare its start-up
        return;
    }
#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
    auto left = static_cast<size_t>(count);
    asm volatile("rep stosl" : "+D"(at), "+c"(left) : "a"(pixel) : "memory");
#else
    std::fill_n(at, count, pixel);
#endif
}

// `background` everywhere in the target but in `picture`; with no area ({}) everywhere.
void FillAround(const PixelBuffer& target, const PixelRect& picture, uint32_t background) {
    for (int y = 0; y < target.height; ++y) {
        uint32_t* row = target.Row(y);
        if (y < picture.top || y >= picture.bottom) {
            FillPixels(row, target.width, background);
        } else {
            FillPixels(row, picture.left, background);
            FillPixels(row + picture.right, target.width - picture.right, background);
        }
    }
}

// The nearest-neighbour step along a row: client pixel x shows picture pixel columns[x]. Magnified,
// four neighbouring client pixels show at most four neighbouring picture pixels, each the same as
// or next to the one before: the SSE2 loop reads those four with one load and puts them in place
// with one shuffle. The groups of four are listed by shuffle, so that no loop guesses which comes
// next; groups of any other kind (at the picture's right edge) go pixel by pixel.
class ColumnSampler {
public:
    ColumnSampler(std::vector<int> columns, int pictureWidth, Loops loops) : columns_(std::move(columns)) {
#ifdef __SSE2__
        auto count = static_cast<int>(columns_.size());
        if (loops == Loops::Plain) {
            return;
        }
        for (int x = 0; x + 4 <= count; x += 4) {
            const int* c = columns_.data() + x;
            int steps[3] = {c[1] - c[0], c[2] - c[1], c[3] - c[2]};
            bool shuffled = c[0] + 3 < pictureWidth && std::all_of(std::begin(steps), std::end(steps),
                                                                   [](int step) { return step == 0 || step == 1; });
            if (shuffled) {
                groups_[steps[0] | steps[1] << 1 | steps[2] << 2].push_back({x, c[0]});
            } else {
                scattered_.push_back(x);
            }
        }
        simdEnd_ = count / 4 * 4;
#else
        (void)pictureWidth;
        (void)loops;
#endif
    }

    void Apply(const uint32_t* in, uint32_t* out) const {
#ifdef __SSE2__
        ApplyShuffled(in, out, std::make_integer_sequence<int, 8>());
        for (int at : scattered_) {
            for (int x = at; x < at + 4; ++x) {
                out[x] = in[columns_[x]];
            }
        }
#endif
        for (int x = simdEnd_; x < static_cast<int>(columns_.size()); ++x) {
            out[x] = in[columns_[x]];
        }
    }

private:
#ifdef __SSE2__
    struct Group {
        int at, base;  // the first client pixel, the first picture pixel
    };

    // The shuffle of the groups whose steps from one pixel to the next are the bits of `steps`.
    static constexpr int ShuffleOf(int steps) {
        int second = steps & 1, third = second + (steps >> 1 & 1), fourth = third + (steps >> 2 & 1);
        return second << 2 | third << 4 | fourth << 6;
    }

    template <int... Steps>
    void ApplyShuffled(const uint32_t* in, uint32_t* out, std::integer_sequence<int, Steps...>) const {
        (ApplyGroups<ShuffleOf(Steps)>(groups_[Steps], in, out), ...);
    }

    template <int Shuffle>
    static void ApplyGroups(const std::vector<Group>& groups, const uint32_t* in, uint32_t* out) {
        for (const Group& group : groups) {
            Sse2::Store(out + group.at, _mm_shuffle_epi32(Sse2::Load(in + group.base), Shuffle));
        }
    }

    std::vector<Group> groups_[8];  // by the steps within the group, one bit each
    std::vector<int> scattered_;
#endif
    std::vector<int> columns_;
    int simdEnd_ = 0;  // client pixels from here on are written by the plain loop
};

void DrawNearest(const ConstPixelBuffer& picture, const PixelBuffer& target, const ViewGeometry& view, Loops loops) {
    std::vector<int> columns = NearestTable(view.x, view.zoom);
    std::vector<int> rows = NearestTable(view.y, view.zoom);
    int left = view.x.DestStart();
    auto count = static_cast<int>(columns.size());
    bool straight = count > 0 && columns.back() - columns.front() == count - 1;  // zoom 1: plain copies
    int first = straight ? columns.front() : 0;
    ColumnSampler sampler(straight ? std::vector<int>() : std::move(columns), picture.width, loops);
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

// The horizontal step, set up once for the taps of a draw: the SIMD loops read the taps as the
// TapPlan lays them out, in groups of one vector's taps that together cover the row. Each run of
// neighbouring taps at least a vector long is covered by groups that read neighbours, its last group
// overlapping the one before where the run is not a whole number of vectors long (a tap worked out
// twice comes out the same); the taps in shorter runs go in groups tap by tap. A row shorter than a
// vector goes through the plain loop. A pass can also mix its rows into the rows above as it goes
// (RowPass), sparing the mix a pass of its own; the SIMD loops take two rows in one pass.
class ColumnFilter {
public:
    ColumnFilter(std::vector<BilinearTap> taps, int pictureWidth, Loops loops) : taps_(std::move(taps)), loops_(loops) {
        int pixels = loops == Loops::Avx2 ? 8 : loops == Loops::Sse2 ? 4 : 0;  // a vector's
        auto count = static_cast<int>(taps_.size());
        if (pixels == 0 || pictureWidth < 2 || count < pixels) {
            loops_ = Loops::Plain;
            return;
        }
        base_.resize(count);
        std::vector<PairWeights> weights(count);
        for (int x = 0; x < count; ++x) {
            const BilinearTap& tap = taps_[x];
            // A tap at the picture's edge reads one pixel (weight 0): as the first of two, or, at
            // the last pixel, as the second with the whole weight.
            bool last = tap.next == tap.index && tap.index == pictureWidth - 1;
            base_[x] = last ? tap.index - 1 : tap.index;
            weights[x] = PairWeightsOf(last ? kWholeWeight : tap.weight);
        }
        std::vector<bool> loose(count);
        for (int start = 0, end = 0; start < count; start = end) {
            for (end = start + 1; end < count && base_[end] == base_[end - 1] + 1; ++end) {
            }
            if (end - start >= pixels) {
                for (int at = start; at < end; at += pixels) {
                    runs_.push_back(std::min(at, end - pixels));
                }
            } else {
                std::fill(loose.begin() + start, loose.begin() + end, true);
            }
        }
        for (int x = 0, coveredTo = 0; x < count; ++x) {
            if (loose[x] && x >= coveredTo) {
                scattered_.push_back(std::min(x, count - pixels));
                coveredTo = scattered_.back() + pixels;
            }
        }
        for (const std::vector<int>* groups : {&runs_, &scattered_}) {
            for (int at : *groups) {
                for (int i = 0; i < pixels; ++i) {
                    groupWeights_.push_back(weights[at + WeighedTap(i, pixels)]);
                }
            }
        }
    }

    int Count() const { return static_cast<int>(taps_.size()); }

    bool PairsRows() const { return loops_ != Loops::Plain; }

    void Apply(const uint32_t* in, uint32_t* filtered) const { Filter({1, {in}, nullptr, {}, {}, filtered}); }

    void Filter(const RowPass& pass) const {
        TapPlan plan{base_.data(),
                     runs_.data(),
                     static_cast<int>(runs_.size()),
                     scattered_.data(),
                     static_cast<int>(scattered_.size()),
                     groupWeights_.data()};
        switch (loops_) {
#ifdef KOR_AVX2_ROW_LOOPS
            case Loops::Avx2:
                FilterRowsAvx2(plan, pass);
                return;
#endif
#ifdef __SSE2__
            case Loops::Sse2:
                FilterRowsSimd<Sse2>(plan, pass);
                return;
#endif
            default:  // one row (PairsRows)
                (void)plan;
                FilterRowPlain(pass.in[0], taps_.data(), Count(), pass.filtered);
                if (pass.upper) {
                    MixRowsPlain(pass.upper, pass.filtered, pass.weight[0], Count(), pass.out[0]);
                }
        }
    }

private:
    std::vector<BilinearTap> taps_;
    Loops loops_;
    std::vector<int> base_;
    std::vector<PairWeights> groupWeights_;
    std::vector<int> runs_, scattered_;  // the first taps of the groups
};

// Bilinear: each needed picture row is filtered horizontally once, into a cache of two rows, and a
// row filtered as the lower one of a client row is mixed with the upper one in the same pass. Below
// zoom 1 no two client rows share their lower picture row.
void DrawSmooth(const ConstPixelBuffer& picture, const PixelBuffer& target, const ViewGeometry& view, Loops loops) {
    ColumnFilter columns(BilinearTable(view.x, view.zoom), picture.width, loops);
    std::vector<BilinearTap> rows = BilinearTable(view.y, view.zoom);
    int count = columns.Count();
    std::vector<uint32_t> cache[2] = {std::vector<uint32_t>(count), std::vector<uint32_t>(count)};
    int cached[2] = {-1, -1};
    auto clientRow = [&](size_t i) {
        return target.Row(view.y.DestStart() + static_cast<int>(i)) + view.x.DestStart();
    };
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
        uint32_t* out = clientRow(i);
        if (tap.weight == 0) {
            std::memcpy(out, cache[0].data(), count * sizeof(uint32_t));
        } else {
            // The lower row is filtered and mixed in one pass; so is the row below it where the next
            // client row lies between the two, as nearly every one does near zoom 1. Only the last
            // row filtered is kept.
            RowPass pass{1, {picture.Row(tap.next)}, cache[0].data(), {tap.weight}, {out}, cache[1].data()};
            if (columns.PairsRows() && i + 1 < rows.size() && rows[i + 1].index == tap.next &&
                rows[i + 1].weight != 0) {
                ++i;
                pass.rows = 2;
                pass.in[1] = picture.Row(rows[i].next);
                pass.weight[1] = rows[i].weight;
                pass.out[1] = clientRow(i);
            }
            columns.Filter(pass);
            cached[1] = rows[i].next;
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
        DrawNearest(picture, target, view, LoopsFor(loops));
    } else {
        DrawSmooth(picture, target, view, LoopsFor(loops));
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
