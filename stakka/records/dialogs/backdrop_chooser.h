#pragma once

#include <QFileDialog>
#include <QString>
#include <memory>

// The open-file dialog of "Load Backdrop..." and "Load Game Backdrop...": bitmaps first, any
// file on request.
std::unique_ptr<QFileDialog> MakeBackdropChooser(QWidget* parent);
// Runs the chooser; the chosen file's full path, or an empty text when the user cancelled.
QString ChooseBackdropFile(QWidget* parent);
