/*
 * Computes the follow scroll one axis at a time: FollowScroll forces centring when asked or when
 * the arrow is wholly out of view, AxisScroll centres or moves just past the margin, and Held
 * rounds half to even and clamps into the picture.
 */
#include "mapview/map_follow.h"

#include <algorithm>

#include "common/rounding.h"

namespace {

int Held(const FollowAxis& axis, double scroll) {
    // last is 0 when the picture fits the client, so every result is then 0.
    int last = std::max(axis.zoomed - axis.client, 0);
    return static_cast<int>(std::clamp(RoundHalfEven(scroll), 0.0L, static_cast<long double>(last)));
}

int AxisScroll(const FollowAxis& axis, double start, double end, double margin, bool centre) {
    if (centre) {
        return Held(axis, (start + end - axis.client) / 2);
    }
    // Client 100 and arrow 65 leave 35 spare, so the margin becomes 17.5.
    margin = std::clamp((axis.client - (end - start)) / 2, 0.0, margin);
    if (start < axis.scroll + margin) {
        return Held(axis, start - margin);
    }
    if (end > axis.scroll + axis.client - margin) {
        return Held(axis, end + margin - axis.client);
    }
    return axis.scroll;
}

}  // namespace

ScrollPosition FollowScroll(const FollowAxis& x,
                            const FollowAxis& y,
                            const ZoomedBox& arrow,
                            double margin,
                            bool centre) {
    bool outOfSight = arrow.right <= x.scroll || arrow.left >= x.scroll + x.client || arrow.bottom <= y.scroll ||
                      arrow.top >= y.scroll + y.client;
    centre = centre || outOfSight;
    return {AxisScroll(x, arrow.left, arrow.right, margin, centre),
            AxisScroll(y, arrow.top, arrow.bottom, margin, centre)};
}
