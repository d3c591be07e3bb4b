#pragma once

// Virtual-key codes of the keys the rules read while they are held.
inline constexpr int kVkLeft = 0x25;
inline constexpr int kVkRight = 0x27;
inline constexpr int kVkDown = 0x28;

// Whether a key is held down right now, by Windows virtual-key code. The shell answers from
// the window's key events; tests script it.
class HeldKeys {
public:
    virtual ~HeldKeys() = default;
    virtual bool isKeyDown(int virtualKey) const = 0;
};
