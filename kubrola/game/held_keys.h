#pragma once

// Whether a key is held down right now, by Windows virtual-key code (the rules read Left,
// Right and Down this way). The shell answers from the window's key events; tests script it.
class HeldKeys {
public:
    virtual ~HeldKeys() = default;
    virtual bool isKeyDown(int virtualKey) const = 0;
};
