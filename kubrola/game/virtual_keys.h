#pragma once

#include "game/held_keys.h"

// Windows virtual-key codes of the keys the screens and name entry handle.
inline constexpr int kVkBackspace = 0x08;
// Keypad 5 without Num Lock.
inline constexpr int kVkClear = 0x0C;
inline constexpr int kVkEnter = 0x0D;
inline constexpr int kVkEscape = 0x1B;
inline constexpr int kVkSpace = 0x20;
inline constexpr int kVkUp = 0x26;
inline constexpr int kVk0 = 0x30;
inline constexpr int kVk9 = 0x39;
inline constexpr int kVkA = 0x41;
inline constexpr int kVkP = 0x50;
inline constexpr int kVkZ = 0x5A;
inline constexpr int kVkNumpad0 = 0x60;
// Keypad 5 with Num Lock on.
inline constexpr int kVkNumpad5 = 0x65;
inline constexpr int kVkNumpad9 = 0x69;
