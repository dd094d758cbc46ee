// The position that hides a sprite: the control never draws one there, whatever the picture's size.
#pragma once

inline constexpr int kParkedPosition = 8000;
