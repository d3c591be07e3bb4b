#include "shell/kubrola_application.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "doubles/menu_outline.h"
#include "doubles/recording_audio.h"
#include "doubles/temp_folder.h"
#include "platform/device/recording_device.h"

namespace {

// The close count belongs to the test and is held by reference, so it can be read whatever the
// application's clean-up does with this object.
class RecordingGameAudio final : public GameAudio {
public:
    explicit RecordingGameAudio(int& closes) : closes_(closes) {}
    Audio& audio() override { return sounds; }
    void initSound() override { ++inits; }
    void closeMusic() override { ++closes_; }

    RecordingAudio sounds;
    int inits = 0;

private:
    int& closes_;
};

// One request for a failure box. The tests compare both the order of the requests and their kinds.
struct Box {
    AppResult result;
    FailureBox kind;
};

// The real application on the offscreen backend, drawing into a recording device.
class TestApplication : public KubrolaApplication {
public:
    // Delegates to the constructor below with a maker of recording sound. The maker keeps a
    // reference to musicCloses, so the counter must outlive the application.
    TestApplication(const std::filesystem::path& folder, std::set<std::string> missing,
                    int& musicCloses)
        : TestApplication(
              folder, std::move(missing),
              [&musicCloses](const Screen&, const int&, Random&, std::function<void(int)>) {
                  return std::make_unique<RecordingGameAudio>(musicCloses);
              }) {}
    // For tests that need their own sound or clock. An empty realTime is handed to the base class
    // as it is.
    TestApplication(const std::filesystem::path& folder, std::set<std::string> missing,
                    AudioMaker audio, AppClock::TimeSource realTime = {})
        : KubrolaApplication(RenderBackend::Offscreen,
                             DeviceMaker{[missing](QSize size) -> std::unique_ptr<Device> {
                                             // The set of missing files is captured by value,
                                             // because the maker can run after the constructor's
                                             // parameter is gone.
                                             auto device = std::make_unique<RecordingDevice>(
                                                 size.width(), size.height());
                                             device->missingFiles = missing;
                                             return device;
                                         },
                                         [](Device& device, QSize size) {
                                             // The cast holds because the maker above produces
                                             // nothing but RecordingDevice. A new size changes the
                                             // existing device, so its recorded calls and its
                                             // missing files carry over.
                                             static_cast<RecordingDevice&>(device).setViewport(
                                                 size.width(), size.height());
                                         }},
                             std::move(audio), folder, std::move(realTime)) {}

    std::vector<Box> boxes;
    // Valid only when the sound maker returns RecordingGameAudio. An application built with
    // CountedRealAudio must not call this, since the cast is unchecked.
    RecordingAudio& sounds() { return static_cast<RecordingGameAudio&>(gameAudio()).sounds; }

protected:
    // Stores the request instead of showing a box, so a start that fails returns to the test
    // without waiting for a user.
    void showFailureBox(AppResult result, FailureBox kind) override {
        boxes.push_back({result, kind});
    }
};

// The real sound (SDL with its device open), counting the music closes of the clean-up.
class CountedRealAudio final : public GameAudio {
public:
    // Takes ownership of the real sound and forwards each call to it. The counter stays with the
    // test.
    CountedRealAudio(std::unique_ptr<GameAudio> real, int& closes)
        : real_(std::move(real)), closes_(closes) {}
    Audio& audio() override { return real_->audio(); }
    void initSound() override { real_->initSound(); }
    void closeMusic() override {
        ++closes_;
        real_->closeMusic();
    }

private:
    std::unique_ptr<GameAudio> real_;
    int& closes_;
};

// Stands in for the desktop's program for local files, collecting what it is asked to open.
class FileOpenings final : public QObject {
    Q_OBJECT

public:
    // Qt finds the handler by the name "open" at run time, so the method must stay a slot and the
    // string must change with it; the compiler would not notice a mismatch. The registration
    // covers the whole process, which is why the destructor removes it.
    FileOpenings() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FileOpenings() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    FileOpenings(const FileOpenings&) = delete;
    FileOpenings& operator=(const FileOpenings&) = delete;

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// Binary mode keeps each "\r\n" as stored, so tests can compare exact bytes. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class KubrolaApplicationTest : public ::testing::Test {
protected:
    TempFolder folder;
    int musicCloses = 0;

    // Leaves Create to the test, which may first put files in the folder or may expect Create to
    // fail.
    std::unique_ptr<TestApplication> make(std::set<std::string> missing = {}) {
        return std::make_unique<TestApplication>(folder.path(), std::move(missing), musicCloses);
    }
};

TEST_F(KubrolaApplicationTest, StartsWithTheTitleTheDesktopSizeAndTheRecordsRead) {
    {
        // The inner block closes the stream, so the bytes are on file before the application reads
        // them.
        std::ofstream scores(folder.path() / "scores.dat", std::ios::binary);
        scores << "ANNA\r\n1250\r\n";
    }
    auto app = make();
    ASSERT_EQ(app->Create(), kAppOk);
    EXPECT_TRUE(app->windowVisible());
    EXPECT_EQ(app->mainWindow()->windowTitle(), QStringLiteral("2001 Kubrola"));
    EXPECT_EQ(menuOutline(*app->mainWindow()->menuBar()),
              QStringLiteral("&Options{Change video mode...=40002;Dynamic/static background=40013;"
                             "Music on/off=40014}|&Help=40015"));
    const QSize desktop = QGuiApplication::primaryScreen()->geometry().size();
    // The drawing area is the desktop less 10 across and 65 down: a desktop of 800 by 600 would
    // give 790 by 535.
    EXPECT_EQ(app->mainWindow()->centralWidget()->size(), desktop - QSize(10, 65));
    EXPECT_EQ(app->records().scores.scoreTables[0][0].nameText(), "ANNA");
    // An unreadable options file is written with the defaults.
    EXPECT_EQ(readFile(folder.path() / "options.dat"), "1 1");
    EXPECT_EQ(app->scene().titlePiece().y, -100.0f);
    EXPECT_TRUE(app->boxes.empty());
}

TEST_F(KubrolaApplicationTest, MissingAssetWarnsThenErrorsAndTheWindowNeverShows) {
    auto app = make({"Graphics/glass.x"});
    EXPECT_TRUE(appFailed(app->Create()));
    ASSERT_EQ(app->boxes.size(), 2u);
    EXPECT_EQ(app->boxes[0].kind, FailureBox::Warning);
    EXPECT_EQ(app->boxes[1].kind, FailureBox::Error);
    EXPECT_STREQ(failureMessage(app->boxes[0].result), failureMessage(kAppFail));
    EXPECT_FALSE(app->windowVisible());
    EXPECT_EQ(musicCloses, 1);
    // Run must return at once after a failed Create, as there is no visible window whose closing
    // could end an event loop.
    EXPECT_EQ(app->Run(), EXIT_FAILURE);
}

TEST_F(KubrolaApplicationTest, KeysAndMenuCommandsReachTheScreens) {
    auto app = make();
    ASSERT_EQ(app->Create(), kAppOk);
    app->MsgProc({MessageKind::KeyDown, 0x28});  // Down moves the menu cursor
    EXPECT_EQ(app->screens().menuCursor, 1);
    // The file holds the background option, then the music option. From the default "1 1" the
    // first toggle gives "0 1" and the second "0 0", each read back at once, so saving cannot wait
    // for the close.
    app->MsgProc({MessageKind::Command, kCommandToggleBackground});
    EXPECT_EQ(app->records().options.dynamicBackground, 0);
    EXPECT_EQ(readFile(folder.path() / "options.dat"), "0 1");
    app->MsgProc({MessageKind::Command, kCommandToggleMusic});
    EXPECT_EQ(app->records().options.musicOn, 0);
    EXPECT_EQ(readFile(folder.path() / "options.dat"), "0 0");
}

TEST_F(KubrolaApplicationTest, FocusAndTrackEndsDriveTheMusic) {
    auto app = make();
    ASSERT_EQ(app->Create(), kAppOk);
    QCoreApplication::processEvents();  // the first activation restarts the music too
    RecordingAudio& sounds = app->sounds();
    // Drops the counts from the start and the first activation, so the numbers below come from
    // this test's messages alone.
    sounds.forget();
    app->MsgProc({MessageKind::FocusLost});
    EXPECT_EQ(sounds.musicStops, 1);
    app->MsgProc({MessageKind::FocusGained});
    EXPECT_EQ(sounds.musicRestarts, 1);
    // Posted messages are queued, so neither acts before processEvents. Two are sent but the
    // restart count goes only from 1 to 2, which shows that the second one was ignored.
    app->postMessage({MessageKind::MusicNotify, kMusicTrackCompleted});
    app->postMessage({MessageKind::MusicNotify, 2});  // stopped or replaced: no restart
    QCoreApplication::processEvents();
    EXPECT_EQ(sounds.musicRestarts, 2);
}

TEST_F(KubrolaApplicationTest, ContextMenuRequestStopsInTheGame) {
    auto app = make();
    ASSERT_EQ(app->Create(), kAppOk);
    EXPECT_EQ(app->MsgProc({MessageKind::ContextMenu}), 0);
    EXPECT_EQ(app->screens().screen, Screen::MainMenu);
}

TEST_F(KubrolaApplicationTest, ExitEntryClosesTheWindowAndTheMusic) {
    auto app = make();
    ASSERT_EQ(app->Create(), kAppOk);
    // Puts the cursor straight on the exit entry, so the test does not depend on how many entries
    // come before it.
    app->screens().menuCursor = kMenuExit;
    app->MsgProc({MessageKind::KeyDown, 0x0D});
    QCoreApplication::processEvents();
    EXPECT_FALSE(app->windowVisible());
    EXPECT_EQ(musicCloses, 1);
    EXPECT_EQ(app->device(), nullptr);
}

TEST_F(KubrolaApplicationTest, ClosingDuringNameEntryKeepsTheNewPlace) {
    auto app = make();
    ASSERT_EQ(app->Create(), kAppOk);
    ScoreBoard& scores = app->records().scores;
    insertScore(scores, 0, 4321, 0);
    // Enter is not pressed, so the name is still being edited when the close arrives.
    editName(scores, 0, 'Z');
    app->MsgProc({MessageKind::Close});
    // Nine characters cover the first place: 1 for the name, 4 for the score and 2 for each of the
    // two line ends. What follows in the file is not compared.
    EXPECT_EQ(readFile(folder.path() / "scores.dat").substr(0, 9), "Z\r\n4321\r\n");
}

// A place named in a session whose "scores.dat" could not be read at start.
void nameAPlace(TestApplication& app) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(app.Create(), kAppOk);
    insertScore(app.records().scores, 0, 900, 0);
    // Goes straight to the name entry without playing a game. The keys then type the name and
    // confirm it.
    app.screens().screen = Screen::HighScores;
    app.MsgProc({MessageKind::KeyDown, 'Q'});
    app.MsgProc({MessageKind::KeyDown, 0x0D});
    ASSERT_EQ(app.records().scores.scoreTables[0][0].nameText(), "Q");
    // Closing as well means that a save made either on Enter or on close would show in the
    // caller's checks.
    app.MsgProc({MessageKind::Close});
}

// What root can show of it: a pipe or a folder in place of the file. A save would put a
// regular file in place of the pipe.
TEST_F(KubrolaApplicationTest, PipeOrFolderInPlaceOfTheScoresFileSurvivesANameEntry) {
    const std::filesystem::path scores = folder.path() / "scores.dat";
    // Opening a pipe for reading normally blocks until a writer appears, so a plain open at start
    // would hang this test.
    ASSERT_EQ(::mkfifo(scores.c_str(), 0600), 0);
    // The temporary application is destroyed at the end of this statement, before the pipe is
    // checked.
    nameAPlace(*make());
    EXPECT_TRUE(std::filesystem::is_fifo(scores));

    std::filesystem::remove(scores);
    std::filesystem::create_directory(scores);
    // A file inside shows whether the folder's contents survive, not just its name.
    folder.write("scores.dat/keep", "ANNA");
    nameAPlace(*make());
    EXPECT_EQ(folder.read("scores.dat/keep"), "ANNA");
    // The exact listing also proves that no temporary file was left behind.
    EXPECT_EQ(folder.listing(), "options.dat scores.dat");
}

TEST_F(KubrolaApplicationTest, ScoresFileWithoutReadPermissionSurvivesANameEntryByteForByte) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads a file of mode 000";
    }
    const std::string old = "ANNA\r\n1250\r\n";
    folder.write("scores.dat", old);
    // Replacing a file by renaming another over it needs rights on the folder, not on the file, so
    // these permissions alone would not stop a save from destroying the old scores.
    std::filesystem::permissions(folder.path() / "scores.dat", std::filesystem::perms::none);
    nameAPlace(*make());
    std::filesystem::permissions(folder.path() / "scores.dat", std::filesystem::perms::owner_read);
    EXPECT_EQ(folder.read("scores.dat"), old);
}

TEST_F(KubrolaApplicationTest, StartUpRemovesTheTemporariesOfKilledSaves) {
    // Above the kernel's largest process id, so no running program can own them.
    folder.write("options.dat.4194305.0.tmp", "1 ");
    folder.write("scores.dat.4194305.2.tmp", "AN");
    auto app = make();
    ASSERT_EQ(app->Create(), kAppOk);
    // The options file is the one Create writes with the defaults. No scores file appears, so the
    // cut-off "AN" was not taken over as one.
    EXPECT_EQ(folder.listing(), "options.dat");
}

// A logout, `systemctl stop` or Ctrl+C closes the game as its close box does, with the sound
// device open, and the files are left as a close leaves them.
TEST_F(KubrolaApplicationTest, TerminationSignalsCloseTheGameInOrder) {
    for (const int signal : {SIGTERM, SIGINT}) {
        // Both rounds share one folder and one counter. Without this reset the second could pass
        // on the scores file left by the first.
        musicCloses = 0;
        std::filesystem::remove(folder.path() / "scores.dat");
        TestApplication app(folder.path(), {},
                            [this](const Screen& screen, const int& musicOn, Random& random,
                                   std::function<void(int)> ended) {
                                return std::make_unique<CountedRealAudio>(
                                    createGameAudio(screen, musicOn, random, std::move(ended)),
                                    musicCloses);
                            });
        ASSERT_EQ(app.Create(), kAppOk);
        ScoreBoard& scores = app.records().scores;
        insertScore(scores, 0, 4321, 0);
        editName(scores, 0, 'Q');
        app.Pause(true);  // no frames: the recording device would keep every call it gets
        // The signal is sent before the loop runs. Create must already have taken over its
        // handling, or the default action would end the test process, and the request must last
        // until Run.
        ASSERT_EQ(::kill(::getpid(), signal), 0);
        // Only a safety net: the signal ends the loop long before.
        QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(-1); });
        // The timer would exit with -1, so a loop that it had to end fails here. It is tied to the
        // application and goes with it, so it cannot cut the next round short.
        EXPECT_EQ(app.Run(), EXIT_SUCCESS) << "signal " << signal;
        EXPECT_EQ(musicCloses, 1);
        EXPECT_EQ(app.device(), nullptr);
        EXPECT_EQ(readFile(folder.path() / "scores.dat").substr(0, 9), "Q\r\n4321\r\n");
    }
}

TEST_F(KubrolaApplicationTest, FramesTickTheGameAndDrawIntoTheDevice) {
    auto app = make();
    ASSERT_EQ(app->Create(), kAppOk);
    app->MsgProc({MessageKind::KeyDown, 0x0D});  // new game: select the mode
    app->MsgProc({MessageKind::KeyDown, 0x0D});  // start
    ASSERT_EQ(app->screens().screen, Screen::Playing);
    auto& device = static_cast<RecordingDevice&>(*app->device());
    device.calls.clear();
    // frame() returns false when no frame was made. Looping until the first true leaves exactly
    // one drawn frame in the record, as the counts below expect.
    while (!app->frame()) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(device.callsOf(CallKind::BeginScene).size(), 1u);
    EXPECT_EQ(device.callsOf(CallKind::Render3DText).size(), 3u);
    // The limit turns a piece that never falls into a failed check instead of an endless loop.
    for (int i = 0; i < 100000 && !app->game().well.pieceFalling; ++i) {
        app->frame();
    }
    EXPECT_TRUE(app->game().well.pieceFalling);
}

int leftmostPieceColumn(const Well& well) {
    // Starts past the right edge so that the first cube replaces it. Cubes in columns 4, 5, 5 and
    // 6 give 4, and a sideways step changes the result by exactly one.
    int column = kWellColumns + 1;
    for (const Cell& cube : well.piece) {
        column = std::min(column, static_cast<int>(cube.column));
    }
    return column;
}

// The keyboard as a player uses it, on a clock the test steps one 50 fps frame at a time.
class KubrolaKeyboardTest : public KubrolaApplicationTest {
protected:
    static constexpr double kFrameSeconds = 0.02;
    // The application's time source reads this member, so time stands still until nextFrame adds
    // to it. It is declared before the application so that it is initialised first and destroyed
    // last.
    double real = 50.0;
    int audioCloses = 0;
    TestApplication app{folder.path(),
                        {},
                        [this](const Screen&, const int&, Random&, std::function<void(int)>) {
                            return std::make_unique<RecordingGameAudio>(audioCloses);
                        },
                        [this] { return real; }};

    void SetUp() override {
        ASSERT_EQ(app.Create(), kAppOk);
        app.MsgProc({MessageKind::KeyDown, 0x0D});  // new game: select the mode
        app.MsgProc({MessageKind::KeyDown, 0x0D});  // start
        // At most 1000 frames, or 20 simulated seconds, for the first piece to start falling.
        for (int i = 0; i < 1000 && !app.game().well.pieceFalling; ++i) {
            nextFrame();
        }
        ASSERT_TRUE(app.game().well.pieceFalling);
    }
    void nextFrame() {
        // The clock moves a whole frame step first, so the next frame is due and frame() must
        // return true.
        real += kFrameSeconds;
        ASSERT_TRUE(app.frame());
    }
    void key(QEvent::Type type, int qtKey) {
        // sendEvent delivers the event before it returns, so a press and a release sent in a row
        // both arrive before the next frame.
        QKeyEvent event(type, qtKey, Qt::NoModifier);
        QCoreApplication::sendEvent(app.renderWindow(), &event);
    }
};

TEST_F(KubrolaKeyboardTest, AKeyTappedBetweenTwoFramesMovesThePieceExactlyOnce) {
    const int column = leftmostPieceColumn(app.game().well);
    key(QEvent::KeyPress, Qt::Key_Left);
    // The key is up again before a frame runs, so code that looked only at the key's state during
    // a frame would miss the tap.
    key(QEvent::KeyRelease, Qt::Key_Left);
    nextFrame();
    EXPECT_EQ(leftmostPieceColumn(app.game().well), column - 1);
    // 25 frames are 0.5 s, longer than the 0.35 s before a held key repeats, so a key wrongly kept
    // as held would move the piece again.
    for (int i = 0; i < 25; ++i) {
        nextFrame();
    }
    EXPECT_EQ(leftmostPieceColumn(app.game().well), column - 1);
    // The next tap moves it again, also when given through the key entry point.
    app.pressKey(0x25);
    app.releaseKey(0x25);
    nextFrame();
    EXPECT_EQ(leftmostPieceColumn(app.game().well), column - 2);
}

TEST_F(KubrolaKeyboardTest, AHeldKeyMovesAtOnceThenAfterAThirdOfASecondThenEveryTwentieth) {
    key(QEvent::KeyPress, Qt::Key_Right);
    std::vector<int> movedAtFrame;
    int presses = app.game().rightPresses;
    for (int frame = 0; frame < 25; ++frame) {
        nextFrame();
        // The expected frames fit waits counted from the last frame that moved. Frame 17 is at
        // 0.34 s, too early, so 18 moves at 0.36 s; adding 0.05 s gives 0.41 s, reached by frame
        // 21 at 0.42 s, and then 0.47 s, reached by frame 24 at 0.48 s.
        if (app.game().rightPresses != presses) {
            presses = app.game().rightPresses;
            movedAtFrame.push_back(frame);
        }
    }
    key(QEvent::KeyRelease, Qt::Key_Right);
    // At 50 frames a second: at once, after 0.35 s (the 18th frame on), then every 0.05 s.
    EXPECT_EQ(movedAtFrame, (std::vector<int>{0, 18, 21, 24}));
    // The count returns to zero at the frame after the release, not at the release itself.
    nextFrame();
    EXPECT_EQ(app.game().rightPresses, 0);
}

TEST_F(KubrolaApplicationTest, FullscreenRebuildsTheSceneAndKeepsTheArrowCursor) {
    auto app = make();
    ASSERT_EQ(app->Create(), kAppOk);
    app->MsgProc({MessageKind::Command, kCmdToggleFullscreen});
    ASSERT_TRUE(app->fullscreen());
    EXPECT_EQ(app->renderWindow()->cursor().shape(), Qt::ArrowCursor);
    auto& device = static_cast<RecordingDevice&>(*app->device());
    // Cleared after the switch command, so the buffers made at the start are not counted with
    // those of the rebuild.
    device.calls.clear();
    while (device.callsOf(CallKind::CreateVertexBuffer).empty()) {
        app->frame();
        QCoreApplication::processEvents();
    }
    // The switch released and made again the buffers of the six planes' bands and the rectangle
    // buffer (once per size change the switch brings).
    int releasedVertexBuffers = 0;
    for (const RecordedCall& call : device.callsOf(CallKind::Release)) {
        // For a release, index holds the kind of resource; the comparison adds 1 for a vertex
        // buffer and 0 for other kinds.
        releasedVertexBuffers += call.index == static_cast<int>(ResourceKind::VertexBuffer);
    }
    const auto created = device.callsOf(CallKind::CreateVertexBuffer).size();
    // The remainder allows several rebuilds but no partial one: with 4 bands a plane, one rebuild
    // makes 25 buffers, so 50 would pass and 51 would fail.
    EXPECT_EQ(created % (6 * kMostPlaneBands + 1), 0u);
    EXPECT_EQ(static_cast<std::size_t>(releasedVertexBuffers), created);
    EXPECT_TRUE(app->windowVisible());
}

TEST_F(KubrolaApplicationTest, HelpOpensTheHelpPageOfTheWorkingFolderOnlyWhenItIsThere) {
    // The working folder belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder.path().string())));
    // Registered before the help command is sent, so the page reaches this object and not a real
    // browser.
    FileOpenings desktop;
    auto app = make();
    ASSERT_EQ(app->Create(), kAppOk);
    app->MsgProc({MessageKind::Command, kCommandHelp});
    EXPECT_TRUE(desktop.urls.isEmpty());
    // The unnamed stream closes at the end of the statement, so the page is complete before the
    // second command.
    std::ofstream(folder.path() / "help.htm") << "<html></html>";
    app->MsgProc({MessageKind::Command, kCommandHelp});
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls[0].toLocalFile().toStdString(), (folder.path() / "help.htm").string());
    EXPECT_TRUE(app->boxes.empty());
    QDir::setCurrent(previous);
}

}  // namespace

// Widgets need a QApplication, so one is made before the tests and shared by them all. It takes
// Qt's own options out of the arguments before GoogleTest reads the rest.
int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "kubrola_application_test.moc"
