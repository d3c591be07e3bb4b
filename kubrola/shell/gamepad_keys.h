#pragma once

#include "game/screen_id.h"
#include "platform/gamepad/pad_keys.h"

// The keys a pad stands for on a screen. D-pad and left stick are the arrow keys, B is Space
// and Start is Escape everywhere; A turns the piece in play (Up) and chooses in the menus and
// on the pause screen (Enter).
const PadKeyTable& padKeysFor(Screen screen);
