// The smoothing's row loops for AVX2, eight pixels a vector. Only this file is built for AVX2; the
// compositor calls it only where Avx2Usable() said so.
#include "imagectrl/row_loops.h"

void FilterRowAvx2(TapPlan plan,
                   const uint32_t* in,
                   const uint32_t* upper,
                   PairWeights row,
                   uint32_t* filtered,
                   uint32_t* out) {
    FilterRowSimd<Avx2>(plan, in, upper, row, filtered, out);
}

int MixRowsAvx2(const uint32_t* upper, const uint32_t* lower, PairWeights row, int count, uint32_t* out) {
    return MixRowsSimd<Avx2>(upper, lower, row, count, out);
}
