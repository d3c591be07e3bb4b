#pragma once

#include <array>

// Which keys are down, by virtual-key code, kept from the window's press and release events.
// A press counts as held until a frame has read the keys, even when its release came first:
// a tap between two frames is seen by the next one. Codes outside 0..255 are ignored, so a
// stray event cannot index out of range.
class KeyboardState final {
public:
    static constexpr int kKeyCount = 256;

    void press(int virtualKey);
    void release(int virtualKey);
    // Forgets every held key; the window loses its focus and will not see the releases.
    void releaseAll();
    // A frame has read the keys: presses whose keys are up again stop counting as held.
    void frameRead();
    bool isKeyDown(int virtualKey) const;

private:
    std::array<bool, kKeyCount> down_{};
    std::array<bool, kKeyCount> pressedSinceRead_{};
};
