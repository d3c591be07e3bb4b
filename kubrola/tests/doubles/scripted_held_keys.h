/*
 * Stands in for the keyboard in tests: a table of 256 flags that a test sets and the code under
 * test reads through isKeyDown.
 */
#pragma once

#include <array>

#include "game/held_keys.h"

// Held keys set by the test; codes outside 0..255 are never down.
class ScriptedHeldKeys : public HeldKeys {
public:
    bool isKeyDown(int virtualKey) const override {
        return virtualKey >= 0 && virtualKey < kKeys && down[virtualKey];
    }
    void press(int virtualKey) { set(virtualKey, true); }
    void release(int virtualKey) { set(virtualKey, false); }
    void releaseAll() { down = {}; }
    void set(int virtualKey, bool isDown) {
        // Codes outside the table are dropped, so press(256) changes nothing.
        if (virtualKey >= 0 && virtualKey < kKeys) {
            down[virtualKey] = isDown;
        }
    }

private:
    static constexpr int kKeys = 256;
    std::array<bool, kKeys> down{};
};
