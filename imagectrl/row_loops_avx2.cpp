// The smoothing's row loops for AVX2, eight pixels a vector. Only this file is built for AVX2; the
// compositor calls it only where Avx2Usable() said so.
#include "imagectrl/row_loops.h"

void FilterRowsAvx2(TapPlan plan, RowPass pass) {
    FilterRowsSimd<Avx2>(plan, pass);
}
