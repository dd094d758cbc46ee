// The smoothing's row loops for AVX2, eight pixels a vector. Only this file is built for AVX2; the
// compositor calls it only where Avx2Usable() said so.
#include "imagectrl/row_loops.h"

void FilterRowsAvx2(TapPlan plan, RowPass pass) {
    FilterRowsSimd<Avx2>(plan, pass);
}

int MixRowsAvx2(const uint32_t* upper, const uint32_t* lower, uint32_t weight, int count, uint32_t* out) {
    return MixRowsSimd<Avx2>(upper, lower, weight, count, out);
}
