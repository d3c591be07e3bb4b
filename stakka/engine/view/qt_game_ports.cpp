#include "engine/view/qt_game_ports.h"

#include <QApplication>
#include <ctime>

void QtGamePorts::Beep(BeepKind kind) {
    (void)kind;  // the desktop offers one sound only
    QApplication::beep();
}

int64_t QtGamePorts::NowSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}
