#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include "platform/app/game_application.h"

namespace {

// Clears every frame to one colour with plain GL calls, noting what the window looked like
// while the device objects were made.
class ClearingApplication : public GameApplication {
public:
    ClearingApplication() {
        windowTitle_ = QStringLiteral("GL probe");
        creationClientSize_ = QSize(200, 150);
    }

    bool visibleDuringInit = true;
    QSize restoredSize;
    int restores = 0;
    int frames = 0;

protected:
    AppResult InitDeviceObjects() override {
        visibleDuringInit = windowVisible();
        showMainWindowRestored();
        return kAppOk;
    }
    AppResult RestoreDeviceObjects() override {
        ++restores;
        restoredSize = backBufferSize();
        return kAppOk;
    }
    AppResult Render() override {
        QOpenGLFunctions* gl = glContext()->functions();
        gl->glViewport(0, 0, backBufferSize().width(), backBufferSize().height());
        gl->glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ++frames;
        return kAppOk;
    }
};

// Runs the event loop until `done` holds or five seconds have passed.
template <typename Done>
bool spinUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

TEST(GameApplicationGl, TheWindowShowsOnlyOnceTheDeviceIsUpAndFramesReachIt) {
    ClearingApplication app;
    ASSERT_EQ(app.Create(), kAppOk);
    EXPECT_FALSE(app.visibleDuringInit);
    ASSERT_NE(app.glContext(), nullptr);
    EXPECT_GE(app.glContext()->format().depthBufferSize(), 16);
    ASSERT_TRUE(spinUntil([&] { return app.frames > 3 && app.renderWindow()->isExposed(); }));
    // The frame as drawn; the screen itself may be covered by other tests' windows.
    const QImage shot = app.grabFrame();
    ASSERT_FALSE(shot.isNull());
    const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    EXPECT_NEAR(centre.red(), 0, 4);
    EXPECT_NEAR(centre.green(), 128, 4);
    EXPECT_NEAR(centre.blue(), 255, 4);
}

TEST(GameApplicationGl, ResizingResetsTheDeviceToTheNewSize) {
    ClearingApplication app;
    ASSERT_EQ(app.Create(), kAppOk);
    ASSERT_TRUE(spinUntil([&] { return app.frames > 1; }));
    const int restores = app.restores;
    app.mainWindow()->resize(320, 260);
    ASSERT_TRUE(spinUntil([&] { return app.restores > restores && app.frames > 0; }));
    ASSERT_TRUE(spinUntil([&] { return app.restoredSize == app.backBufferSize(); }));
    EXPECT_EQ(app.restoredSize.width(), 320);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
