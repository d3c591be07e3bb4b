/*
 * Builds two constant key tables and picks one by screen; they differ only in the key for button
 * A, and every screen but Playing gets the menu table.
 */
#include "shell/gamepad_keys.h"

#include <cstddef>

#include "vocabulary/virtual_key_codes.h"

namespace {

constexpr PadKeyTable padKeys(int aKey) {
    // Zero-filled first, so a control that is not set below keeps key 0.
    PadKeyTable table{};
    auto set = [&table](PadControl control, int key) {
        table[static_cast<std::size_t>(control)] = key;
    };
    set(PadControl::DpadUp, kVkUp);
    set(PadControl::DpadDown, kVkDown);
    set(PadControl::DpadLeft, kVkLeft);
    set(PadControl::DpadRight, kVkRight);
    set(PadControl::StickUp, kVkUp);
    set(PadControl::StickDown, kVkDown);
    set(PadControl::StickLeft, kVkLeft);
    set(PadControl::StickRight, kVkRight);
    set(PadControl::A, aKey);
    set(PadControl::B, kVkSpace);
    set(PadControl::Start, kVkEscape);
    return table;
}

constexpr PadKeyTable kPlayKeys = padKeys(kVkUp);
constexpr PadKeyTable kMenuKeys = padKeys(kVkEnter);

}  // namespace

const PadKeyTable& padKeysFor(Screen screen) {
    return screen == Screen::Playing ? kPlayKeys : kMenuKeys;
}
