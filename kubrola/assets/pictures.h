#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <string>

// A button or label picture: a bevelled glass panel with the word in bold outlined letters.
QImage lettering(const QString& text, int width, int height, const QColor& accent);

// The menu and mode buttons, HUD labels, select-game title and the list panel into folder.
bool writePictures(const std::string& folder);
