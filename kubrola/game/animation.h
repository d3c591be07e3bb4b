#pragma once

#include "game/game_state.h"

// Advances every running animation by one drawn frame at the measured frame rate: the falling
// piece's turn, slides and drop, the drops of landed cubes and the vanishing effect, which
// empties the clearing list once it has run out. Called once per frame on the playing, paused
// and game-over screens, before the cubes are drawn. With no measured frame rate every running
// animation ends at once.
void advanceAnimations(GameState& state);
