#include "platform/app/app_windows.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QMouseEvent>

#include "platform/app/game_application.h"

MainWindow::MainWindow(GameApplication& app) : app_(app) {
    setContextMenuPolicy(Qt::NoContextMenu);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The application tears the window down itself, after releasing the device.
    event->ignore();
    app_.dispatch({MessageKind::Close});
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        app_.dispatch({isMinimized() ? MessageKind::Minimized : MessageKind::Restored});
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    app_.dispatch({MessageKind::ContextMenu});
}

RenderWindow::RenderWindow(GameApplication& app) : app_(app) {
    setSurfaceType(QSurface::OpenGLSurface);
    setCursor(Qt::ArrowCursor);
}

void RenderWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        app_.dispatch({MessageKind::ContextMenu});
    }
}

void RenderWindow::resizeEvent(QResizeEvent* event) {
    QWindow::resizeEvent(event);
    app_.dispatch({MessageKind::Resized});
}

void RenderWindow::exposeEvent(QExposeEvent* event) {
    QWindow::exposeEvent(event);
    // A frame when one can be made, otherwise the last one again over what covered it.
    if (isExposed() && !app_.frame()) {
        app_.present();
    }
}
