// The compositor's smoothing row loops in SIMD form, written once for any vector width: SSE2 (four
// pixels a vector) in compositor.cpp, AVX2 (eight) in row_loops_avx2.cpp, which alone is built for
// AVX2 and is used only where the processor has it. Each instruction set brings its own way of
// weighing pixel pairs (Weigh); AVX2 does it in one multiply-add of bytes. Apart from the AVX2 entry
// point, all code here has internal linkage and uses no library templates, so that no AVX2 code can
// stand in for code that every processor runs. Bit for bit the plain loops of compositor.cpp.
#pragma once

#include <cstdint>

#include "imagectrl/view_geometry.h"

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

// The weights of a pair of pixels as the loops read them: per channel a byte pair, the first
// pixel's weight and then the second's, in 64ths.
using PairWeights = uint64_t;

// The horizontal step's taps as the SIMD loops read them: each tap as two neighbouring picture
// pixels and their weights, the taps in groups of one vector's pixels, which may overlap. A group
// whose taps read neighbouring pixels (nearly all when the zoom is near 1) is read with two loads,
// the others tap by tap; the two kinds are listed apart, so that neither loop guesses wrong.
// (Plain data: no member functions to be built for AVX2 and shared.)
struct TapPlan {
    const int* base;  // per tap, the first of its two pixels
    const int* runs;  // the first taps of the groups that read neighbours
    int runCount;
    const int* scattered;  // the first taps of the other groups
    int scatteredCount;
    // Per group, runs first, its taps' weights in the order WeighedTap gives.
    const PairWeights* weights;
};

// One pass of the horizontal step over one picture row or two neighbouring ones, reading the taps
// once for both. With `upper`, each filtered row is mixed into the filtered row above it as it goes:
// the first into `upper`, the second into the first, each by its weight (the lower row's, in
// 64ths). The last row's filtered pixels are kept in `filtered`, for the next pass to mix under.
// (Plain data, as TapPlan.)
struct RowPass {
    int rows;  // 1 or 2 (2 only with `upper`)
    const uint32_t* in[2];
    const uint32_t* upper;
    uint32_t weight[2];
    uint32_t* out[2];
    uint32_t* filtered;
};

#ifdef KOR_AVX2_ROW_LOOPS
void FilterRowsAvx2(TapPlan plan, RowPass pass);
#endif

namespace {

// Which tap of a group of `pixels` has the i-th weights: the loops weigh the low halves of each
// 128-bit lane's pixels together, then the high halves (as unpacking bytes works, lane by lane).
constexpr int WeighedTap(int i, int pixels) {
    int half = i / (pixels / 2), inHalf = i % (pixels / 2);
    return inHalf / 2 * 4 + half * 2 + inHalf % 2;
}

constexpr PairWeights PairWeightsOf(uint32_t weight) {  // the second pixel's, 0..kWholeWeight
    return 0x0001000100010001ULL * ((weight << 8) | (kWholeWeight - weight));
}

#ifdef __SSE2__
struct Sse2 {
    using Vector = __m128i;
    static constexpr int kPixels = 4;
    static Vector Load(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }
    static void Store(uint32_t* at, Vector pixels) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), pixels); }
    static Vector Broadcast(PairWeights weights) { return _mm_set1_epi64x(static_cast<long long>(weights)); }
    // The pixel pairs (a, b) of four taps: a0 a1 a2 a3 in `first`, b0 b1 b2 b3 in `second`.
    static void LoadPairs(const uint32_t* in, const int* base, Vector& first, Vector& second) {
        auto pair = [&](int i) {
            return _mm_loadl_epi64(static_cast<const __m128i*>(static_cast<const void*>(in + base[i])));
        };
        __m128i taps01 = _mm_unpacklo_epi32(pair(0), pair(1)), taps23 = _mm_unpacklo_epi32(pair(2), pair(3));
        first = _mm_unpacklo_epi64(taps01, taps23);
        second = _mm_unpackhi_epi64(taps01, taps23);
    }
    // Per channel (a * first's weight + b * second's weight) >> kWeightBits: the channels widened
    // to 16 bits, the first two pixels weighed by `low`, the last two by `high`.
    static Vector Weigh(Vector first, Vector second, Vector low, Vector high) {
        __m128i zero = _mm_setzero_si128();
        return _mm_packus_epi16(WeighWords(_mm_unpacklo_epi8(first, zero), _mm_unpacklo_epi8(second, zero), low),
                                WeighWords(_mm_unpackhi_epi8(first, zero), _mm_unpackhi_epi8(second, zero), high));
    }
    static Vector WeighWords(Vector a, Vector b, Vector weights) {
        __m128i keep = _mm_and_si128(weights, _mm_set1_epi16(0xFF)), weight = _mm_srli_epi16(weights, 8);
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, weight)), kWeightBits);
    }
};
#endif

#ifdef __AVX2__
struct Avx2 {
    using Vector = __m256i;
    static constexpr int kPixels = 8;
    static Vector Load(const void* at) { return _mm256_loadu_si256(static_cast<const __m256i*>(at)); }
    static void Store(uint32_t* at, Vector pixels) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), pixels); }
    static Vector Broadcast(PairWeights weights) { return _mm256_set1_epi64x(static_cast<long long>(weights)); }
    static void LoadPairs(const uint32_t* in, const int* base, Vector& first, Vector& second) {
        __m128i firstLow, secondLow, firstHigh, secondHigh;
        Sse2::LoadPairs(in, base, firstLow, secondLow);
        Sse2::LoadPairs(in, base + 4, firstHigh, secondHigh);
        first = _mm256_set_m128i(firstHigh, firstLow);
        second = _mm256_set_m128i(secondHigh, secondLow);
    }
    // The pixels' bytes interleaved into pairs, each pair weighed and added in one multiply-add.
    // The sums are shifted down by a multiply, which runs beside the unpacking where a shift would
    // queue with it.
    static Vector Weigh(Vector first, Vector second, Vector low, Vector high) {
        __m256i shift = _mm256_set1_epi16(1 << (16 - kWeightBits));
        return _mm256_packus_epi16(
            _mm256_mulhi_epu16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(first, second), low), shift),
            _mm256_mulhi_epu16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(first, second), high), shift));
    }
};
#endif

template <typename S, int Rows, bool Mixed>
void FilterRowsSimd(TapPlan plan, RowPass pass) {
    using Vector = typename S::Vector;
    Vector mix[Rows];
    for (int k = 0; k < Rows; ++k) {
        mix[k] = S::Broadcast(PairWeightsOf(pass.weight[k]));
    }
    const PairWeights* weights = plan.weights;
    auto filter = [&](int at, const Vector(&first)[Rows], const Vector(&second)[Rows]) {
        Vector low = S::Load(weights), high = S::Load(weights + S::kPixels / 2);
        weights += S::kPixels;
        Vector above = Mixed ? S::Load(pass.upper + at) : Vector();
        for (int k = 0; k < Rows; ++k) {
            Vector lower = S::Weigh(first[k], second[k], low, high);
            if (Mixed) {
                S::Store(pass.out[k] + at, S::Weigh(above, lower, mix[k], mix[k]));
            }
            above = lower;
        }
        S::Store(pass.filtered + at, above);
    };
    Vector first[Rows], second[Rows];
    for (int i = 0; i < plan.runCount; ++i) {
        int at = plan.runs[i], base = plan.base[at];
        for (int k = 0; k < Rows; ++k) {
            first[k] = S::Load(pass.in[k] + base);
            second[k] = S::Load(pass.in[k] + base + 1);
        }
        filter(at, first, second);
    }
    for (int i = 0; i < plan.scatteredCount; ++i) {
        int at = plan.scattered[i];
        for (int k = 0; k < Rows; ++k) {
            S::LoadPairs(pass.in[k], plan.base + at, first[k], second[k]);
        }
        filter(at, first, second);
    }
}

template <typename S>
void FilterRowsSimd(TapPlan plan, RowPass pass) {
    if (pass.rows == 2) {
        FilterRowsSimd<S, 2, true>(plan, pass);
    } else if (pass.upper) {
        FilterRowsSimd<S, 1, true>(plan, pass);
    } else {
        FilterRowsSimd<S, 1, false>(plan, pass);
    }
}

}  // namespace
