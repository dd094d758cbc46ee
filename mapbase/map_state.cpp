/*
 * Holds the Map window's shared state; ShownLevel prefers the viewed level.
 */
#include "mapbase/map_state.h"

#include "mapbase/player_state.h"

HWND mapWindow = nullptr;
float clickX = 0;
float clickY = 0;
std::optional<int32_t> viewedLevel;

int32_t ShownLevel() {
    return viewedLevel.value_or(playerState.level);
}
