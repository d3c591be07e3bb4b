/*
 * Checks the settings file on disk, through the same chain of Game, RegistryStore and
 * QtSettingsStore. A Game loads its records when it is built and saves them when it is destroyed,
 * so the tests use inner scopes to make it save, then read the file directly or start a second
 * Game. The last test puts something other than a regular file at the settings path, with
 * FifoWatchdog to end a blocked open and KindOf to tell what lies there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "doubles/sample_records.h"
#include "engine/game.h"
#include "platform/store/qt_settings_store.h"
#include "records/ui/registry_store.h"

namespace {

// Every test points the user's configuration folder at a fresh folder, never at the real one.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous_ = qgetenv("XDG_CONFIG_HOME");
        // This has to happen before a test builds its first store, or the store would look in the
        // user's real folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    }
    // Also undoes the folders that the last test sets inside its loop.
    void TearDown() override { qputenv("XDG_CONFIG_HOME", previous_); }

    QString FilePath() const { return dir.filePath("Velmor Software/stakka.conf"); }

    QTemporaryDir dir;

private:
    QByteArray previous_;
};

TEST_F(StoreTest, LivesInTheUsersConfigurationFolder) {
    EXPECT_EQ(QtSettingsStore().FileName(), FilePath());
}

TEST_F(StoreTest, FirstRunWritesAllKeysWithDefaultsInTheirSections) {
    {
        // The order of these three matters: they are destroyed in reverse, so the game saves while
        // the registry and the file beneath it still exist.
        QtSettingsStore file;
        RegistryStore store(file);
        Game game(&store, nullptr);
    }
    ASSERT_TRUE(FilePath().startsWith(dir.path()));
    QSettings raw(FilePath(), QSettings::IniFormat);
    raw.beginGroup("Settings");
    EXPECT_EQ(raw.childKeys().size(), 54);
    EXPECT_EQ(raw.value("client_address").toString(), "127.0.0.1");
    EXPECT_EQ(raw.value("player2_drop_data").toInt(), 28);
    raw.endGroup();
    raw.beginGroup("HighScores");
    EXPECT_EQ(raw.childKeys().size(), 44);
    EXPECT_EQ(raw.value("name_7").toString(), kBlankName);
    raw.endGroup();
    QFile file(FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Integers are plain numbers, not typed or quoted values.
    EXPECT_TRUE(text.contains("\nspeed_initial=19\n")) << text.toStdString();
    // The newlines on both sides tie the match to a whole line, so neither a longer key nor a
    // longer number such as 00 passes.
    EXPECT_TRUE(text.contains("\nscore_10=0\n"));
}

// The first game's destructor writes the sample values that replaced its own, and the second game
// reads them back.
TEST_F(StoreTest, EveryKeySurvivesAnExitAndARestart) {
    const SampleRecords sample;
    {
        QtSettingsStore file;
        RegistryStore store(file);
        Game game(&store, nullptr);
        game.settings = sample.settings;
        game.keys = sample.keys;
        game.high_scores = sample.scores;
    }
    QtSettingsStore file;
    RegistryStore store(file);
    Game game(&store, nullptr);
    ExpectSameRecords(game.settings, game.keys, game.high_scores, sample);
}

TEST_F(StoreTest, HandEditedValuesNeverReachTheGameOutOfRange) {
    {
        // The inner scope ends before the store is built, as QSettings writes its pending changes
        // when it is destroyed.
        QSettings raw(FilePath(), QSettings::IniFormat);
        raw.setValue("Settings/speed_initial", "fast");
        raw.setValue("Settings/num_players", 7);
        raw.setValue("Settings/level_rows", 0);
        // Text that holds a number still counts as one: "-3" is read as -3 and then raised to 1,
        // while "fast" above falls back to the default of 19.
        raw.setValue("Settings/speed_pieces", "-3");
        raw.setValue("Settings/client_address", "10.0.0.7");
        raw.setValue("HighScores/score_1", "99999999999");
    }
    QtSettingsStore file;
    RegistryStore store(file);
    Game game(&store, nullptr);
    EXPECT_EQ(game.settings.speed_initial, 19);
    EXPECT_EQ(game.settings.num_players, 1);
    EXPECT_EQ(game.settings.level_rows, 5);
    EXPECT_EQ(game.settings.speed_pieces, 1);
    EXPECT_EQ(game.settings.client_address, "10.0.0.7");
    EXPECT_EQ(game.high_scores.entries[0].score, 0);  // beyond 32 bits reads as missing
    game.NewGame();
    // Plays on with the mended values, so that loading them is not the only thing tested.
    for (int tick = 0; tick < 50; ++tick) {
        game.Tick();
    }
}

}  // namespace

namespace {

// Opens a FIFO's writing end once `seconds` have passed unless cancelled first, so that a test
// blocked in opening it for reading fails instead of hanging.
class FifoWatchdog {
public:
    FifoWatchdog(const QString& fifo, int seconds)
        : thread_([this, path = QFile::encodeName(fifo), seconds] {
              std::unique_lock<std::mutex> lock(mutex_);
              // Returns false only if the time ran out with done_ still false. The predicate also
              // covers a Cancel that comes before the wait begins.
              if (!cancel_.wait_for(lock, std::chrono::seconds(seconds),
                                    [this] { return done_; })) {
                  fired_ = true;
                  // Without O_NONBLOCK this open would itself wait for a reader and Cancel would
                  // hang in join. With a reader waiting it succeeds and frees that reader; with
                  // none it fails at once.
                  const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      ::close(fd);
                  }
              }
          }) {}
    // A std::thread destroyed while still joinable ends the program, so the destructor joins it
    // even if the test left early.
    ~FifoWatchdog() { Cancel(); }
    // Whether it had to unblock the FIFO.
    bool Cancel() {
        {
            // The lock is given up before the join, because the thread needs the mutex to leave
            // its wait.
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cancel_.notify_all();
        // The test cancels and the destructor cancels again; the second call finds nothing to join
        // and returns the same answer.
        if (thread_.joinable()) {
            thread_.join();
        }
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cancel_;
    bool done_ = false;
    bool fired_ = false;
    // Declared last so that the mutex, the condition and both flags exist before the thread starts
    // using them.
    std::thread thread_;
};

std::string KindOf(const QString& path) {
    struct stat info {};
    // stat follows links, so a link to the null device reads as "device", just like a device node.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return "missing";
    }
    if (S_ISFIFO(info.st_mode)) {
        return "fifo";
    }
    if (S_ISDIR(info.st_mode)) {
        return "folder";
    }
    if (S_ISCHR(info.st_mode)) {
        return "device";
    }
    return S_ISREG(info.st_mode) ? "file" : "other";
}

}  // namespace

// A settings path that is no regular file would block the start (a FIFO) or take writes that
// go nowhere or elsewhere: the game plays with the defaults, writes nothing, and says so once.
TEST_F(StoreTest, ASettingsPathThatIsNoRegularFileGivesTheDefaultsAndIsNeverWritten) {
    // Each maker puts one kind of thing at the path and returns whether that worked.
    const std::function<bool(const QByteArray&)> makers[] = {
        [](const QByteArray& path) { return ::mkfifo(path.constData(), 0600) == 0; },
        [](const QByteArray& path) { return ::mkdir(path.constData(), 0700) == 0; },
        [](const QByteArray& path) {
            // A device node of our own where we may make one; else the system's null device,
            // which only a privileged user could ever replace.
            return ::mknod(path.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0 ||
                   ::symlink("/dev/null", path.constData()) == 0;
        },
    };
    for (const auto& make : makers) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        const QString folder = home.filePath("Velmor Software");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath("stakka.conf");
        ASSERT_TRUE(make(QFile::encodeName(path)));
        // Taken before the store opens the path, then compared at the end to show that nothing
        // replaced it.
        const std::string kind = KindOf(path);

        ::testing::internal::CaptureStderr();
        {
            // Must start before the store is built, since that is the step that could block.
            FifoWatchdog watchdog(path, 20);
            auto store = std::make_unique<QtSettingsStore>();
            EXPECT_FALSE(watchdog.Cancel()) << kind << ": opening the store blocked";
            EXPECT_FALSE(store->Usable()) << kind;
            {
                RegistryStore registry(*store);
                Game game(&registry, nullptr);
                EXPECT_EQ(game.settings, GameSettings{}) << kind;
                EXPECT_EQ(game.keys.sets, KeyTable{}.sets) << kind;
                EXPECT_EQ(game.high_scores, HighScoreTable{}) << kind;
                // Values unlike the defaults give the save something to write.
                game.settings.speed_initial = 7;
                game.high_scores.entries[0] = {900, 9, 90, "Ada"};
            }  // the game saves here
            store->Sync();
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(KindOf(path), kind);
        // QDir::System makes the listing include FIFOs and devices; a second file left in the
        // folder would show too.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{"stakka.conf"})
            << kind;
        if (kind == "folder") {
            EXPECT_TRUE(QDir(path).isEmpty());
        }
        // One newline means one message, though the store was opened, saved to and synced.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(QFile::encodeName(path).toStdString()), std::string::npos) << said;
    }
}
