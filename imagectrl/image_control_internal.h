// What the image control's files share: the process-wide sprite objects, the way a control
// learns that a sprite it shows has changed, and small window helpers.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/no_throw.h"
#include "imagectrl/sprite_store.h"

SpriteStore& Sprites();

// True for a window of the class "ZIMAGECTRL".
bool IsImageControl(HWND window);

SIZE ClientSize(HWND window);

// A COLORREF as 0xRRGGBB, the order of our pixels' colour bytes.
inline uint32_t RgbFromColorref(COLORREF colour) {
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

// A sprite of the control has changed from `before` to `after` (either may be null: made,
// replaced): it is drawn now, where the sprite was and is. (Every paint draws what changed, so a
// change that need not show at once needs no call.)
void ShowSpriteChange(HWND control, const SpriteObject* before, const SpriteObject* after);
