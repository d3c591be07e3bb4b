#pragma once

#include "game/shell_open.h"

// Opens documents of the working directory with the desktop's program for them. A document
// that is not there opens nothing, instead of letting the desktop report an error.
class DesktopOpener final : public ShellOpener {
public:
    void open(const std::string& file) override;
};
