/*
 * Keeps two flags for each key, one set until its release and one until frameRead; a key reads as
 * down while either is set.
 */
#include "platform/app/keyboard_state.h"

#include <cstddef>

namespace {
bool inRange(int virtualKey) {
    return virtualKey >= 0 && virtualKey < KeyboardState::kKeyCount;
}
}  // namespace

void KeyboardState::press(int virtualKey) {
    if (inRange(virtualKey)) {
        down_[static_cast<std::size_t>(virtualKey)] = true;
        pressedSinceRead_[static_cast<std::size_t>(virtualKey)] = true;
    }
}

// Leaves pressedSinceRead_ alone, so a press released before frameRead still reads as down.
void KeyboardState::release(int virtualKey) {
    if (inRange(virtualKey)) {
        down_[static_cast<std::size_t>(virtualKey)] = false;
    }
}

void KeyboardState::releaseAll() {
    down_.fill(false);
    // Cleared too, or a key pressed just before would still read as down.
    pressedSinceRead_.fill(false);
}

void KeyboardState::frameRead() {
    pressedSinceRead_.fill(false);
}

bool KeyboardState::isKeyDown(int virtualKey) const {
    if (!inRange(virtualKey)) {
        return false;
    }
    const auto key = static_cast<std::size_t>(virtualKey);
    return down_[key] || pressedSinceRead_[key];
}
