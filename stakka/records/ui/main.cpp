// stakka: velmor Duofall32, a falling-block game for one or two players or two computers.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <csignal>

#include "platform/folders/data_folder.h"
#include "platform/store/qt_settings_store.h"
#include "platform/ui/shell.h"
#include "records/ui/command_line.h"
#include "records/ui/main_frame.h"
#include "records/ui/registry_store.h"

int main(int argc, char** argv) {
    // A peer that goes away must end its connection, not the program.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    if (AsksForEmbeddedStart(QApplication::arguments())) {
        return 0;
    }
    QApplication::setOrganizationName(QStringLiteral("Velmor Software"));
    QApplication::setApplicationName(QStringLiteral("stakka"));
    QApplication::setWindowIcon(ApplicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("com.velmorsoftware.stakka"));
    const std::filesystem::path data = FindDataFolder(
        QFile::encodeName(QApplication::applicationDirPath()).toStdString(), InstalledDataFolder());
    QtSettingsStore file;
    RegistryStore store(file);
    DesktopShell shell;
    int result = 0;
    {
        CMainFrame frame(&store, shell);
        if (!data.empty()) {
            frame.View()->SetWorkingDirectory(
                QDir::toNativeSeparators(QFile::decodeName(data.c_str())) + QDir::separator());
        }
        result = frame.Run();
    }  // the view's Game writes every setting back here, while the store still exists
    file.Sync();
    return result;
}
