#include <QtWidgets/QApplication>

#include "shell/kubrola_application.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    KubrolaApplication game;
    // A failed start has shown its box; Run then ends at once with a failure code.
    game.Create();
    return game.Run();
}
