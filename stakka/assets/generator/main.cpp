// Writes every picture of stakka and its resource collection file, the help pages, and the
// program's icon for the desktop at each size as <size>.png.
//   stakka_assetgen <resource folder> <help folder> [<icon folder> <size>...]
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

#include "pictures.h"

namespace {

// The path is built relative to the current directory, so WriteResources must have made the output
// folder current first. The same string goes into the entries, which is why the collection file
// names each picture exactly as it was saved. The entry is added even when saving fails.
bool Save(const QImage& image, const QString& folder, const QString& name, QStringList& entries) {
    const QString relative = folder + "/" + name + ".png";
    entries << relative;
    return image.save(relative, "PNG");
}

// Opened without the Text flag, so line ends stay a single newline on every platform. Truncate
// drops the rest of a longer earlier file. The destructor closes the file on both return paths.
bool WriteText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(text.toUtf8()) >= 0;
}

bool WriteResources(const QString& out) {
    // Both subfolders must exist before the first Save, as QImage::save does not create folders.
    // From setCurrent on, relative paths in the whole process resolve against the output folder.
    if (!QDir().mkpath(out + "/bitmaps") || !QDir().mkpath(out + "/toolbar") ||
        !QDir::setCurrent(out)) {
        return false;
    }
    QStringList entries;
    bool ok = true;
    for (const NamedImage& block : BlockBitmaps()) {
        // Save stands left of the && so that it still runs after an earlier failure; with ok
        // first, one bad picture would skip the rest.
        ok = Save(block.image, "bitmaps", block.name, entries) && ok;
    }
    ok = Save(GameBackdrop(), "bitmaps", "131", entries) && ok;
    ok = Save(ViewBackdrop(), "bitmaps", "174", entries) && ok;
    ok = Save(ProductLogo(), "bitmaps", "152", entries) && ok;
    ok = Save(AboutPicture(), "bitmaps", "148", entries) && ok;
    ok = Save(PromotionPicture(), "bitmaps", "181", entries) && ok;
    for (int size : {16, 32, 48}) {
        ok = Save(ApplicationIcon(size), "bitmaps", QString("icon_%1").arg(size), entries) && ok;
    }
    for (const NamedImage& icon : ToolBarIcons()) {
        ok = Save(icon.image, "toolbar", icon.name, entries) && ok;
    }
    QString qrc = "<RCC>\n  <qresource prefix=\"/stakka\">\n";
    for (const QString& entry : entries) {
        qrc += "    <file>" + entry + "</file>\n";
    }
    qrc += "  </qresource>\n</RCC>\n";
    return WriteText("stakka_assets.qrc", qrc) && ok;
}

bool WriteHelp(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        return false;
    }
    bool ok = true;
    for (const HelpPage& page : HelpPages()) {
        ok = WriteText(folder + "/" + page.file, page.html) && ok;
    }
    return ok;
}

bool WriteDesktopIcons(const QString& folder, const QList<int>& sizes) {
    if (!QDir().mkpath(folder)) {
        return false;
    }
    bool ok = true;
    for (int size : sizes) {
        ok = ApplicationIcon(size).save(folder + QString("/%1.png").arg(size), "PNG") && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt takes argc by reference and removes the options it recognises, such as -platform, so the
    // arguments are counted only afterwards.
    QGuiApplication app(argc, argv);  // text needs the font system
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s <resource folder> <help folder> [<icon folder> <size>...]\n",
                     argv[0]);
        return 2;
    }
    // Made absolute here because WriteResources later changes the current directory.
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString help = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QList<int> icon_sizes;
    for (int i = 4; i < argc; ++i) {
        icon_sizes << std::atoi(argv[i]);
    }
    // Without an icon folder this step counts as done. A folder without sizes is created and left
    // as it is.
    const bool icons_written =
        argc < 4 ||
        WriteDesktopIcons(QDir(QString::fromLocal8Bit(argv[3])).absolutePath(), icon_sizes);
    if (!icons_written || !WriteHelp(help) || !WriteResources(out)) {
        std::fprintf(stderr, "%s: could not write the assets\n", argv[0]);
        return 1;
    }
    return 0;
}
