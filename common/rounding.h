// Wherever a real value becomes a whole number, KOR rounds to the nearest one, a half to the even
// neighbour: 634.5 -> 634, 635.5 -> 636, -0.5 -> 0. The default floating-point rounding mode does
// exactly that. The result stays real so that no value can overflow here; each caller converts it
// to the integer type it needs where it knows the range.
#pragma once

#include <cmath>

inline long double RoundHalfEven(long double value) {
    return std::nearbyint(value);
}
