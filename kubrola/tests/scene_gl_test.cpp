#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <memory>

#include "offscreen_gl.h"
#include "platform/device/gl_device.h"
#include "shell/scene.h"
#include "shell_fixture_files.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTolerance = 12;

int indexOf(const char* file) {
    for (int i = 0; i < static_cast<int>(shell_fixtures::kPictures.size()); ++i) {
        if (std::string(shell_fixtures::kPictures[i]) == file) {
            return i;
        }
    }
    return -1;
}

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= kTolerance &&
           std::abs(a.green() - b.green()) <= kTolerance &&
           std::abs(a.blue() - b.blue()) <= kTolerance;
}

// Draws scene frames with the OpenGL device into an offscreen framebuffer, from a folder of
// solid-colour pictures, so each pixel tells which picture covers it.
class SceneGlTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString previousDir = QDir::currentPath();
    OffscreenGl gl;
    std::unique_ptr<QOpenGLFramebufferObject> target;
    std::unique_ptr<GlDevice> device;
    Scene scene;
    GameState game;
    ScreenState screens;
    Records records;

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        shell_fixtures::writeGraphics(folder.path());
        QDir::setCurrent(folder.path());
        ASSERT_TRUE(gl.makeCurrent());
        target = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight,
                                                            QOpenGLFramebufferObject::Depth);
        target->bind();
        device = GlDevice::create(kWidth, kHeight);
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(scene.initDeviceObjects(*device), kDeviceOk);
        ASSERT_EQ(scene.restoreDeviceObjects(*device), kDeviceOk);
        records.options.dynamicBackground = 0;  // still quadrants of known colours
        game.random.seed(7);
    }

    void TearDown() override {
        if (device) {
            scene.invalidateDeviceObjects();
            scene.deleteDeviceObjects();
            device.reset();
        }
        target.reset();
        gl.context.doneCurrent();
        QDir::setCurrent(previousDir);
    }

    QImage draw(Screen screen, float t = 0.0f) {
        screens.screen = screen;
        target->bind();
        scene.render(*device, SceneFrame{game, screens, records, t});
        QImage image = target->toImage().convertToFormat(QImage::Format_RGB32);
        if (qEnvironmentVariableIsSet("SCENE_GL_DUMP")) {
            image.save(QStringLiteral("/tmp/scene_%1.png").arg(static_cast<int>(screen)));
        }
        return image;
    }

    QColor colourOf(const char* file) { return shell_fixtures::pictureColour(indexOf(file)); }

    // Where a world point lands in the frame, in pixels from the top left.
    QPoint project(Vector3 world) {
        const Vector3 clip =
            transformCoord(transformCoord(world, device->transform(TransformKind::View)),
                           device->transform(TransformKind::Projection));
        return QPoint(static_cast<int>((clip.x + 1.0f) * 0.5f * kWidth),
                      static_cast<int>((1.0f - clip.y) * 0.5f * kHeight));
    }

    // Pixels of the square around p whose colour differs from `background`.
    int differing(const QImage& image, QPoint p, int radius, QColor background) {
        int count = 0;
        for (int y = p.y() - radius; y <= p.y() + radius; ++y) {
            for (int x = p.x() - radius; x <= p.x() + radius; ++x) {
                if (image.rect().contains(x, y) && !near(image.pixelColor(x, y), background)) {
                    ++count;
                }
            }
        }
        return count;
    }
};

TEST_F(SceneGlTest, MainMenuShowsItsEntriesOverTheStillBackdrop) {
    const QImage image = draw(Screen::MainMenu);
    const char* entries[] = {"new_game.bmp", "high_scores.bmp", "game_info.bmp", "exit.bmp"};
    for (int r = 0; r < 4; ++r) {
        const int y = static_cast<int>((0.35f + 0.12f * r + 0.05f) * kHeight);
        EXPECT_TRUE(near(image.pixelColor(kWidth / 2, y), colourOf(entries[r]))) << entries[r];
    }
    EXPECT_TRUE(near(image.pixelColor(kWidth - 20, 20), colourOf("back_static_11.bmp")));
    EXPECT_TRUE(near(image.pixelColor(20, kHeight - 20), colourOf("back_static_13.bmp")));
}

TEST_F(SceneGlTest, PlayingScreenShowsLabelsNumbersAndTheCubesOfTheWell) {
    game.level = 8;
    game.score = 888;
    game.well.landed.pushBack(Cell{1, 20, 3});
    game.well.landed.pushBack(Cell{12, 20, 5});
    game.frameRate = 60.0f;
    const QImage image = draw(Screen::Playing);
    const std::pair<const char*, QPoint> labels[] = {{"level.bmp", {120, 82}},
                                                     {"time.bmp", {120, 202}},
                                                     {"scores.bmp", {680, 82}},
                                                     {"next.bmp", {680, 202}}};
    for (const auto& [file, at] : labels) {
        EXPECT_TRUE(near(image.pixelColor(at), colourOf(file))) << file;
    }
    const QColor backdropBottom = colourOf("back_static_13.bmp");
    EXPECT_GT(differing(image, project(cellCentre(1, 20)), 4, backdropBottom), 40);
    EXPECT_GT(differing(image, project(cellCentre(12, 20)), 4, colourOf("back_static_14.bmp")), 40);
    // The level number is drawn as text just right of its anchor.
    const QPoint level = project({-27.0f, 14.5f, 60.0f});
    EXPECT_GT(differing(image, level, 12, colourOf("back_static_12.bmp")), 10);
}

TEST_F(SceneGlTest, HighScoreScreenWritesRowsOnTheListPanel) {
    records.scores.scoreTables[0][0].setName("ANNA");
    records.scores.scoreTables[0][0].score = 1250;
    const QImage image = draw(Screen::HighScores);
    const QColor panel = colourOf("list.bmp");
    EXPECT_TRUE(near(image.pixelColor(130, kHeight - 20), panel));
    EXPECT_TRUE(near(image.pixelColor(kWidth / 2, 40), colourOf("high_scores.bmp")));
    // Row 1 sits at y = 7 in the text plane z = 63.
    const QPoint row = project({0.0f, 7.0f, 63.0f});
    EXPECT_GT(differing(image, row, 30, panel), 30);
    const QPoint empty = project({0.0f, -30.0f, 63.0f});
    EXPECT_EQ(differing(image, empty, 5, panel), 0);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
