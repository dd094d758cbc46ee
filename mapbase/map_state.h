// The Map window's values that the subsystems share: its control ids, its timer, its sprites, its
// handle, and the map cell of the last right-click.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "imagectrl/parked_position.h"

enum MapControl {
    kHorizontalLabel = 1000,
    kXReadout = 1001,
    kVerticalLabel = 1002,
    kYReadout = 1003,
    kLevelLabel = 1004,
    kLevelReadout = 1005,
    kAlternateSetBox = 1006,
    kAboutButton = 1007,
    kExitButton = 1008,
    kZoomSlider = 1009,
    kImageControl = 1010,
};

// The Map window's poll timer, four ticks a second.
constexpr UINT_PTR kPollTimer = 10000;

// The Map window's sprites on its image control: the party arrow, made at start-up, and one marker
// per note, cloned from the annotation template. A sprite is put out of sight at kParkedPosition.
constexpr LONG kArrowSprite = 10001;
constexpr LONG kAnnotationTemplateSprite = 11000;

// The marker of the note in annotation row `row`.
constexpr LONG MarkerSprite(int row) {
    return kAnnotationTemplateSprite + row;
}

// The Map window, from its creation on; null before.
extern HWND mapWindow;

// The map cell of the last right-click on the map, whole numbers held as single-precision floats;
// written when the click is resolved, read by the Annotation dialog.
extern float clickX;
extern float clickY;

// The level whose map the player looks at instead of the party's (Page Up and Page Down); none
// while the Map window shows the party's level.
extern std::optional<int32_t> viewedLevel;

// The level on show: the viewed one, else the party's. Markers and new notes belong to it.
int32_t ShownLevel();
