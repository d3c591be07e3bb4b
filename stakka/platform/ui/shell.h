#pragma once

#include <QString>

// Opening documents and addresses with the system's default handler. The program never
// examines the result: a missing page is the handler's to report.
class Shell {
public:
    virtual ~Shell() = default;
    // A file, given as the working directory followed by a relative path.
    virtual void OpenFile(const QString& path) = 0;
    virtual void OpenAddress(const QString& address) = 0;
};

// The desktop's handlers (QDesktopServices).
class DesktopShell final : public Shell {
public:
    void OpenFile(const QString& path) override;
    void OpenAddress(const QString& address) override;
};
