/*
 * Defines the one shared PlayerState; its fields start at zero.
 */
#include "mapbase/player_state.h"

PlayerState playerState;
