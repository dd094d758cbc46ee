// Following the party: where the map view scrolls so that the arrow stays in sight. Plain
// arithmetic on the view, in zoomed pixels.
#pragma once

// The view along one direction: `client` pixels of a picture `zoomed` pixels long are visible,
// from `scroll` on.
struct FollowAxis {
    int client;
    int zoomed;
    int scroll;
};

// A box on the zoomed picture, from `start` (included) to `end` (excluded), along each direction.
struct ZoomedBox {
    double left, top, right, bottom;
};

struct ScrollPosition {
    int x, y;
    bool operator==(const ScrollPosition&) const = default;
};

// The scroll position that keeps `arrow` in sight. While the arrow stays at least `margin` pixels
// inside the visible part, the view stays where it is; when it comes nearer an edge the view moves
// just so far that the margin is kept again. It centres on the arrow when `centre` asks for it (a
// level change, following resumed) or when the arrow is out of sight altogether (a jump). Where the
// view is too small for the margin on both sides, the margin shrinks to fit; every position is held
// within the picture.
ScrollPosition FollowScroll(const FollowAxis& x,
                            const FollowAxis& y,
                            const ZoomedBox& arrow,
                            double margin,
                            bool centre);
