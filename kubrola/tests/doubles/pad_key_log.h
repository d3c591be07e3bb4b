#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/gamepad/pad_keys.h"

// Writes "+K" for a key a pad presses and "-K" for one it lets go, K the virtual-key code.
class PadKeyLog final : public PadKeySink {
public:
    void padKeyDown(int virtualKey) override { events.push_back("+" + std::to_string(virtualKey)); }
    void padKeyUp(int virtualKey) override { events.push_back("-" + std::to_string(virtualKey)); }
    // What was written since the last call.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
};
