#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <filesystem>
#include <system_error>

#include "platform/folders/game_folders.h"
#include "shell/kubrola_application.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("com.velmorsoftware.kubrola"));
    const GameFolders folders = findGameFolders(currentFolderSearch(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()));
    makeUserFolder(folders.user);
    // The game reads its data relative to the working directory; without a data folder it
    // stays where it was started, and fails there as on any missing picture.
    if (!folders.data.empty()) {
        std::error_code ignored;
        std::filesystem::current_path(folders.data, ignored);
    }
    KubrolaApplication game(RenderBackend::OpenGL, glDeviceMaker(), createGameAudio,
                            RecordFolders(folders.user, folders.data));
    // A failed start has shown its box; Run then ends at once with a failure code.
    game.Create();
    return game.Run();
}
