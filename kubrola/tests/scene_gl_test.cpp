/*
 * Renders scene frames through the OpenGL device into an offscreen framebuffer and judges the
 * pixels read back. The fixture tests use solid-colour pictures and look at chosen points, given
 * as screen positions or projected from world points with the transforms the last draw left on the
 * device. The reference test renders a table of prepared game states on one shared scene and
 * compares the frames with stored images, by mean and by worst block. Both change the current
 * directory, since the scene opens its files by relative path, and both need the GL context
 * current while device objects are made or freed.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "offscreen_gl.h"
#include "platform/device/gl_device.h"
#include "shell/scene.h"
#include "shell_fixture_files.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Largest difference per colour channel, out of 255, that still counts as the same colour; it
// leaves room for filtering and rounding.
constexpr int kTolerance = 12;

// Gives the position of a picture in the fixture list, which is also its key for the solid colour
// written into that file. A name not in the list gives -1, and colourOf passes that on unchecked,
// so tests must use listed names.
int indexOf(const char* file) {
    for (int i = 0; i < static_cast<int>(shell_fixtures::kPictures.size()); ++i) {
        if (std::string(shell_fixtures::kPictures[i]) == file) {
            return i;
        }
    }
    return -1;
}

// Compares channel by channel and ignores alpha, so one channel off by 13 is enough to make two
// colours differ.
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
    // Read while the fixture is being constructed, before SetUp changes the directory, so TearDown
    // can go back to it.
    QString previousDir = QDir::currentPath();
    // Declared before the framebuffer and the device: members are destroyed in reverse order, so
    // the context outlives both.
    OffscreenGl gl;
    std::unique_ptr<QOpenGLFramebufferObject> target;
    std::unique_ptr<GlDevice> device;
    Scene scene;
    GameState game;
    ScreenState screens;
    Records records;

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The pictures must be on disk, and their folder current, before initDeviceObjects loads
        // them by relative path.
        shell_fixtures::writeGraphics(folder.path());
        QDir::setCurrent(folder.path());
        ASSERT_TRUE(gl.makeCurrent());
        // The depth attachment is needed for the far backdrop to stay behind pictures and models
        // drawn before it.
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
        // TearDown also runs when an assertion stopped SetUp early, so there may be no device yet.
        // The scene gives up its objects before the device that made them goes.
        if (device) {
            scene.invalidateDeviceObjects();
            scene.deleteDeviceObjects();
            device.reset();
        }
        // The framebuffer is freed while its context is still current; only then is the context
        // let go.
        target.reset();
        gl.context.doneCurrent();
        // Leaves the temporary folder before its destructor removes it.
        QDir::setCurrent(previousDir);
    }

    // Renders one frame of the given screen at time t from the fixture's current state. It also
    // leaves the view and projection on the device, which project reads, so call draw first.
    QImage draw(Screen screen, float t = 0.0f) {
        screens.screen = screen;
        target->bind();
        scene.render(*device, SceneFrame{game, screens, records, t});
        // The image comes back with row 0 at the top, matching the pixel positions used in the
        // tests, and the conversion drops alpha.
        QImage image = target->toImage().convertToFormat(QImage::Format_RGB32);
        // Setting this variable, to whatever value, keeps the frame on disk under the number of
        // its screen.
        if (qEnvironmentVariableIsSet("SCENE_GL_DUMP")) {
            image.save(QStringLiteral("/tmp/scene_%1.png").arg(static_cast<int>(screen)));
        }
        return image;
    }

    QColor colourOf(const char* file) { return shell_fixtures::pictureColour(indexOf(file)); }

    // Where a world point lands in the frame, in pixels from the top left.
    QPoint project(Vector3 world) {
        // View and projection bring the point into the range -1 to 1, which is then stretched over
        // the frame with y turned over, since pixels count downwards. For example x = 0 gives
        // pixel 400, and y = 0.5 gives (1 - 0.5) * 0.5 * 600 = 150.
        const Vector3 clip =
            transformCoord(transformCoord(world, device->transform(TransformKind::View)),
                           device->transform(TransformKind::Projection));
        return QPoint(static_cast<int>((clip.x + 1.0f) * 0.5f * kWidth),
                      static_cast<int>((1.0f - clip.y) * 0.5f * kHeight));
    }

    // Pixels of the square around p whose colour differs from `background`.
    int differing(const QImage& image, QPoint p, int radius, QColor background) {
        // The square has 2 * radius + 1 pixels a side, so radius 4 looks at 81 pixels. Pixels
        // outside the image are skipped and never counted.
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
        // Middle of entry r: rows start at 0.35 of the height, lie 0.12 apart and are 0.1 high.
        // Row 0 is sampled near pixel 240, row 1 near 312.
        const int y = static_cast<int>((0.35f + 0.12f * r + 0.05f) * kHeight);
        EXPECT_TRUE(near(image.pixelColor(kWidth / 2, y), colourOf(entries[r]))) << entries[r];
    }
    // Two corners free of entries show the still backdrop: picture 11 fills the top right quadrant
    // and picture 13 the bottom left.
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
    // Sample points are the label centres: a label at (40, 60) of size 160 x 45 has its middle
    // near (120, 82).
    const std::pair<const char*, QPoint> labels[] = {{"level.bmp", {120, 82}},
                                                     {"time.bmp", {120, 202}},
                                                     {"scores.bmp", {680, 82}},
                                                     {"next.bmp", {680, 202}}};
    for (const auto& [file, at] : labels) {
        EXPECT_TRUE(near(image.pixelColor(at), colourOf(file))) << file;
    }
    const QColor backdropBottom = colourOf("back_static_13.bmp");
    // More than 40 of the 81 pixels around the projected cell centre must differ from the quadrant
    // behind it, so a cube has to cover about half the square. Column 1 lies over picture 13 and
    // column 12 over picture 14.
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
    // The panel spans x 120 to 680 and y 180 to 588, so (130, 580) is inside its lower left
    // corner, clear of the text.
    EXPECT_TRUE(near(image.pixelColor(130, kHeight - 20), panel));
    EXPECT_TRUE(near(image.pixelColor(kWidth / 2, 40), colourOf("high_scores.bmp")));
    // Row 1 sits at y = 7 in the text plane z = 63.
    const QPoint row = project({0.0f, 7.0f, 63.0f});
    EXPECT_GT(differing(image, row, 30, panel), 30);
    const QPoint empty = project({0.0f, -30.0f, 63.0f});
    EXPECT_EQ(differing(image, empty, 5, panel), 0);
}

// Frames of every screen drawn with the game's own generated pictures and models, compared
// with reference frames of the same states kept beside the tests. Set
// KUBROLA_WRITE_FRAME_REFERENCES=1 to write the references anew (then look at them).
constexpr int kFrameWidth = 480;
constexpr int kFrameHeight = 360;
// Frames may differ by rounding; a square of kBlock x kBlock pixels whose mean difference
// passes kWorstBlock is a real change (a missing number, a cube drawn over or under).
constexpr int kBlock = 8;
// Both limits are in colour levels per channel. The block limit finds small changes that the mean
// hides: one block of the 2700 in a frame that is wrong by 255 everywhere raises the mean by only
// about 0.09.
constexpr double kWorstBlock = 6.0;
constexpr double kMostMeanDifference = 1.0;

// One row of the reference test. The name is also the file name of the reference image, and
// arrange fills in the game state after the common defaults are set, so it may override them.
struct FrameCase {
    const char* name;
    Screen screen;
    bool dynamicBackground;
    float t;
    std::function<void(GameState&, ScreenState&, Records&)> arrange;
};

void arrangeWell(GameState& game, ScreenState&, Records&) {
    for (int row = 12; row <= kWellRows; ++row) {
        for (int column = 1; column <= kWellColumns; ++column) {
            // Leaves holes in a fixed pattern so that no row is full: row 12 lacks columns 1 and
            // 8, as 60 + 3 and 60 + 24 divide by 7. The first cell stored, landed[0], is therefore
            // column 2 of row 12.
            if ((row * 5 + column * 3) % 7 != 0) {
                game.well.landed.pushBack(Cell{column, row, (row + column) % kCubeColours});
            }
        }
    }
    // The row above sinks into place after a clear.
    game.well.landed[0].dropping = 1;
    game.well.landed[0].dropProgress = 0.3f;
    game.well.spawn(3, kSpawnColumn, 5, 4);
    // Turning, sliding and dropping are set together, each stopped partway, so the frame shows how
    // the three offsets combine.
    for (Cell& cell : game.well.piece) {
        cell.rotating = 1;
        cell.rotateProgress = 0.4f;
        cell.slidingLeft = 1;
        cell.slideLeftProgress = 0.5f;
        cell.dropping = 1;
        cell.dropProgress = 0.2f;
    }
    for (int column = 1; column <= kWellColumns; ++column) {
        game.well.clearing.pushBack(Cell{column, 11, column % kCubeColours});
    }
    game.well.clearEffectProgress = 0.45f;
    game.scoreBonus = BonusObject{true, 3, 9, 0};
    game.clearAllBonus = BonusObject{true, 10, 8, 0};
    game.nextPieceKind = 6;
    game.nextPieceColour = 2;
    game.level = 7;
    game.score = 12345;
    game.gameSeconds = 65;
    game.frameRate = 60.0f;
    game.fallSpeed = 2.0f;
}

void arrangeScores(GameState& game, ScreenState&, Records& records) {
    game.gameMode = 1;
    const char* names[] = {"ANNA", "BOB",  "",      "CLARA", "DIRK",
                           "EVA",  "FINN", "GRETA", "HUGO",  "IDA"};
    // Scores fall from 9000 to 1800 in steps of 800. The names array holds ten entries and must
    // cover the whole table; the empty name at index 2 is the row being entered, as scoreRank
    // counts from 0.
    for (int i = 0; i < kScoreTableEntries; ++i) {
        records.scores.scoreTables[1][i].setName(names[i]);
        records.scores.scoreTables[1][i].score = 9000 - 800 * i;
    }
    records.scores.nameEntryActive = true;
    records.scores.scoreRank = 2;
}

void arrangeInfo(GameState&, ScreenState&, Records& records) {
    // Goes through the real parser, so the blank lines and line breaks in the text reach the frame
    // as they would from a file.
    parseGameInfo(
        "2001 Kubrola\n\nLeft and Right move, Up turns,\nDown drops faster, Space drops.\n"
        "P or Escape pauses the game.\n\nEvery cleared row scores.",
        records.gameInfo);
}

void arrangeMenu(GameState&, ScreenState& screens, Records&) {
    screens.menuCursor = 1;
}

// The order is part of the expected result: the cases share one scene, and state such as the mip
// filter carries over from one frame to the next. After a move or an insertion the references may
// no longer fit.
const FrameCase kFrameCases[] = {
    // Still backdrop first: before the first moving backdrop the cubes sample without mips.
    {"playing_still", Screen::Playing, false, 3.25f, arrangeWell},
    {"main_menu_still", Screen::MainMenu, false, 1.5f, arrangeMenu},
    {"main_menu", Screen::MainMenu, true, 2.0f, arrangeMenu},
    {"select_game", Screen::SelectGame, true, 2.5f,
     [](GameState& game, ScreenState&, Records&) { game.gameMode = 2; }},
    {"playing", Screen::Playing, true, 3.25f, arrangeWell},
    {"paused", Screen::Paused, true, 4.0f, arrangeWell},
    {"game_over", Screen::GameOver, true, 5.0f, arrangeWell},
    {"high_scores", Screen::HighScores, true, 6.0f, arrangeScores},
    {"game_info", Screen::GameInfo, true, 7.0f, arrangeInfo},
};

struct FrameDifference {
    double mean = 0.0;        // per channel, over the frame
    double worstBlock = 0.0;  // per channel, over the worst block
};

// Needs two non-empty images of equal size, as b is read at a's coordinates. The differences of
// the three channels are added up once for the whole frame and once per block.
FrameDifference compareFrames(const QImage& a, const QImage& b) {
    // Rounds up so that a partial block at the edge has its own slot; 480 x 360 gives exactly 60 x
    // 45 blocks.
    const int blocksPerRow = (a.width() + kBlock - 1) / kBlock;
    const int blockRows = (a.height() + kBlock - 1) / kBlock;
    std::vector<double> blocks(static_cast<std::size_t>(blocksPerRow * blockRows));
    double total = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int sum = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                            std::abs(qBlue(p) - qBlue(q));
            total += sum;
            // Integer division finds the block: pixel (17, 9) belongs to block 1 * 60 + 2 = 62.
            blocks[static_cast<std::size_t>(y / kBlock * blocksPerRow + x / kBlock)] += sum;
        }
    }
    const double pixels = static_cast<double>(a.width()) * a.height();
    const double worst = *std::max_element(blocks.begin(), blocks.end());
    return {total / (3.0 * pixels), worst / (3.0 * kBlock * kBlock)};
}

TEST(SceneFrames, EveryScreenLooksAsItsReferenceFrame) {
    const QString assets = QStringLiteral(KUBROLA_ASSET_FOLDER);
    ASSERT_TRUE(QDir(assets + QStringLiteral("/Graphics")).exists()) << "build kubrola_assets";
    const QString previousDir = QDir::currentPath();
    QDir::setCurrent(assets);
    OffscreenGl gl;
    ASSERT_TRUE(gl.makeCurrent());
    // Only the presence of the variable counts, not its value.
    const bool write = qEnvironmentVariableIsSet("KUBROLA_WRITE_FRAME_REFERENCES");
    {
        // The inner scope ends before doneCurrent, so scene, device and framebuffer are destroyed,
        // in that order, with the context still current.
        QOpenGLFramebufferObject target(kFrameWidth, kFrameHeight, QOpenGLFramebufferObject::Depth);
        target.bind();
        std::unique_ptr<GlDevice> device = GlDevice::create(kFrameWidth, kFrameHeight);
        ASSERT_NE(device, nullptr);
        auto scene = std::make_unique<Scene>();
        ASSERT_EQ(scene->initDeviceObjects(*device), kDeviceOk);
        ASSERT_EQ(scene->restoreDeviceObjects(*device), kDeviceOk);
        for (const FrameCase& frameCase : kFrameCases) {
            SCOPED_TRACE(frameCase.name);
            // Fresh state and a fixed seed per case keep random draws and settings of one case out
            // of the next.
            auto game = std::make_unique<GameState>();
            ScreenState screens;
            Records records;
            game->random.seed(11);
            screens.screen = frameCase.screen;
            screens.backdropIndex = 1;
            records.options.dynamicBackground = frameCase.dynamicBackground ? 1 : 0;
            frameCase.arrange(*game, screens, records);
            // The falling menu piece lives in the scene and moves with each menu frame, so it is
            // put at a fixed place before every case.
            scene->titlePiece() = TitlePiece{5, 3, 12.5f, 4.0f};
            target.bind();
            scene->render(*device, SceneFrame{*game, screens, records, frameCase.t});
            const QImage frame = target.toImage().convertToFormat(QImage::Format_RGB32);
            const QString reference =
                QStringLiteral(KUBROLA_FRAME_REFERENCES "/%1.png").arg(frameCase.name);
            // When writing, nothing is compared; a failed save still fails the test.
            if (write) {
                ASSERT_TRUE(frame.save(reference));
                continue;
            }
            const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
            // A reference that is missing or unreadable loads as an empty image, so this check
            // catches it too and compareFrames gets matching sizes.
            ASSERT_EQ(expected.size(), frame.size()) << reference.toStdString();
            const FrameDifference difference = compareFrames(frame, expected);
            EXPECT_LE(difference.mean, kMostMeanDifference);
            EXPECT_LE(difference.worstBlock, kWorstBlock);
            // HasFailure looks at the whole test, so after one bad case the frames of later cases
            // are kept in the temporary folder as well.
            if (HasFailure()) {
                frame.save(QDir::temp().filePath(QStringLiteral("%1.png").arg(frameCase.name)));
            }
        }
        scene->invalidateDeviceObjects();
        scene->deleteDeviceObjects();
    }
    gl.context.doneCurrent();
    QDir::setCurrent(previousDir);
}

}  // namespace

// The application object must exist before a GL context or an image of text is made, so the
// program has its own main instead of the one gtest supplies.
int main(int argc, char** argv) {
    QGuiApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
