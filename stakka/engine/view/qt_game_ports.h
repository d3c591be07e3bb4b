#pragma once

#include "engine/game_ports.h"

// The rules' outward services that need no view: the system beep and the wall clock. The
// view adds painting and the dialogs.
class QtGamePorts : public GamePorts {
public:
    void Beep(BeepKind kind) override;
    int64_t NowSeconds() override;
};
