/*
 * Sets up a picker for one existing file and turns the user's choice into an absolute path.
 */
#include "records/dialogs/backdrop_chooser.h"

#include <QFileInfo>
#include <QStringList>

std::unique_ptr<QFileDialog> MakeBackdropChooser(QWidget* parent) {
    auto chooser = std::make_unique<QFileDialog>(parent);
    chooser->setAcceptMode(QFileDialog::AcceptOpen);
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setNameFilters(
        {QStringLiteral("Bitmap Files (*.bmp)"), QStringLiteral("All Files (*.*)")});
    return chooser;
}

QString ChooseBackdropFile(QWidget* parent) {
    std::unique_ptr<QFileDialog> chooser = MakeBackdropChooser(parent);
    // An accepted dialog with no selection counts as a cancel, so constFirst() below always has an
    // element to return.
    if (chooser->exec() != QDialog::Accepted || chooser->selectedFiles().isEmpty()) {
        return {};
    }
    return QFileInfo(chooser->selectedFiles().constFirst()).absoluteFilePath();
}
