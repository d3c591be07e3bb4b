#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <string>

// A button or label picture: a bevelled glass panel with the word in bold outlined letters,
// drawn at letterScale (see fittingScale) or as large as fits when it is 0.
QImage lettering(const QString& text, int width, int height, const QColor& accent,
                 double letterScale = 0);

// The inner box the word of a width x height picture is fitted into.
QSizeF letteringBox(int width, int height);

// The menu and mode buttons, HUD labels, select-game title and the list panel into folder.
bool writePictures(const std::string& folder);
