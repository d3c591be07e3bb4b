// One full playing frame: well of 240 cubes, falling piece, 48 clearing cubes, preview, HUD and
// moving backdrop, at 1014 x 703 on whatever OpenGL the display offers (Mesa's software
// renderer under xvfb). Run: xvfb-run -a build/bench/kubrola_scene_bench, and with
// LP_NUM_THREADS=2 for a two-core machine.
// Counters: "allocs" is the number of C++ allocations per frame (it should stay 0); "cpu_ms"
// the CPU time of the whole process per frame, the renderer's raster threads included.
// "inWindow" draws into a window's back buffer and swaps, as the game does; "toFramebuffer"
// into an offscreen framebuffer. The main menu is measured as well, in a window.
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QWindow>
#include <QtOpenGL/QOpenGLFramebufferObject>
#include <atomic>
#include <cstdlib>
#include <new>

#include "offscreen_gl.h"
#include "platform/device/gl_device.h"
#include "process_usage.h"
#include "shell/scene.h"
#include "shell_fixture_files.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kWidth = 1014;
constexpr int kHeight = 703;
constexpr int kClearingCubes = 48;
constexpr int kWarmUpFrames = 10;
constexpr int kExposeWaitMs = 5000;

enum class Target { Framebuffer, Window };

void fillWell(GameState& game) {
    for (int row = 1; row <= kWellRows; ++row) {
        for (int column = 1; column <= kWellColumns; ++column) {
            game.well.landed.pushBack(Cell{column, row, (row + column) % kCubeColours});
        }
    }
    game.well.spawn(2, kSpawnColumn, kSpawnRow, 3);
    for (int i = 0; i < kClearingCubes; ++i) {
        game.well.clearing.pushBack(Cell{1 + i % kWellColumns, 17 + i / kWellColumns, i % 7});
    }
    game.nextPieceKind = 5;
    game.nextPieceColour = 1;
    game.frameRate = 60.0f;
    game.fallSpeed = 2.0f;
}

// A shown window of the frame's size whose back buffer the frames are drawn into; swaps do not
// wait for the display.
struct DrawWindow {
    QWindow window;
    QOpenGLContext context;

    bool makeCurrent() {
        QSurfaceFormat format = testGlFormat();
        format.setSwapInterval(0);
        window.setSurfaceType(QSurface::OpenGLSurface);
        window.setFormat(format);
        window.resize(kWidth, kHeight);
        window.show();
        QElapsedTimer waited;
        waited.start();
        while (!window.isExposed() && waited.elapsed() < kExposeWaitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        context.setFormat(format);
        return window.isExposed() && context.create() && context.makeCurrent(&window);
    }
};

// Draws frames of `screen` with the pictures and models in folder/Graphics.
void drawFrames(benchmark::State& state, const QString& folder, Target target,
                Screen screen = Screen::Playing) {
    OffscreenGl offscreen;
    DrawWindow window;
    const bool current = target == Target::Window ? window.makeCurrent() : offscreen.makeCurrent();
    QOpenGLContext& context = target == Target::Window ? window.context : offscreen.context;
    if (!current) {
        state.SkipWithError("no OpenGL 3.3 context (run under xvfb-run)");
        return;
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    {
        std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
        if (target == Target::Framebuffer) {
            framebuffer = std::make_unique<QOpenGLFramebufferObject>(
                kWidth, kHeight, QOpenGLFramebufferObject::Depth);
            framebuffer->bind();
        }
        std::unique_ptr<GlDevice> device = GlDevice::create(kWidth, kHeight);
        auto scene = std::make_unique<Scene>();
        auto game = std::make_unique<GameState>();
        ScreenState screens;
        screens.screen = screen;
        Records records;
        if (!device || scene->initDeviceObjects(*device) < 0 ||
            scene->restoreDeviceObjects(*device) < 0) {
            state.SkipWithError("scene did not load");
            return;
        }
        fillWell(*game);
        float t = 0.0f;
        auto drawFrame = [&] {
            scene->render(*device, SceneFrame{*game, screens, records, t});
            if (target == Target::Window) {
                context.swapBuffers(&window.window);
            }
            context.functions()->glFinish();
        };
        // The driver builds its shader variants during the first frames; count after them.
        for (int warmUp = 0; warmUp < kWarmUpFrames; ++warmUp) {
            drawFrame();
        }
        long frames = 0;
        allocations = 0;
        const double cpuBefore = process_usage::cpuSeconds();
        for (auto _ : state) {
            t += 1.0f / 60.0f;
            game->well.clearEffectProgress = 0.0f;  // keep the flight on screen
            drawFrame();
            ++frames;
        }
        const double cpu = process_usage::cpuSeconds() - cpuBefore;
        state.counters["allocs"] =
            benchmark::Counter(static_cast<double>(allocations.load()) / frames);
        state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000.0 / frames);
        scene->invalidateDeviceObjects();
        scene->deleteDeviceObjects();
    }
    QDir::setCurrent(previous);
}

// The game's own generated pictures and models, as the program draws them.
void playingFrameWithGameAssets(benchmark::State& state, Target target) {
    if (!QDir(QStringLiteral(KUBROLA_ASSET_FOLDER "/Graphics")).exists()) {
        state.SkipWithError("no generated assets (build kubrola_assets)");
        return;
    }
    drawFrames(state, QStringLiteral(KUBROLA_ASSET_FOLDER), target);
}

// The main menu with the game's assets: the title models, the entries, the backdrop.
void mainMenuFrameWithGameAssets(benchmark::State& state) {
    if (!QDir(QStringLiteral(KUBROLA_ASSET_FOLDER "/Graphics")).exists()) {
        state.SkipWithError("no generated assets (build kubrola_assets)");
        return;
    }
    drawFrames(state, QStringLiteral(KUBROLA_ASSET_FOLDER), Target::Window, Screen::MainMenu);
}

// Single-colour cubes and pictures: the scene's own cost with the smallest models.
void playingFrameWithPlainCubes(benchmark::State& state, Target target) {
    QTemporaryDir folder;
    shell_fixtures::writeGraphics(folder.path());
    drawFrames(state, folder.path(), target);
}

}  // namespace

BENCHMARK_CAPTURE(playingFrameWithGameAssets, inWindow, Target::Window)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(playingFrameWithGameAssets, toFramebuffer, Target::Framebuffer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(playingFrameWithPlainCubes, inWindow, Target::Window)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(mainMenuFrameWithGameAssets)->Unit(benchmark::kMillisecond)->UseRealTime();

// One application for every benchmark: the display connection is made once.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
