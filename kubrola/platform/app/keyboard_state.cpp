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
    }
}

void KeyboardState::release(int virtualKey) {
    if (inRange(virtualKey)) {
        down_[static_cast<std::size_t>(virtualKey)] = false;
    }
}

void KeyboardState::releaseAll() {
    down_.fill(false);
}

bool KeyboardState::isKeyDown(int virtualKey) const {
    return inRange(virtualKey) && down_[static_cast<std::size_t>(virtualKey)];
}
