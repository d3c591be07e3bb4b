#include "platform/app/app_windows.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>

#include "platform/app/game_application.h"
#include "platform/app/virtual_keys.h"

namespace {
constexpr int kVkMenu = 0x12;  // Alt
}  // namespace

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

void RenderWindow::keyPressEvent(QKeyEvent* event) {
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    const int key = event->key();
    if (alt && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // The accelerator turns the key into its command instead of a key message.
        if (!event->isAutoRepeat()) {
            app_.dispatch({MessageKind::Command, kCmdToggleFullscreen});
        }
        return;
    }
    const int vk = virtualKeyFromEvent(*event);
    app_.keyboard().press(vk);
    // Alt and keys pressed with it are system keys; the game's key handler never sees them.
    if (vk != 0 && vk != kVkMenu && !alt) {
        app_.dispatch({MessageKind::KeyDown, vk});
    }
}

void RenderWindow::keyReleaseEvent(QKeyEvent* event) {
    // X11 reports auto-repeat as release/press pairs; the key is still held.
    if (event->isAutoRepeat()) {
        return;
    }
    const int vk = virtualKeyFromEvent(*event);
    app_.keyboard().release(vk);
    if (vk != 0) {
        app_.dispatch({MessageKind::KeyUp, vk});
    }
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
    if (isExposed()) {
        app_.frame();
    }
}
