#include <QtWidgets/QApplication>

#include "shell/kubrola_application.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    KubrolaApplication game;
    // A failed start has shown its box already and ends quietly.
    if (appFailed(game.Create())) {
        return 0;
    }
    return game.Run();
}
