// The compositor's smoothing row loops in SIMD form, written once for any vector width: SSE2 (four
// pixels a vector) in compositor.cpp, AVX2 (eight) in row_loops_avx2.cpp, which alone is built for
// AVX2 and is used only where the processor has it. Everything here has internal linkage and uses
// no library templates, so that no AVX2 code can stand in for code that every processor runs.
// Bit for bit the plain loops of compositor.cpp.
#pragma once

#include <cstdint>

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

// The horizontal step's taps as the SIMD loops read them: each tap as two neighbouring picture
// pixels and a weight, the taps in groups of one vector's pixels. A group whose taps read
// neighbouring pixels (nearly all when the zoom is near 1) is read with two loads, the others tap
// by tap; the two kinds are listed apart, so that neither loop guesses wrong.
// (Plain data: no member functions to be built for AVX2 and shared.)
struct TapPlan {
    const int* base;                // per tap, the first of its two pixels
    const uint16_t* doubleWeights;  // per tap, twice the second pixel's weight, twice over
    const int* runs;                // the first taps of the groups that read neighbours
    int runCount;
    const int* scattered;  // the first taps of the other groups
    int scatteredCount;
};

#ifdef KOR_AVX2_ROW_LOOPS
// `filtered` = the picture row `in` filtered by the plan's taps (a multiple of eight); with `out`,
// out = the row above mixed with it by `weight`.
void FilterRowAvx2(const TapPlan& plan,
                   const uint32_t* in,
                   const uint32_t* upper,
                   uint32_t weight,
                   uint32_t* filtered,
                   uint32_t* out);
// out = upper and lower mixed by `weight`, for the first pixels of `count` in whole vectors;
// returns how many it did.
int MixRowsAvx2(const uint32_t* upper, const uint32_t* lower, uint32_t weight, int count, uint32_t* out);
#endif

namespace {

#ifdef __SSE2__
struct Sse2 {
    using Vector = __m128i;
    static constexpr int kPixels = 4;
    static Vector Load(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }
    static void Store(uint32_t* at, Vector pixels) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), pixels); }
    static Vector Words(uint16_t word) { return _mm_set1_epi16(static_cast<int16_t>(word)); }
    static Vector LowBytes(Vector pixels) { return _mm_and_si128(pixels, _mm_set1_epi32(0x00FF00FF)); }
    static Vector HighBytes(Vector pixels) { return _mm_srli_epi16(pixels, 8); }
    static Vector Join(Vector low, Vector high) { return _mm_or_si128(low, _mm_slli_epi16(high, 8)); }
    static Vector Lerp16(Vector a, Vector b, Vector doubleWeight) {
        return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(b, a), 7), doubleWeight));
    }
    // The pixel pairs (a, b) of four taps: a0 a1 a2 a3 in `first`, b0 b1 b2 b3 in `second`.
    static void LoadPairs(const uint32_t* in, const int* base, Vector& first, Vector& second) {
        auto pair = [&](int i) {
            return _mm_loadl_epi64(static_cast<const __m128i*>(static_cast<const void*>(in + base[i])));
        };
        __m128i taps01 = _mm_unpacklo_epi32(pair(0), pair(1)), taps23 = _mm_unpacklo_epi32(pair(2), pair(3));
        first = _mm_unpacklo_epi64(taps01, taps23);
        second = _mm_unpackhi_epi64(taps01, taps23);
    }
};
#endif

#ifdef __AVX2__
struct Avx2 {
    using Vector = __m256i;
    static constexpr int kPixels = 8;
    static Vector Load(const void* at) { return _mm256_loadu_si256(static_cast<const __m256i*>(at)); }
    static void Store(uint32_t* at, Vector pixels) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), pixels); }
    static Vector Words(uint16_t word) { return _mm256_set1_epi16(static_cast<int16_t>(word)); }
    static Vector LowBytes(Vector pixels) { return _mm256_and_si256(pixels, _mm256_set1_epi32(0x00FF00FF)); }
    static Vector HighBytes(Vector pixels) { return _mm256_srli_epi16(pixels, 8); }
    static Vector Join(Vector low, Vector high) { return _mm256_or_si256(low, _mm256_slli_epi16(high, 8)); }
    static Vector Lerp16(Vector a, Vector b, Vector doubleWeight) {
        return _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(b, a), 7), doubleWeight));
    }
    static void LoadPairs(const uint32_t* in, const int* base, Vector& first, Vector& second) {
        __m128i firstLow, secondLow, firstHigh, secondHigh;
        Sse2::LoadPairs(in, base, firstLow, secondLow);
        Sse2::LoadPairs(in, base + 4, firstHigh, secondHigh);
        first = _mm256_set_m128i(firstHigh, firstLow);
        second = _mm256_set_m128i(secondHigh, secondLow);
    }
};
#endif

// A vector of pixels with their channels in 16-bit lanes: blue and red in one vector, green and
// alpha in the other.
template <typename S>
struct Split {
    typename S::Vector blueRed, greenAlpha;
};

template <typename S>
Split<S> SplitPixels(typename S::Vector pixels) {
    return {S::LowBytes(pixels), S::HighBytes(pixels)};
}

template <typename S>
typename S::Vector JoinPixels(const Split<S>& split) {
    return S::Join(split.blueRed, split.greenAlpha);
}

// Lerp on 16-bit lanes of 0..255, `doubleWeight` holding 2 * w: a + ((b - a) * w >> 8), which is
// (a * (256 - w) + b * w) >> 8, worked out as a + mulhi((b - a) << 7, 2 * w).
template <typename S>
Split<S> LerpPixels(const Split<S>& a, const Split<S>& b, typename S::Vector doubleWeight) {
    return {S::Lerp16(a.blueRed, b.blueRed, doubleWeight), S::Lerp16(a.greenAlpha, b.greenAlpha, doubleWeight)};
}

template <typename S>
int MixRowsSimd(const uint32_t* upper, const uint32_t* lower, uint32_t weight, int count, uint32_t* out) {
    typename S::Vector doubleWeight = S::Words(static_cast<uint16_t>(2 * weight));
    int x = 0;
    for (; x + S::kPixels <= count; x += S::kPixels) {
        S::Store(out + x, JoinPixels<S>(LerpPixels<S>(SplitPixels<S>(S::Load(upper + x)),
                                                      SplitPixels<S>(S::Load(lower + x)), doubleWeight)));
    }
    return x;
}

template <typename S>
void FilterRowSimd(const TapPlan& plan,
                   const uint32_t* in,
                   const uint32_t* upper,
                   uint32_t weight,
                   uint32_t* filtered,
                   uint32_t* out) {
    using Vector = typename S::Vector;
    Vector doubleWeight = S::Words(static_cast<uint16_t>(2 * weight));
    auto filter = [&](int at, Vector first, Vector second) {
        Split<S> lower =
            LerpPixels<S>(SplitPixels<S>(first), SplitPixels<S>(second), S::Load(plan.doubleWeights + 2 * at));
        S::Store(filtered + at, JoinPixels<S>(lower));
        if (out) {
            S::Store(out + at, JoinPixels<S>(LerpPixels<S>(SplitPixels<S>(S::Load(upper + at)), lower, doubleWeight)));
        }
    };
    for (int i = 0; i < plan.runCount; ++i) {
        int at = plan.runs[i];
        const uint32_t* first = in + plan.base[at];
        filter(at, S::Load(first), S::Load(first + 1));
    }
    for (int i = 0; i < plan.scatteredCount; ++i) {
        int at = plan.scattered[i];
        Vector first, second;
        S::LoadPairs(in, plan.base + at, first, second);
        filter(at, first, second);
    }
}

}  // namespace
