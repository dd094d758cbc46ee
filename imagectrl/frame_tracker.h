// The control's frames, drawn into a back buffer of the client's size by composing only what
// differs from the frame drawn last: the rectangles that sprites left and entered, and after a
// scroll the strips that came into view, the pixels already drawn being moved along. Whatever is
// composed, the buffer ends up pixel for pixel as if the frame had been drawn whole.
#pragma once

#include <cstdint>
#include <vector>

#include "imagectrl/compositor.h"
#include "imagectrl/sprite_store.h"
#include "imagectrl/view_geometry.h"

// What one frame shows: the picture at a view, the background around it and the sprites over it.
struct FrameContent {
    ConstPixelBuffer picture;  // no pixels: no picture
    ViewGeometry view;
    uint32_t background = 0;
    std::vector<SpritePlacement> sprites;  // in z-order
};

// Draws the part `area` of the frame into the target, which holds the whole client.
void ComposeFrame(const FrameContent& frame, const PixelBuffer& target, const PixelRect& area);

class FrameTracker {
public:
    // The buffer's pixels no longer show the last frame (a new buffer, or a new picture behind the
    // same view): the next frame is drawn whole.
    void Forget() { known_ = false; }

    // Brings the buffer to the frame. Returns the rectangles it composed, within which lies every
    // pixel that changed.
    const std::vector<PixelRect>& Draw(const FrameContent& frame, const PixelBuffer& buffer);

private:
    // The rectangles that changed with the sprites, from the last frame's (moved with the pixels)
    // to this one's.
    void AddSpriteChanges(const std::vector<SpritePlacement>& now);
    void Add(const PixelRect& rect);

    bool known_ = false;
    int width_ = 0, height_ = 0;  // the buffer's
    ViewGeometry view_;
    uint32_t background_ = 0;
    std::vector<SpritePlacement> sprites_;
    std::vector<PixelRect> composed_;
};
