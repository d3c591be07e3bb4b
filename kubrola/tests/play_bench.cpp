// The whole game as a player runs it, with the generated assets: start-up (process start to the
// first frame presented, every asset loaded), CPU on the main menu and in play, memory in play,
// and key-to-frame latency (a key event to the swap of the first frame that shows its effect).
// Prints its figures; run under a display: xvfb-run -a build/bench/kubrola_play_bench
// Options: --startups N (default 7), --keys N (default 200). Each start-up is a fresh process
// of this program, so the loader, Qt, the GL driver and the assets are all counted. The session
// runs twice: paced to the display as players see it, then unpaced, which shows what a frame
// costs when nothing holds it back.
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "process_usage.h"
#include "shell/kubrola_application.h"

namespace {

constexpr int kDefaultStartups = 7;
constexpr int kDefaultKeys = 200;
constexpr int kSettleMs = 1500;
constexpr int kMeasureMs = 3000;
constexpr int kScreenStepMs = 400;
constexpr int kKeyGapMinMs = 30;
constexpr int kKeyGapMaxMs = 90;
constexpr int kKeyTimeoutMs = 1000;
constexpr int kStartupTimeoutS = 30;
constexpr quint32 kScanUp = 111;
constexpr quint32 kScanEnter = 36;
constexpr quint32 kKeysymUp = 0xff52;
constexpr quint32 kKeysymEnter = 0xff0d;

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

// The game with a probe on the key handling and the drawing: a key whose effect changed the
// falling piece marks the next frame drawn, and that frame's swap ends the measurement.
class ProbedGame : public KubrolaApplication {
public:
    explicit ProbedGame(RecordFolders folders)
        : KubrolaApplication(RenderBackend::OpenGL, glDeviceMaker(), createGameAudio,
                             std::move(folders)) {}

    double keyPostedAt = -1.0;
    bool keyTookEffect = false;
    bool frameShowsKey = false;

    long MsgProc(const WindowMessage& message) override {
        if (message.kind != MessageKind::KeyDown || keyPostedAt < 0.0) {
            return KubrolaApplication::MsgProc(message);
        }
        const auto before = pieceCells();
        const long result = KubrolaApplication::MsgProc(message);
        keyTookEffect = pieceCells() != before;
        return result;
    }

protected:
    AppResult Render() override {
        frameShowsKey = frameShowsKey || keyTookEffect;
        return KubrolaApplication::Render();
    }

private:
    std::vector<int> pieceCells() {
        std::vector<int> cells;
        for (const Cell& cell : game().well.piece) {
            cells.push_back(cell.column);
            cells.push_back(cell.row);
        }
        return cells;
    }
};

void postKey(QWindow* window, int key, quint32 scanCode, quint32 keysym) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QCoreApplication::postEvent(window,
                                    new QKeyEvent(type, key, Qt::NoModifier, scanCode, keysym, 0));
    }
}

// Counts presented frames and the process's CPU time over a stretch of the session.
struct Stretch {
    double cpu = 0.0;
    double wall = 0.0;
    long frames = 0;

    void print(const char* name) const {
        const double counted = static_cast<double>(frames > 0 ? frames : 1);
        std::printf("%-6s %6.1f frames/s  %5.2f cores  %6.2f ms CPU per frame\n", name,
                    static_cast<double>(frames) / wall, cpu / wall, cpu * 1000.0 / counted);
    }
};

// The scripted session: settle on the main menu, measure it, start a classic game, measure
// play, then press Up (turn) at random moments and time each turn to its frame.
class Session : public QObject {
public:
    Session(ProbedGame& game, int keys) : game_(game), keysWanted_(keys) {
        connect(&game_, &GameApplication::framePresented, this, [this] { onPresented(); });
    }

    void start() {
        after(kSettleMs, [this] { measure(menu_, [this] { enterGame(); }); });
    }

private:
    void after(int ms, std::function<void()> step) { QTimer::singleShot(ms, this, step); }

    void measure(Stretch& stretch, std::function<void()> next) {
        const double cpu = process_usage::cpuSeconds();
        const double wall = monotonicSeconds();
        const long frames = frames_;
        after(kMeasureMs, [this, &stretch, cpu, wall, frames, next] {
            stretch.cpu = process_usage::cpuSeconds() - cpu;
            stretch.wall = monotonicSeconds() - wall;
            stretch.frames = frames_ - frames;
            next();
        });
    }

    void enterGame() {
        postKey(game_.renderWindow(), Qt::Key_Return, kScanEnter, kKeysymEnter);  // New game
        after(kScreenStepMs, [this] {
            postKey(game_.renderWindow(), Qt::Key_Return, kScanEnter, kKeysymEnter);  // Classic
            after(kSettleMs, [this] { measure(play_, [this] { nextKey(); }); });
        });
    }

    void nextKey() {
        if (static_cast<int>(latencies_.size()) >= keysWanted_ ||
            game_.screens().screen != Screen::Playing) {
            finish();
            return;
        }
        std::uniform_int_distribution<int> gap(kKeyGapMinMs, kKeyGapMaxMs);
        after(gap(random_), [this] {
            game_.keyTookEffect = false;
            game_.frameShowsKey = false;
            game_.keyPostedAt = monotonicSeconds();
            const int attempt = ++attempt_;
            postKey(game_.renderWindow(), Qt::Key_Up, kScanUp, kKeysymUp);
            after(kKeyTimeoutMs, [this, attempt] {
                if (attempt == attempt_ && game_.keyPostedAt >= 0.0) {
                    game_.keyPostedAt = -1.0;  // a blocked turn: try again
                    nextKey();
                }
            });
        });
    }

    void onPresented() {
        ++frames_;
        if (game_.keyPostedAt < 0.0 || !game_.frameShowsKey) {
            return;
        }
        latencies_.push_back((monotonicSeconds() - game_.keyPostedAt) * 1000.0);
        game_.keyPostedAt = -1.0;
        game_.keyTookEffect = false;
        game_.frameShowsKey = false;
        ++attempt_;
        nextKey();
    }

    void finish() {
        menu_.print("menu");
        play_.print("play");
        std::printf("RSS in play %.1f MiB (peak %.1f MiB)\n",
                    static_cast<double>(process_usage::statusKiB("VmRSS")) / 1024.0,
                    static_cast<double>(process_usage::statusKiB("VmHWM")) / 1024.0);
        std::printf("key to frame over %zu turns: median %.1f ms, 99th percentile %.1f ms\n",
                    latencies_.size(), percentile(latencies_, 0.5), percentile(latencies_, 0.99));
        std::fflush(stdout);
        game_.requestClose();
    }

    ProbedGame& game_;
    int keysWanted_;
    long frames_ = 0;
    int attempt_ = 0;
    Stretch menu_;
    Stretch play_;
    std::vector<double> latencies_;
    std::mt19937 random_{1234};
};

int runChild(int argc, char** argv, const std::string& mode, int reportFd, int keys) {
    QApplication qt(argc, argv);
    if (!QDir::setCurrent(QStringLiteral(KUBROLA_ASSET_FOLDER))) {
        std::fprintf(stderr, "no generated assets in %s\n", KUBROLA_ASSET_FOLDER);
        return 1;
    }
    // Records go to a folder of their own, so the build's files stay as they are.
    QTemporaryDir records;
    ProbedGame game(RecordFolders(records.path().toStdString(), KUBROLA_ASSET_FOLDER));
    if (mode == "startup") {
        QObject::connect(&game, &GameApplication::framePresented, [reportFd] {
            const double now = monotonicSeconds();
            if (write(reportFd, &now, sizeof now) != sizeof now) {
                std::_Exit(1);
            }
            std::_Exit(0);  // the figure is taken; tearing down is not part of it
        });
    }
    if (appFailed(game.Create())) {
        return 1;
    }
    Session session(game, keys);
    if (mode == "session") {
        session.start();
    }
    return game.Run();
}

// Starts this program again as a child in `mode`; returns its pid, or -1. Unpaced, the
// child's frames follow each other as fast as they can be made.
pid_t spawn(const char* self, const char* mode, int reportFd, int keys, bool unpaced = false) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (unpaced) {
            setenv("KUBROLA_NO_FRAME_CAP", "1", 1);
        }
        const std::string fd = std::to_string(reportFd);
        const std::string keyCount = std::to_string(keys);
        execl(self, self, "--child", mode, fd.c_str(), keyCount.c_str(), nullptr);
        std::_Exit(127);
    }
    return pid;
}

double timeStartup(const char* self) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1.0;
    }
    const double started = monotonicSeconds();
    const pid_t pid = spawn(self, "startup", fds[1], 0);
    close(fds[1]);
    double presented = -1.0;
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(fds[0], &ready);
    timeval timeout{kStartupTimeoutS, 0};
    if (pid > 0 && select(fds[0] + 1, &ready, nullptr, nullptr, &timeout) == 1 &&
        read(fds[0], &presented, sizeof presented) != sizeof presented) {
        presented = -1.0;
    }
    close(fds[0]);
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return presented < 0.0 ? -1.0 : (presented - started) * 1000.0;
}

int intOption(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            return std::atoi(argv[i + 1]);
        }
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0) {
        return runChild(argc, argv, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    }
    const int startups = intOption(argc, argv, "--startups", kDefaultStartups);
    const int keys = intOption(argc, argv, "--keys", kDefaultKeys);
    std::vector<double> times;
    for (int i = 0; i < startups; ++i) {
        const double ms = timeStartup("/proc/self/exe");
        if (ms < 0.0) {
            std::fprintf(stderr, "start-up %d did not present a frame\n", i + 1);
            return 1;
        }
        times.push_back(ms);
    }
    if (!times.empty()) {
        std::printf("start-up to first frame over %zu runs: median %.0f ms, slowest %.0f ms\n",
                    times.size(), percentile(times, 0.5), percentile(times, 1.0));
        std::fflush(stdout);
    }
    if (keys <= 0) {
        return 0;
    }
    for (const bool unpaced : {false, true}) {
        std::printf(unpaced ? "-- unpaced (KUBROLA_NO_FRAME_CAP=1)\n"
                            : "-- paced to the display\n");
        std::fflush(stdout);
        const pid_t pid = spawn("/proc/self/exe", "session", -1, keys, unpaced);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            return 1;
        }
    }
    return 0;
}
