#pragma once

#include <QtGui/QWindow>
#include <QtWidgets/QMainWindow>

class GameApplication;

// The top-level window: menu bar and the rendering surface as its client area. It turns
// close requests and minimising into the application's window messages.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(GameApplication& app);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    GameApplication& app_;
};

// The OpenGL surface the frames are drawn into; its mouse and size events become the
// application's window messages (keys are taken for the whole window by the application).
class RenderWindow final : public QWindow {
    Q_OBJECT

public:
    explicit RenderWindow(GameApplication& app);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    GameApplication& app_;
};
