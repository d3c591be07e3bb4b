/*
 * Hands files and addresses to QDesktopServices; fromLocalFile keeps characters such as "#" in the
 * file name.
 */
#include "platform/ui/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

void DesktopShell::OpenFile(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(path)));
}

void DesktopShell::OpenAddress(const QString& address) {
    QDesktopServices::openUrl(QUrl(address));
}
