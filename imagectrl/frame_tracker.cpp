#include "imagectrl/frame_tracker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// More rectangles than this are composed as the one rectangle around them all.
constexpr size_t kMaxRectangles = 32;

bool SameExceptScroll(const ViewAxis& a, const ViewAxis& b) {
    return a.picture == b.picture && a.client == b.client && a.zoomed == b.zoomed && a.offset == b.offset &&
           a.maxScroll == b.maxScroll;
}

// Moves the buffer's pixels by (dx, dy), |dx| and |dy| smaller than its sides. What is left
// behind keeps its old pixels.
void MovePixels(const PixelBuffer& buffer, int dx, int dy) {
    int width = buffer.width - std::abs(dx);
    int from = std::max(0, -dx), to = std::max(0, dx);
    auto move = [&](int y) { std::memmove(buffer.Row(y + dy) + to, buffer.Row(y) + from, width * sizeof(uint32_t)); };
    if (dy > 0) {
        for (int y = buffer.height - 1 - dy; y >= 0; --y) {
            move(y);
        }
    } else {
        for (int y = -dy; y < buffer.height; ++y) {
            move(y);
        }
    }
}

bool BySequence(const SpritePlacement* a, const SpritePlacement* b) {
    return a->sequence < b->sequence;
}

}  // namespace

void ComposeFrame(const FrameContent& frame, const PixelBuffer& target, const PixelRect& area) {
    DrawPicture(frame.picture, target.Part(area), PartOfView(frame.view, area), frame.background);
    DrawSprites(frame.sprites, target, area);
}

const std::vector<PixelRect>& FrameTracker::Draw(const FrameContent& frame, const PixelBuffer& buffer) {
    composed_.clear();
    const PixelRect all{0, 0, buffer.width, buffer.height};
    int dx = frame.view.x.scroll - view_.x.scroll, dy = frame.view.y.scroll - view_.y.scroll;
    bool whole = !known_ || buffer.width != width_ || buffer.height != height_ || frame.view.zoom != view_.zoom ||
                 !SameExceptScroll(frame.view.x, view_.x) || !SameExceptScroll(frame.view.y, view_.y) ||
                 frame.background != background_ || std::abs(dx) >= buffer.width || std::abs(dy) >= buffer.height;
    if (!whole) {
        if (dx != 0 || dy != 0) {
            // Every pixel shows what the pixel dx, dy further on showed before the scroll: move what
            // was drawn along, then draw the strips that came into view.
            MovePixels(buffer, -dx, -dy);
            for (SpritePlacement& sprite : sprites_) {
                sprite.left -= dx;
                sprite.top -= dy;
            }
            Add(dx > 0 ? PixelRect{buffer.width - dx, 0, buffer.width, buffer.height}
                       : PixelRect{0, 0, -dx, buffer.height});
            Add(dy > 0 ? PixelRect{0, buffer.height - dy, buffer.width, buffer.height}
                       : PixelRect{0, 0, buffer.width, -dy});
        }
        AddSpriteChanges(frame.sprites);
        whole = composed_.size() > kMaxRectangles;
    }
    if (whole) {
        composed_.assign(1, all);
    }
    for (const PixelRect& area : composed_) {
        ComposeFrame(frame, buffer, area);
    }
    known_ = true;
    width_ = buffer.width;
    height_ = buffer.height;
    view_ = frame.view;
    background_ = frame.background;
    sprites_ = frame.sprites;
    return composed_;
}

void FrameTracker::AddSpriteChanges(const std::vector<SpritePlacement>& now) {
    // Usually the same objects in the same order: compare them pairwise.
    if (now.size() == sprites_.size() &&
        std::equal(now.begin(), now.end(), sprites_.begin(),
                   [](const SpritePlacement& a, const SpritePlacement& b) { return a.sequence == b.sequence; })) {
        for (size_t i = 0; i < now.size(); ++i) {
            if (!(now[i] == sprites_[i])) {
                Add(sprites_[i].Rect());
                Add(now[i].Rect());
            }
        }
        return;
    }
    // Else match them by object: one that came, went or changed leaves or enters its rectangles.
    std::vector<const SpritePlacement*> before, after;
    for (const SpritePlacement& sprite : sprites_) {
        before.push_back(&sprite);
    }
    for (const SpritePlacement& sprite : now) {
        after.push_back(&sprite);
    }
    std::sort(before.begin(), before.end(), BySequence);
    std::sort(after.begin(), after.end(), BySequence);
    size_t i = 0, j = 0;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && BySequence(before[i], after[j]))) {
            Add(before[i++]->Rect());
        } else if (i == before.size() || BySequence(after[j], before[i])) {
            Add(after[j++]->Rect());
        } else {
            if (!(*before[i] == *after[j])) {
                Add(before[i]->Rect());
                Add(after[j]->Rect());
            }
            ++i;
            ++j;
        }
    }
}

void FrameTracker::Add(const PixelRect& rect) {
    PixelRect clipped = Intersection(rect, {0, 0, width_, height_});
    if (clipped.Empty()) {
        return;
    }
    // One that overlaps or nearly touches a rectangle already there joins it: composing a little
    // more costs less than one more pass over the sprites, and one more blit.
    for (PixelRect& there : composed_) {
        PixelRect around = BoundingRect(there, clipped);
        if (around.Area() * 4 <= (there.Area() + clipped.Area()) * 5) {
            there = around;
            return;
        }
    }
    composed_.push_back(clipped);
}
