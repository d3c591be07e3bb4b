/*
 * Resolves a name against the working directory and hands it to the desktop as a local file URL,
 * if it names a file.
 */
#include "shell/desktop_opener.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

void DesktopOpener::open(const std::string& file) {
    const QFileInfo info(QDir::current(), QString::fromStdString(file));
    if (!info.isFile()) {
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}
