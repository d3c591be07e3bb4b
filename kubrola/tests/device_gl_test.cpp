/*
 * Draws small scenes through GlDevice into an offscreen framebuffer and compares the pixels read
 * back with colours and positions worked out by hand. The fixture builds context, framebuffer and
 * device in that order, opens a scene on a black picture, and releases everything in reverse. Its
 * helpers write pictures and models to a temporary folder, set camera and light, and draw; frame()
 * closes the scene and returns the picture. Device state carries over between draws, so tests that
 * loop over cases set it again, clear, and reopen the scene after each frame().
 */
#include "platform/device/gl_device.h"

#include <gtest/gtest.h>

#include "allocation_counter.h"

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

#include "device_test_files.h"
#include "doubles/temp_folder.h"
#include "gl_driver_pin.h"
#include "platform/device/font_atlas.h"
#include "platform/device/mesh_model.h"

namespace fs = std::filesystem;
using namespace device_test_files;

namespace {

// Expected pixel positions derive from this size. With the 45 degree camera, one world unit at
// distance d covers 2.414 / d * 60 pixels, so about 29 pixels at z = 0, which is 5 units from the
// eye.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr float kPi = std::numbers::pi_v<float>;

// One application serves the whole process and is built on the first call. argc and argv are
// static too, because QGuiApplication goes on referring to them.
QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "device_gl_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

class GlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs the application object before an offscreen surface or a context can be created.
        application();
        QSurfaceFormat format;
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        surface_ = std::make_unique<QOffscreenSurface>();
        surface_->setFormat(format);
        surface_->create();
        context_ = std::make_unique<QOpenGLContext>();
        context_->setFormat(format);
        ASSERT_TRUE(context_->create());
        ASSERT_TRUE(context_->makeCurrent(surface_.get()));
        pinGlDriver();
        // Needs the current context, and is bound before the device is made so that what the tests
        // draw lands in it.
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight,
                                                          QOpenGLFramebufferObject::Depth);
        ASSERT_TRUE(fbo_->bind());
        device_ = GlDevice::create(kWidth, kHeight);
        ASSERT_NE(device_, nullptr);
        // Tests begin inside an open scene with a black picture and the farthest depth, so they
        // can draw straight away.
        device_->beginScene();
        device_->clear(0xFF000000u, 1.0f);
    }

    void TearDown() override {
        // Handles go before the device that made them, the device before its context.
        model_ = MeshModel{};
        screenBuffer_.reset();
        planeVertices_.reset();
        planeIndices_.reset();
        device_.reset();
        // Deleted while the context is still current, since it frees GL objects.
        fbo_.reset();
        if (context_) {
            context_->doneCurrent();
        }
    }

    // Puts the eye at z = -5 looking along +z with y up, so an object at z is z + 5 units away.
    // The near plane at 1 therefore lies at z = -4.
    void useCamera() {
        device_->setTransform(TransformKind::View,
                              matrixLookAtLH({0, 0, -5}, {0, 0, 22}, {0, 1, 0}));
        device_->setTransform(
            TransformKind::Projection,
            matrixPerspectiveFovLH(kPi / 4, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f));
    }

    // The light travels along +z, the way the camera looks, so it strikes a surface facing the
    // viewer head on and its diffuse factor is 1.
    void useFrontLight() {
        Light light;
        light.diffuse = Color{1, 1, 1, 1};
        light.direction = Vector3{0, 0, 1};
        device_->setLight(0, light);
        device_->lightEnable(0, true);
    }

    // A picture of w x h, each pixel coloured by colourAt(x, y), saved as a BMP.
    template <typename ColourAt>
    std::string writePicture(const std::string& name, int w, int h, ColourAt colourAt) {
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                image.setPixel(x, y, colourAt(x, y));
            }
        }
        const std::string path = (folder_ / name).string();
        // A failed save is recorded but does not stop the helper, as the ASSERT macros work only
        // in functions returning void. The caller still gets a path and has to check what it loads
        // from it.
        EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
        return path;
    }

    // A failed ASSERT leaves only this helper, not the calling test. With reversed set, the faces
    // are wound the other way and are culled from the usual camera.
    void loadQuad(const std::vector<XMaterial>& materials, bool reversed = false) {
        const fs::path path = folder_ / "quad.x";
        writeFile(path, quadModel(materials, reversed));
        ASSERT_EQ(loadModel(*device_, model_, path.string(), folder_.string()), kDeviceOk);
    }

    void drawQuadAt(float z) {
        device_->setTransform(TransformKind::World, matrixTranslation(0, 0, z));
        drawModel(*device_, model_);
    }

    // Takes the top left corner and size in pixels. A null texture leaves just the vertex colour.
    // The texture set here stays selected in the device after the call.
    void drawScreenRect(float x, float y, float w, float h, float depth, std::uint32_t argb,
                        const Texture* texture) {
        if (!screenBuffer_) {
            screenBuffer_ = device_->createVertexBuffer(VertexFormat::Screen, 4);
        }
        // Strip order is bottom left, top left, bottom right, top right, which gives two triangles
        // sharing the diagonal. v is 0 at the top and 1 at the bottom, so the picture's first row
        // comes out on top.
        const ScreenVertex v[4] = {{x, y + h, depth, 0.5f, argb, 0, 0, 1},
                                   {x, y, depth, 0.5f, argb, 0, 0, 0},
                                   {x + w, y + h, depth, 0.5f, argb, 0, 1, 1},
                                   {x + w, y, depth, 0.5f, argb, 0, 1, 0}};
        ASSERT_EQ(device_->writeVertices(screenBuffer_, v, 4), kDeviceOk);
        device_->setTexture(0, texture);
        ASSERT_EQ(device_->drawTriangleStrip(screenBuffer_, 2), kDeviceOk);
    }

    // The backdrop plane's square (unit size in z = 0, through its index list) in argb with u
    // running 0..uEnd, drawn unlit under world with the camera of useCamera.
    void drawPlane(std::uint32_t argb, float uEnd, const Matrix& world, const Texture* texture) {
        // Made on the first call and reused afterwards; TearDown releases them ahead of the
        // device.
        if (!planeVertices_) {
            planeVertices_ = device_->createVertexBuffer(VertexFormat::Plane, 4);
            planeIndices_ = device_->createIndexBuffer(6);
        }
        const PlaneVertex plane[4] = {{-0.5f, -0.5f, 0, argb, 0, 1},
                                      {0.5f, -0.5f, 0, argb, uEnd, 1},
                                      {-0.5f, 0.5f, 0, argb, 0, 0},
                                      {0.5f, 0.5f, 0, argb, uEnd, 0}};
        // The corners are numbered bottom left, bottom right, top left, top right. Both triangles,
        // 2-3-0 and 1-0-3, run clockwise as the viewer sees them; reversing one would have it
        // culled.
        const std::uint16_t order[6] = {2, 3, 0, 1, 0, 3};
        ASSERT_EQ(device_->writeVertices(planeVertices_, plane, 4), kDeviceOk);
        ASSERT_EQ(device_->writeIndices(planeIndices_, order, 6), kDeviceOk);
        useCamera();
        // Nothing set here is restored: camera, lighting off, texture and world stay in the
        // device, so a lit draw afterwards must switch lighting on again.
        device_->setLighting(false);
        device_->setTexture(0, texture);
        device_->setTransform(TransformKind::World, world);
        ASSERT_EQ(device_->drawIndexedTriangles(planeVertices_, planeIndices_, 2), kDeviceOk);
    }

    // Ends the scene, so a test that goes on drawing has to call beginScene() again. Converting to
    // RGB32 drops the alpha channel from the comparison.
    QImage frame() {
        device_->endScene();
        return fbo_->toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Created after the application object exists; destroyed last.
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    std::unique_ptr<GlDevice> device_;
    VertexBuffer screenBuffer_;
    VertexBuffer planeVertices_;
    IndexBuffer planeIndices_;
    MeshModel model_;
    TempFolder temp_;
    // Refers into temp_ and so must be declared after it, since members are initialised in
    // declaration order.
    const fs::path& folder_ = temp_.path();
};

// Alpha is not compared. The default tolerance of 3 leaves room for rounding in lit colours; tests
// with flat colours pass 0 to demand an exact match.
void expectPixel(const QImage& image, int x, int y, QRgb expected, int tolerance = 3) {
    const QRgb actual = image.pixel(x, y);
    EXPECT_NEAR(qRed(actual), qRed(expected), tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(qGreen(actual), qGreen(expected), tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(qBlue(actual), qBlue(expected), tolerance) << "at " << x << "," << y;
}

// Bounding box of the pixels that are not black.
QRect litArea(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // RGB32 pixels carry 0xFF in the top byte, so without the mask black would count as
            // lit.
            if ((image.pixel(x, y) & 0xFFFFFFu) != 0) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    // Stays a null rectangle when the whole picture is black, which callers test with isEmpty().
    return box;
}

}  // namespace

TEST_F(GlDeviceTest, ClearFillsTheWholeBufferWithTheColour) {
    device_->clear(0xFF204060u, 1.0f);
    const QImage image = frame();
    // Opposite corners show that the clear reaches the full 160 x 120 and replaces the black left
    // by SetUp.
    expectPixel(image, 0, 0, qRgb(0x20, 0x40, 0x60), 0);
    expectPixel(image, kWidth - 1, kHeight - 1, qRgb(0x20, 0x40, 0x60), 0);
}

TEST_F(GlDeviceTest, ScreenRectangleCoversItsPixelsInTheVertexColour) {
    drawScreenRect(40, 30, 80, 60, 0.0f, 0xFFFF0000u, nullptr);
    const QImage image = frame();
    // The rectangle spans columns 40 to 119 and rows 30 to 89. The inside samples lie one pixel in
    // from two opposite corners, the outside ones two or three pixels beyond each side, so an
    // offset or a wrong size shows up.
    expectPixel(image, 41, 31, qRgb(255, 0, 0), 0);
    expectPixel(image, 118, 88, qRgb(255, 0, 0), 0);
    expectPixel(image, 38, 60, qRgb(0, 0, 0), 0);
    expectPixel(image, 80, 28, qRgb(0, 0, 0), 0);
    expectPixel(image, 122, 60, qRgb(0, 0, 0), 0);
    expectPixel(image, 80, 92, qRgb(0, 0, 0), 0);
}

TEST_F(GlDeviceTest, ScreenRectangleShowsThePictureUprightAndUnmirrored) {
    const std::string path = writePicture("quadrants.bmp", 2, 2, [](int x, int y) {
        const QRgb colours[2][2] = {{qRgb(255, 0, 0), qRgb(0, 255, 0)},
                                    {qRgb(0, 0, 255), qRgb(255, 255, 255)}};
        return colours[y][x];
    });
    Texture picture = device_->loadTexture(path);
    ASSERT_TRUE(picture);
    drawScreenRect(0, 0, kWidth, kHeight, 0.5f, 0xFFFFFFFFu, &picture);
    const QImage image = frame();
    // Each texel covers 80 x 60 pixels. A picture drawn upside down would swap red and blue here,
    // a mirrored one red and green.
    expectPixel(image, 20, 20, qRgb(255, 0, 0), 0);
    expectPixel(image, kWidth - 20, 20, qRgb(0, 255, 0), 0);
    expectPixel(image, 20, kHeight - 20, qRgb(0, 0, 255), 0);
    expectPixel(image, kWidth - 20, kHeight - 20, qRgb(255, 255, 255), 0);
}

TEST_F(GlDeviceTest, ResizedDevicePlacesRectanglesInPixelsOfTheNewSize) {
    QOpenGLFramebufferObject smaller(80, 60, QOpenGLFramebufferObject::Depth);
    ASSERT_TRUE(smaller.bind());
    // The device has to be told of the new size; binding another framebuffer does not do it.
    // Without the new scale, a rectangle starting at (40, 30) would no longer begin at the centre
    // of the 80 x 60 picture.
    device_->resize(80, 60);
    EXPECT_EQ(device_->viewport().width, 80);
    EXPECT_EQ(device_->viewport().height, 60);
    device_->clear(0xFF000000u, 1.0f);
    drawScreenRect(40, 30, 40, 30, 0.0f, 0xFFFF0000u, nullptr);
    // Reads the smaller framebuffer directly, because frame() would return the picture of fbo_.
    const QImage image = smaller.toImage().convertToFormat(QImage::Format_RGB32);
    expectPixel(image, 60, 45, qRgb(255, 0, 0), 0);
    expectPixel(image, 20, 15, qRgb(0, 0, 0), 0);
    expectPixel(image, 79, 59, qRgb(255, 0, 0), 0);
    // The smaller framebuffer is destroyed at the end of this scope, so the fixture's own is bound
    // again first.
    fbo_->bind();
}

TEST_F(GlDeviceTest, DepthDecidesWhichRectangleStaysVisible) {
    struct Case {
        float firstDepth;
        float secondDepth;
        QRgb expected;
    };
    // Together the cases pin a less-or-equal depth test. The buffer is cleared to 1.0, so a
    // rectangle at depth 1.0 appears only if equal depths pass.
    const Case cases[] = {
        {0.2f, 0.6f, qRgb(0, 255, 0)},  // farther one drawn later stays hidden
        {0.6f, 0.2f, qRgb(255, 0, 0)},  // nearer one drawn later covers
        {0.0f, 0.0f, qRgb(255, 0, 0)},  // equal depth: the later one wins
        {1.0f, 1.0f, qRgb(255, 0, 0)},  // the far end of the range is still drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstDepth);
        device_->clear(0xFF000000u, 1.0f);
        // Green is drawn first and red second over the same square, so the visible colour tells
        // which draw won.
        drawScreenRect(10, 10, 50, 50, c.firstDepth, 0xFF00FF00u, nullptr);
        drawScreenRect(10, 10, 50, 50, c.secondDepth, 0xFFFF0000u, nullptr);
        expectPixel(frame(), 30, 30, c.expected, 0);
        device_->beginScene();
    }
}

TEST_F(GlDeviceTest, LitTexturedModelFollowsTheFixedFunctionLightingModel) {
    writePicture("stripes.bmp", 2, 1,
                 [](int x, int) { return x == 0 ? qRgb(255, 255, 255) : qRgb(255, 0, 0); });
    // Only red is halved, so a full light gives 255 * 0.5 = 127.5, or 128, in red and 255 in the
    // other channels. This tells the material's factor apart from the light's.
    XMaterial material{0.5f, 1.0f, 1.0f, 1.0f, 0, "stripes.bmp"};
    loadQuad({material});
    ASSERT_TRUE(model_.textures[0]);
    useCamera();
    struct Case {
        const char* name;
        Vector3 direction;
        bool lightOn;
        std::uint32_t ambient;
        bool lighting;
        QRgb left;   // white texel
        QRgb right;  // red texel
    };
    // The light at 60 degrees has a cosine of 0.5, which halves (128, 255, 255) to (64, 128, 128).
    // Ambient 0x33 is 51, or 26 in red after the material's half. The red texel then removes green
    // and blue. With lighting off the material is ignored and the texels show unchanged.
    const Case cases[] = {
        {"light straight on", {0, 0, 1}, true, 0, true, qRgb(128, 255, 255), qRgb(128, 0, 0)},
        {"light at 60 degrees",
         {0, -0.8660254f, 0.5f},
         true,
         0,
         true,
         qRgb(64, 128, 128),
         qRgb(64, 0, 0)},
        {"ambient only", {0, 0, 1}, false, 0x33333333u, true, qRgb(26, 51, 51), qRgb(26, 0, 0)},
        {"light from behind", {0, 0, -1}, true, 0, true, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {"lighting off", {0, 0, 1}, true, 0, false, qRgb(255, 255, 255), qRgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Light light;
        light.diffuse = Color{1, 1, 1, 1};
        light.direction = c.direction;
        device_->setLight(0, light);
        device_->lightEnable(0, c.lightOn);
        device_->setAmbient(c.ambient);
        device_->setLighting(c.lighting);
        device_->clear(0xFF000000u, 1.0f);
        drawQuadAt(0);
        const QImage image = frame();
        // 14 pixels is about half a world unit at this distance, which puts each sample inside its
        // own stripe and away from the seam in the middle.
        expectPixel(image, kWidth / 2 - 14, kHeight / 2, c.left);
        expectPixel(image, kWidth / 2 + 14, kHeight / 2, c.right);
        device_->beginScene();
    }
}

TEST_F(GlDeviceTest, SpecularHighlightAddsOnlyWhenSwitchedOn) {
    loadQuad({XMaterial{}});
    useCamera();
    Light light;
    light.specular = Color{1, 1, 1, 1};  // no diffuse part: only the highlight shows
    light.direction = Vector3{0, 0, 1};
    device_->setLight(0, light);
    device_->lightEnable(0, true);
    // Replaces the loaded material: black diffuse and ambient, an orange specular colour and power
    // 10, so any light in the picture comes from the highlight.
    model_.materials[0] = Material{{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 0.5f, 0, 1}, {}, 10};
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        device_->setSpecularEnable(on);
        device_->clear(0xFF000000u, 1.0f);
        drawQuadAt(0);
        // Lighting is per vertex: the middle pixel takes the highlight of the two vertices one
        // unit above and below it, whose half vector leans half of atan(1 / 5) off the normal.
        const float highlight = on ? std::pow(std::cos(std::atan(0.2f) / 2), 10.0f) : 0.0f;
        // atan(0.2) is 11.3 degrees, half of it 5.65, and its cosine to the tenth power about
        // 0.952. That gives (243, 121, 0) with the highlight on and black with it off.
        expectPixel(frame(), kWidth / 2, kHeight / 2,
                    qRgb(qRound(255 * highlight), qRound(127.5f * highlight), 0), 3);
        device_->beginScene();
    }
}

TEST_F(GlDeviceTest, EverySwitchedOnLightAddsItsOwnShareWhicheverOthersAreOff) {
    loadQuad({XMaterial{}});
    useCamera();
    // Each light has its own diffuse channel and a different ambient channel, so a missing or
    // extra light changes the colour recognisably. The largest sum is 0.8, so no channel saturates
    // and hides an error.
    const Color diffuse[kMaxLights] = {{0.2f, 0, 0, 1}, {0, 0.4f, 0, 1}, {0, 0, 0.6f, 1}};
    const Color ambient[kMaxLights] = {{0, 0.1f, 0, 1}, {0, 0, 0.2f, 1}, {0.3f, 0, 0, 1}};
    for (int i = 0; i < kMaxLights; ++i) {
        Light light;
        light.diffuse = diffuse[i];
        light.ambient = ambient[i];
        light.direction = Vector3{0, 0, 1};
        device_->setLight(i, light);
    }
    // The gaps matter: in {false, false, true} the last light works alone, which fails if the
    // device stops at the first light that is off or takes the first n lights instead of the ones
    // switched on.
    const bool cases[][kMaxLights] = {{false, false, false}, {true, false, false},
                                      {false, false, true},  {false, true, true},
                                      {true, false, true},   {true, true, true}};
    for (const auto& on : cases) {
        SCOPED_TRACE(::testing::Message() << on[0] << on[1] << on[2]);
        float r = 0, g = 0, b = 0;
        for (int i = 0; i < kMaxLights; ++i) {
            device_->lightEnable(i, on[i]);
            if (on[i]) {
                r += diffuse[i].r + ambient[i].r;
                g += diffuse[i].g + ambient[i].g;
                b += diffuse[i].b + ambient[i].b;
            }
        }
        device_->clear(0xFF000000u, 1.0f);
        drawQuadAt(0);
        // With all three on, red is 0.2 + 0.3, green 0.4 + 0.1 and blue 0.6 + 0.2, so about (128,
        // 128, 204). A light that is off must lose its ambient part as well as its diffuse one.
        expectPixel(frame(), kWidth / 2, kHeight / 2,
                    qRgb(qRound(255 * r), qRound(255 * g), qRound(255 * b)), 2);
        device_->beginScene();
    }
}

TEST_F(GlDeviceTest, EachSubsetDrawsWithItsOwnMaterial) {
    loadQuad({XMaterial{1, 0, 0, 1, 0, ""}, XMaterial{0, 0, 1, 1, 0, ""}});
    useCamera();
    useFrontLight();
    drawQuadAt(0);
    const QImage image = frame();
    // The first material colours the left half and the second the right; one material used for
    // both subsets would make the samples equal.
    expectPixel(image, kWidth / 2 - 14, kHeight / 2, qRgb(255, 0, 0));
    expectPixel(image, kWidth / 2 + 14, kHeight / 2, qRgb(0, 0, 255));
}

TEST_F(GlDeviceTest, InstancedDrawMatchesOneDrawPerWorldPixelForPixel) {
    writePicture("cube.bmp", 2, 2,
                 [](int x, int y) { return x == y ? qRgb(255, 200, 40) : qRgb(60, 120, 255); });
    const fs::path path = folder_ / "cube.x";
    writeFile(path, cubeModel(XMaterial{1, 1, 1, 1, 12, "cube.bmp"}));
    ASSERT_EQ(loadModel(*device_, model_, path.string(), folder_.string()), kDeviceOk);
    // Changed after loading so that the highlight, which depends on the normals and the eye, also
    // takes part in the comparison.
    model_.materials[0].specular = Color{0.6f, 0.6f, 0.6f, 1};
    useCamera();
    Light light;
    light.diffuse = Color{0.9f, 0.8f, 0.7f, 1};
    light.specular = Color{1, 1, 1, 1};
    light.direction = Vector3{-1, -1, 1};
    device_->setLight(0, light);
    device_->lightEnable(0, true);
    device_->setAmbient(0x33333333u);
    device_->setSpecularEnable(true);
    device_->setTextureFilter(0, FilterKind::Min, TextureFilter::Linear);
    device_->setTextureFilter(0, FilterKind::Mag, TextureFilter::Linear);
    // More cubes than one upload holds, turned and squashed so every normal needs its own
    // world's inverse, spread over the whole picture.
    std::vector<Matrix> worlds;
    // Twenty columns by fifteen rows, with centres from (-9.5, -7) to (9.5, 7). The height scale
    // grows from 0.3 to about 0.9 and the angles change with i, so no two cubes share a matrix and
    // a mixed-up instance shows.
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>(i % 20) - 9.5f;
        const float y = static_cast<float>(i / 20) - 7.0f;
        worlds.push_back(matrixScaling(0.5f, 0.3f + 0.002f * i, 0.6f) * matrixRotationX(0.05f * i) *
                         matrixRotationY(0.7f + 0.03f * i) * matrixTranslation(x, y, 22.0f));
    }
    // A recognisable world set beforehand: the batched draw must leave the device's own world
    // transform as it found it, or later draws would move.
    const Matrix before = matrixTranslation(3, 4, 5);
    device_->setTransform(TransformKind::World, before);

    ASSERT_EQ(drawModelInstances(*device_, model_, worlds.data(), static_cast<int>(worlds.size())),
              kDeviceOk);
    EXPECT_EQ(device_->transform(TransformKind::World), before);
    const QImage batched = frame();
    device_->beginScene();
    device_->clear(0xFF000000u, 1.0f);
    for (const Matrix& world : worlds) {
        device_->setTransform(TransformKind::World, world);
        drawModel(*device_, model_);
    }
    const QImage single = frame();

    // Two empty pictures would also match, so the cubes must first be seen to cover more than half
    // the width and height.
    EXPECT_GT(litArea(single).width(), kWidth / 2);
    EXPECT_GT(litArea(single).height(), kHeight / 2);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            differing += batched.pixel(x, y) != single.pixel(x, y) ? 1 : 0;
        }
    }
    // No tolerance: the batched path has to give the same result as single draws down to the last
    // bit of colour.
    EXPECT_EQ(differing, 0);
}

TEST_F(GlDeviceTest, ScreenRectangleEdgesClampWhileMovingPlanesRepeat) {
    // Top row red, bottom row blue: wrapping would bleed one into the other at the edges.
    const std::string path = writePicture(
        "rows.bmp", 2, 2, [](int, int y) { return y == 0 ? qRgb(255, 0, 0) : qRgb(0, 0, 255); });
    Texture rows = device_->loadTexture(path);
    ASSERT_TRUE(rows);
    // Linear filtering brings out the edge behaviour: the centre of pixel row 0 lies 0.475 texels
    // above the first texel's centre, so with wrapping it would be nearly half blue.
    device_->setTextureFilter(0, FilterKind::Min, TextureFilter::Linear);
    device_->setTextureFilter(0, FilterKind::Mag, TextureFilter::Linear);
    drawScreenRect(0, 0, 40, 40, 0.0f, 0xFFFFFFFFu, &rows);
    // A plane whose u runs to 2 shows a left-red, right-green picture twice across.
    const std::string halves = writePicture(
        "halves.bmp", 2, 1, [](int x, int) { return x == 0 ? qRgb(255, 0, 0) : qRgb(0, 255, 0); });
    Texture twice = device_->loadTexture(halves);
    ASSERT_TRUE(twice);
    // Point filtering keeps the colour borders sharp, so the samples below can be compared
    // exactly.
    device_->setTextureFilter(0, FilterKind::Min, TextureFilter::Point);
    device_->setTextureFilter(0, FilterKind::Mag, TextureFilter::Point);
    // At 8 units, about 232 pixels, the plane is wider than the picture and is cut off on both
    // sides. It fills the rows from about 89 down, clear of the rectangle in the top 40.
    drawPlane(0xFFFFFFFFu, 2, matrixScaling(8, 2, 1) * matrixTranslation(0, -2, 0), &twice);

    const QImage image = frame();
    expectPixel(image, 20, 0, qRgb(255, 0, 0), 1);
    expectPixel(image, 20, 39, qRgb(0, 0, 255), 1);
    // The copy starts at row 50 to leave out the rectangle, and translated() brings the box back
    // to picture coordinates.
    const QRect box = litArea(image.copy(0, 50, kWidth, kHeight - 50)).translated(0, 50);
    ASSERT_GT(box.width(), 40);
    const int y = box.center().y();
    const QRgb quarters[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 0, 0), qRgb(0, 255, 0)};
    for (int q = 0; q < 4; ++q) {
        // With the full width of 160 the samples fall at x = 20, 60, 100 and 140, where u is about
        // 0.49, 0.83, 1.18 and 1.52. Clamping would keep everything past u = 1 green, so the third
        // sample proves the repeat. The first lies close to the colour border, so changing the
        // plane's size or the camera can upset it.
        expectPixel(image, box.left() + box.width() * (2 * q + 1) / 8, y, quarters[q], 0);
    }
}

TEST_F(GlDeviceTest, FacesWoundAgainstTheViewerAreCulled) {
    loadQuad({XMaterial{}}, true);
    useCamera();
    // Unlit faces would show at full brightness, so an empty picture can only mean they were
    // culled, not that they were dark.
    device_->setLighting(false);
    drawQuadAt(0);
    EXPECT_TRUE(litArea(frame()).isEmpty());
}

TEST_F(GlDeviceTest, ProjectionDepthKeepsNearGeometryInFrontAndClipsAtTheNearPlane) {
    loadQuad({XMaterial{}});
    useCamera();
    useFrontLight();
    auto drawColoured = [&](Color colour, float z) {
        // An empty ambient, specular and emissive part leaves just the diffuse colour under the
        // front light.
        model_.materials[0] = Material{colour, {}, {}, {}, 0};
        drawQuadAt(z);
    };
    const Color green{0, 1, 0, 1};
    const Color red{1, 0, 0, 1};
    drawColoured(green, 0);  // 5 units from the eye
    drawColoured(red, 20);   // 25 units: hidden wherever the near quad is
    expectPixel(frame(), kWidth / 2, kHeight / 2, qRgb(0, 255, 0));

    // The same pair in the opposite order: now the near quad has to overwrite the far one, so the
    // result depends on depth and not on drawing order.
    device_->beginScene();
    device_->clear(0xFF000000u, 1.0f);
    drawColoured(red, 20);
    drawColoured(green, 0);
    expectPixel(frame(), kWidth / 2, kHeight / 2, qRgb(0, 255, 0));

    device_->beginScene();
    device_->clear(0xFF000000u, 1.0f);
    drawColoured(green, -4.4f);  // 0.6 units from the eye: in front of the near plane
    EXPECT_TRUE(litArea(frame()).isEmpty());
}

TEST_F(GlDeviceTest, PlaneVerticesDrawUnlitInTheirColourThroughTheIndexList) {
    drawPlane(0xFF00FF00u, 1, matrixScaling(2, 2, 1), nullptr);
    const QImage image = frame();
    expectPixel(image, kWidth / 2, kHeight / 2, qRgb(0, 255, 0), 0);
    const QRect box = litArea(image);
    // Two units at 5 units from the eye make 2 * 28.97, about 58 pixels each way. Losing one
    // triangle of the index list would keep this box but leave half the square black.
    EXPECT_NEAR(box.width(), 58, 2);
    EXPECT_NEAR(box.height(), 58, 2);
}

TEST_F(GlDeviceTest, MipFilterAveragesAShrunkenPicture) {
    const std::string path = writePicture("checker.bmp", 64, 64, [](int x, int y) {
        return (x + y) % 2 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    });
    Texture checker = device_->loadTexture(path);
    ASSERT_TRUE(checker);
    struct Case {
        TextureFilter min;
        TextureFilter mip;
        bool grey;
    };
    // The 64 texels shrink to 4 pixels, 16 per pixel. Without mipmaps a point sample hits one
    // black or white texel; with them it reads a small level where the checker has averaged to
    // about 128.
    const Case cases[] = {
        {TextureFilter::Point, TextureFilter::None, false},
        {TextureFilter::Linear, TextureFilter::Linear, true},
        {TextureFilter::Point, TextureFilter::Point, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mip));
        device_->setTextureFilter(0, FilterKind::Min, c.min);
        device_->setTextureFilter(0, FilterKind::Mip, c.mip);
        device_->clear(0xFF000000u, 1.0f);
        drawScreenRect(8, 8, 4, 4, 0.0f, 0xFFFFFFFFu, &checker);
        const int value = qGreen(frame().pixel(10, 10));
        if (c.grey) {
            // The wide tolerance asks only for a clear grey and does not fix how the levels are
            // averaged or chosen.
            EXPECT_NEAR(value, 128, 40);
        } else {
            EXPECT_TRUE(value == 0 || value == 255) << value;
        }
        device_->beginScene();
    }
}

TEST_F(GlDeviceTest, TextIsLitWithTheMaterialAndSizedAtATenthOfAUnitPerTexel) {
    Font font = device_->createFont("Courier", 18, true);
    ASSERT_TRUE(font);
    // Built with the same face, size and weight as the device font, so the expected sizes come
    // from the real glyph cells and hold whichever font the system supplies.
    const FontAtlas atlas = buildFontAtlas("Courier", 18, true);
    const float advance = static_cast<float>(atlas.glyph('H')->width) * 0.1f;
    useCamera();
    useFrontLight();
    device_->setMaterial(Material{{0, 1, 0, 1}, {0, 1, 0, 1}, {}, {}, 0});
    device_->setTransform(TransformKind::World, matrixTranslation(0, 0, 5));  // 10 units away
    // Pixels per world unit at that distance.
    const float scale = 2.4142136f / 10.0f * kHeight / 2.0f;

    ASSERT_EQ(device_->render3DText(font, "HH", kTextCentered | kTextFiltered), kDeviceOk);
    QImage image = frame();
    const QRect shortBox = litArea(image);
    ASSERT_FALSE(shortBox.isEmpty());
    // The box runs over pixel indexes, so 0.5 is added to compare its centre with the picture's.
    // It measures the ink and not the glyph cells, hence some slack.
    EXPECT_NEAR(shortBox.center().x() + 0.5, kWidth / 2.0, 1.5);
    EXPECT_NEAR(shortBox.center().y() + 0.5, kHeight / 2.0, 2.5);
    // Green material under a white light leaves next to no red or blue, which shows that the text
    // takes the material's colour.
    EXPECT_LT(qRed(image.pixel(shortBox.center())), 10);
    EXPECT_EQ(qBlue(image.pixel(shortBox.center())), 0);

    device_->beginScene();
    device_->clear(0xFF000000u, 1.0f);
    ASSERT_EQ(device_->render3DText(font, "HHHHHH", kTextCentered | kTextFiltered), kDeviceOk);
    const QRect longBox = litArea(frame());
    // Comparing two lengths cancels the blank margins at both ends: six glyphs against two differ
    // by exactly four advances.
    EXPECT_NEAR(longBox.width() - shortBox.width(), 4 * advance * scale, 2.0);

    device_->beginScene();
    device_->clear(0xFF000000u, 1.0f);
    // Without the centring flag the text starts at the origin, the middle of the picture, and runs
    // to the right.
    ASSERT_EQ(device_->render3DText(font, "HHHH", 0), kDeviceOk);
    const QRect oneLine = litArea(frame());
    device_->beginScene();
    device_->clear(0xFF000000u, 1.0f);
    ASSERT_EQ(device_->render3DText(font, "HHHH\nHHHH", 0), kDeviceOk);
    const QRect twoLines = litArea(frame());
    // The first line stands on the origin; the next hangs one glyph height lower.
    EXPECT_GE(oneLine.left(), kWidth / 2);
    // The blank margin left of the first glyph's ink may shift it, but by no more than one
    // advance.
    EXPECT_LE(oneLine.left(), kWidth / 2 + advance * scale);
    EXPECT_LT(oneLine.bottom(), kHeight / 2);
    EXPECT_GT(oneLine.bottom(), kHeight / 2 - atlas.glyphHeight * 0.1f * scale / 2);
    EXPECT_EQ(twoLines.top(), oneLine.top());
    // The upper line stays where it was and the lower edge moves down by one glyph height, so
    // added lines extend the text downwards.
    EXPECT_NEAR(twoLines.bottom() - oneLine.bottom(), atlas.glyphHeight * 0.1f * scale, 1.5);
}

TEST_F(GlDeviceTest, TextLongerThanOneBatchDrawsEveryGlyph) {
    Font font = device_->createFont("Courier", 18, true);
    useCamera();
    useFrontLight();
    device_->setMaterial(Material{{1, 1, 1, 1}, {1, 1, 1, 1}, {}, {}, 0});
    device_->setTransform(TransformKind::World, matrixTranslation(0, 0, 35));
    std::string text;
    // Five lines of 27 make 135 glyphs to draw, with line breaks between the lines but none after
    // the last.
    for (int line = 0; line < 5; ++line) {
        text += std::string(27, '#') + (line < 4 ? "\n" : "");
    }
    ASSERT_EQ(device_->render3DText(font, text.c_str(), kTextCentered), kDeviceOk);
    const QImage image = frame();
    const QRect box = litArea(image);
    ASSERT_FALSE(box.isEmpty());
    // The last glyphs come from the second batch: the block's bottom right corner has ink.
    const QRect corner(box.right() - 4, box.bottom() - 8, 5, 9);
    EXPECT_FALSE(litArea(image.copy(corner)).isEmpty());
    // For a centred box, left + right + 1 equals the width: columns 10 to 149, for example, give
    // 160.
    EXPECT_NEAR(box.left() + box.right() + 1, kWidth, 3);
}

TEST_F(GlDeviceTest, TextShowsInFrontOfPanelsDrawnBeforeIt) {
    Font font = device_->createFont("Courier", 18, true);
    useCamera();
    useFrontLight();
    device_->setMaterial(Material{{0, 1, 0, 1}, {0, 1, 0, 1}, {}, {}, 0});
    // Covers everything at depth 0, so text 65 units away would fail an ordinary depth test; it
    // can only appear if drawn without one.
    drawScreenRect(0, 0, kWidth, kHeight, 0.0f, 0xFF0000FFu, nullptr);  // nearest depth
    device_->setTransform(TransformKind::World, matrixTranslation(0, 0, 60));
    ASSERT_EQ(device_->render3DText(font, "########", kTextCentered | kTextFiltered), kDeviceOk);
    const QImage image = frame();
    // Counts columns of the middle row with clear green; the blue panel has none, so the count
    // comes from the text alone.
    int green = 0;
    for (int x = 0; x < kWidth; ++x) {
        green += qGreen(image.pixel(x, kHeight / 2)) > 100 ? 1 : 0;
    }
    EXPECT_GT(green, 5);
    expectPixel(image, 2, 2, qRgb(0, 0, 255), 0);  // the panel around the text stays
    // Depth testing is back on for what follows.
    drawScreenRect(0, 0, 10, 10, 0.5f, 0xFFFF0000u, nullptr);
    // Nothing was cleared, so the panel's depth of 0 is still stored and the red rectangle at 0.5
    // has to be rejected, leaving the corner blue.
    device_->beginScene();
    expectPixel(frame(), 2, 2, qRgb(0, 0, 255), 0);
}

TEST_F(GlDeviceTest, CallsWithStaleOrMismatchedResourcesFailWithoutDrawing) {
    VertexBuffer screen = device_->createVertexBuffer(VertexFormat::Screen, 4);
    VertexBuffer plane = device_->createVertexBuffer(VertexFormat::Plane, 4);
    IndexBuffer indices = device_->createIndexBuffer(6);
    // Index 9 points past the four vertices. Writing the list succeeds, since it is not tied to a
    // vertex buffer yet; the range is checked when the two are drawn together.
    const std::uint16_t beyond[6] = {0, 1, 2, 2, 1, 9};
    const PlaneVertex planeVertices[4] = {};
    const ScreenVertex screenVertices[8] = {};
    EXPECT_LT(device_->writeVertices(plane, screenVertices, 4), 0) << "format mismatch";
    EXPECT_LT(device_->writeVertices(screen, screenVertices, 8), 0) << "too many vertices";
    EXPECT_EQ(device_->writeVertices(plane, planeVertices, 4), kDeviceOk);
    EXPECT_EQ(device_->writeIndices(indices, beyond, 6), kDeviceOk);
    EXPECT_LT(device_->drawIndexedTriangles(plane, indices, 2), 0) << "index past the vertices";
    // Three triangles need nine indices and only six were written.
    EXPECT_LT(device_->drawIndexedTriangles(plane, indices, 3), 0) << "more than was written";
    // A strip of three triangles needs five vertices, more than the buffer's four, and the earlier
    // write to it was refused as a whole.
    EXPECT_LT(device_->drawTriangleStrip(screen, 3), 0);
    EXPECT_FALSE(device_->createVertexBuffer(VertexFormat::Plane, 0));
    EXPECT_FALSE(device_->createIndexBuffer(-1));
    EXPECT_FALSE(device_->loadTexture((folder_ / "missing.bmp").string()));
    std::vector<MeshSubset> subsets;
    EXPECT_FALSE(device_->loadMesh((folder_ / "missing.x").string(), subsets));
    // Light slots run from 0 to 2, so 3 is the first one past the end.
    EXPECT_LT(device_->setLight(3, Light{}), 0);
    EXPECT_LT(device_->lightEnable(-1, true), 0);

    loadQuad({XMaterial{}});
    // The quad has a single subset, number 0; the indexes on both sides of it must be refused.
    EXPECT_LT(device_->drawSubset(model_.mesh, 1), 0);
    EXPECT_LT(device_->drawSubset(model_.mesh, -1), 0);
    const Matrix worlds[2];
    EXPECT_LT(device_->drawSubsetInstances(model_.mesh, 1, worlds, 2), 0);
    EXPECT_LT(device_->drawSubsetInstances(model_.mesh, 0, worlds, -1), 0);
    EXPECT_LT(device_->drawSubsetInstances(model_.mesh, 0, nullptr, 2), 0);
    EXPECT_LT(device_->drawSubsetInstances(Mesh{}, 0, worlds, 2), 0);
    // Zero instances is a valid request that draws nothing, unlike a negative count or a null
    // list.
    EXPECT_EQ(device_->drawSubsetInstances(model_.mesh, 0, worlds, 0), kDeviceOk);
    Font font = device_->createFont("Courier", 18, true);
    // Null text, and text with no printable characters, count as success with nothing to draw.
    EXPECT_EQ(device_->render3DText(font, nullptr, 0), kDeviceOk);
    EXPECT_EQ(device_->render3DText(font, "\x01\xff\n", 0), kDeviceOk);
    // Reset handles stay as variables but no longer name a resource, and using them must give an
    // error.
    screen.reset();
    EXPECT_LT(device_->drawTriangleStrip(screen, 2), 0);
    font.reset();
    EXPECT_LT(device_->render3DText(font, "A", 0), 0);
    // Covers all the calls above at once: had a refused call drawn something visible before
    // failing, the picture would not be black.
    EXPECT_TRUE(litArea(frame()).isEmpty());
}

TEST_F(GlDeviceTest, DrawingAFrameAllocatesNothing) {
    writePicture("white.bmp", 4, 4, [](int, int) { return qRgb(255, 255, 255); });
    loadQuad({XMaterial{1, 1, 1, 1, 0, "white.bmp"}});
    Font font = device_->createFont("Courier", 18, true);
    VertexBuffer plane = device_->createVertexBuffer(VertexFormat::Plane, 4);
    IndexBuffer indices = device_->createIndexBuffer(6);
    const PlaneVertex vertices[4] = {};
    const std::uint16_t order[6] = {2, 3, 0, 1, 0, 3};
    device_->writeIndices(indices, order, 6);
    useCamera();
    useFrontLight();
    drawScreenRect(0, 0, 10, 10, 0.0f, 0xFFFFFFFFu, nullptr);  // creates the buffer up front
    // The vector and the other resources are made before the measured frame, as creating them
    // allocates.
    std::vector<Matrix> worlds(300, matrixTranslation(0, 0, 5));

    // One frame goes through the main drawing paths: vertex upload, indexed triangles, single and
    // batched model draws, text and a textured rectangle. An allocation in any of them shows up in
    // the count.
    auto drawFrame = [&]() {
        device_->beginScene();
        device_->clear(0xFF000000u, 1.0f);
        device_->writeVertices(plane, vertices, 4);
        device_->drawIndexedTriangles(plane, indices, 2);
        for (int i = 0; i < 50; ++i) {
            device_->setTransform(TransformKind::World, matrixTranslation(0.1f * i, 0, 5));
            drawModel(*device_, model_);
        }
        // 300 instances exceed one upload, so the splitting into several is measured as well.
        drawModelInstances(*device_, model_, worlds.data(), static_cast<int>(worlds.size()));
        device_->render3DText(font, "1234567890 1234567890 1234567890 1234567890 1234567890",
                              kTextCentered | kTextFiltered);
        drawScreenRect(0, 0, 10, 10, 0.0f, 0xFFFFFFFFu, &model_.textures[0]);
        device_->endScene();
    };
    // The software rasteriser compiles its own code for new state on the first frame.
    drawFrame();
    // Programs are built when a draw first needs one: the second frame starts with the texture
    // the first one left bound.
    drawFrame();
    // Read only after the two warm-up frames, so that one-time setup is left out and the
    // difference belongs to the third frame alone.
    const long before = allocation_counter::count.load();
    drawFrame();
    EXPECT_EQ(allocation_counter::count.load() - before, 0);
}
