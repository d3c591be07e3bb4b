// Frames of 300 textured, lit cubes at the default window size on the software renderer.
// Run under a display: xvfb-run -a build/bench/device_bench
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <filesystem>
#include <numbers>
#include <vector>

#include "device_test_files.h"
#include "doubles/temp_folder.h"
#include "platform/device/gl_device.h"
#include "platform/device/mesh_model.h"

namespace fs = std::filesystem;
using namespace device_test_files;

namespace {

constexpr int kWidth = 1014;
constexpr int kHeight = 703;
constexpr int kCubes = 300;

// Draws kCubes copies of the model at modelPath (textures beside it) per frame: one model draw
// per cube, or all of them in one batched draw.
void drawModelFrames(benchmark::State& state, const fs::path& modelPath, bool batched) {
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // locals declared before app and outlive it.
    int argc = 1;
    char name[] = "device_bench";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    // Leaving before the state loop is allowed only after SkipWithError, which reports the run as
    // failed instead of timing it.
    if (!context.create() || !context.makeCurrent(&surface)) {
        state.SkipWithError("no OpenGL 3.3 context (run under xvfb-run)");
        return;
    }
    {
        // This inner scope ends before context and surface do, so the framebuffer and the device
        // release their GL objects while the context is still current.
        QOpenGLFramebufferObject fbo(kWidth, kHeight, QOpenGLFramebufferObject::Depth);
        fbo.bind();
        std::unique_ptr<GlDevice> device = GlDevice::create(kWidth, kHeight);
        // Declared after device, so on the early return below the model's handles are destroyed
        // before the device that made them.
        MeshModel cube;
        if (loadModel(*device, cube, modelPath.string(), modelPath.parent_path().string()) < 0) {
            state.SkipWithError("model file missing");
            return;
        }
        // The eye stands at z = -5 and the cubes at z = 22, so they are 27 units away, well
        // between the near plane at 1 and the far plane at 100.
        device->setTransform(TransformKind::View,
                             matrixLookAtLH({0, 0, -5}, {0, 0, 22}, {0, 1, 0}));
        device->setTransform(
            TransformKind::Projection,
            matrixPerspectiveFovLH(std::numbers::pi_v<float> / 4, 4.0f / 3.0f, 1.0f, 100.0f));
        Light light;
        light.diffuse = Color{1, 1, 1, 1};
        light.direction = normalize(Vector3{-1, -1, 1});
        device->setLight(0, light);
        device->lightEnable(0, true);
        device->setAmbient(0x33333333u);
        device->setTextureFilter(0, FilterKind::Min, TextureFilter::Linear);
        device->setTextureFilter(0, FilterKind::Mag, TextureFilter::Linear);
        QOpenGLFunctions* gl = context.functions();
        std::vector<Matrix> worlds;
        // Lays out 15 columns by 20 rows: cube 0 sits at (-7, 10.5) and cube 299, column 14 and
        // row 19, at (7, -8.5). At 27 units the view reaches about 11.2 units up and down, so all
        // centres are in the picture.
        for (int i = 0; i < kCubes; ++i) {
            const float column = static_cast<float>(i % 15);
            const float row = static_cast<float>(i / 15);
            worlds.push_back(matrixTranslation(column - 7.0f, 10.5f - row, 22.0f));
        }
        for (auto _ : state) {
            device->beginScene();
            device->clear(0xFF000000u, 1.0f);
            if (batched) {
                drawModelInstances(*device, cube, worlds.data(), kCubes);
            } else {
                for (const Matrix& world : worlds) {
                    device->setTransform(TransformKind::World, world);
                    drawModel(*device, cube);
                }
            }
            device->endScene();
            // GL may only queue the draws; waiting here puts the rendering itself inside the
            // measured iteration.
            gl->glFinish();
        }
        state.counters["cubes"] = kCubes;
        cube = MeshModel{};
        device.reset();
    }
}

// A plain textured cube of 12 triangles written here.
void drawSimpleCubes(benchmark::State& state, bool batched) {
    // Must stay alive until drawModelFrames returns, because the model and its picture are read
    // from this folder there.
    const TempFolder temp;
    const fs::path& folder = temp.path();
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(qRgb(200, 120, 40));
    writeFile(folder / "cube.x", cubeModel(XMaterial{1, 1, 1, 1, 8, "cube.bmp"}));
    {
        // Only one application object may exist at a time, and drawModelFrames makes its own, so
        // this one lives just long enough to save the picture.
        int argc = 1;
        char name[] = "device_bench";
        char* argv[] = {name, nullptr};
        QGuiApplication app(argc, argv);
        picture.save(QString::fromStdString((folder / "cube.bmp").string()), "BMP");
    }
    drawModelFrames(state, folder / "cube.x", batched);
}

// The game's own bevelled cube model, when the generated assets are built.
void drawGameCubes(benchmark::State& state, bool batched) {
    drawModelFrames(state, fs::path(KUBROLA_GRAPHICS_DIR) / "cell_1.x", batched);
}

}  // namespace

// Real time makes the wall clock the measure, so time spent in renderer threads counts as well as
// that of the calling thread.
BENCHMARK_CAPTURE(drawSimpleCubes, oneDrawPerCube, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(drawSimpleCubes, batched, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(drawGameCubes, oneDrawPerCube, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(drawGameCubes, batched, true)->Unit(benchmark::kMillisecond)->UseRealTime();
