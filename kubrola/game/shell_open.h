#pragma once

#include <string>

// Asks the desktop to open a document with its usual program, shown normally. The outcome is
// not reported: a missing document simply opens nothing.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // `file` is relative to the working directory.
    virtual void open(const std::string& file) = 0;
};
