#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/gamepad/pad_keys.h"

// Writes "+K" for a key a pad presses and "-K" for one it lets go, K the virtual-key code.
class PadKeyLog final : public PadKeySink {
public:
    void padKeyDown(int virtualKey) override { events.push_back(down(virtualKey)); }
    void padKeyUp(int virtualKey) override { events.push_back(up(virtualKey)); }
    static std::string down(int virtualKey) { return entry('+', virtualKey); }
    static std::string up(int virtualKey) { return entry('-', virtualKey); }
    // What was written since the last call.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;

private:
    static std::string entry(char sign, int virtualKey) {
        std::string text(1, sign);
        text += std::to_string(virtualKey);
        return text;
    }
};
