/*
 * Loads the scene's pictures, models and font, sets up the device and builds the vertex and index
 * buffers that the drawing code uses. There are two lifetimes: initDeviceObjects and
 * deleteDeviceObjects frame the loaded assets, while restoreDeviceObjects and
 * invalidateDeviceObjects frame what depends on the viewport. Initialisation has to come first,
 * because the bands of the scrolling planes are worked out from the size of their loaded textures.
 * File names are matched to their targets by position, so a table and the list it fills must be
 * changed together.
 */
#include <cmath>
#include <string>

#include "shell/scene.h"

namespace {

// In the order drawBackdrop places them: top right, top left, bottom left, bottom right.
constexpr std::array<const char*, kStillPictures> kStillFiles = {
    "back_static_11.bmp", "back_static_12.bmp", "back_static_13.bmp", "back_static_14.bmp"};
constexpr std::array<const char*, kBackdropSets> kUpperFiles = {"back_up_1.bmp", "back_up_2.bmp",
                                                                "back_up_3.bmp"};
constexpr std::array<const char*, kBackdropSets> kLowerFiles = {
    "back_down_1.bmp", "back_down_2.bmp", "back_down_3.bmp"};
// These follow the menu's row order, and the high score and game info screens reuse their entries
// as titles.
constexpr std::array<const char*, kMenuEntries> kMenuFiles = {"new_game.bmp", "high_scores.bmp",
                                                              "game_info.bmp", "exit.bmp"};
constexpr std::array<const char*, kGameModes> kModeFiles = {"classic.bmp", "original.bmp",
                                                            "crazy.bmp"};
// The list panel, the select-game title and the four labels of the game screens.
constexpr std::array<const char*, 6> kPanelFiles = {"list.bmp", "select_game.bmp", "level.bmp",
                                                    "time.bmp", "scores.bmp",      "next.bmp"};
constexpr std::array<const char*, 7> kModelFiles = {
    "gamename1.x", "gamename2.x", "game_pause.x", "bonus.x", "bonus2.x", "game_over.x", "glass.x"};
constexpr std::array<const char*, kCubeModels> kCubeFiles = {
    "cell_1.x", "cell_2.x", "cell_3.x", "cell_4.x", "cell_5.x", "cell_6.x", "cell_7.x"};

constexpr float kPi = 3.14159265358979f;
constexpr float kAspect = 4.0f / 3.0f;
// Distances from the eye, which stands at z = -5: world z from -4 to 95 lies within the view.
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 100.0f;
constexpr std::uint32_t kAmbientLight = 0x33333333;
constexpr float kLightRange = 1000.0f;

// Used for both the view matrix and the bands of the planes; with two different eyes the bands
// would be worked out for a view that is not drawn.
constexpr Vector3 kEye{0.0f, 0.0f, -5.0f};
// Indexes the corners in the order writePlaneVertices stores them: lower left, lower right, upper
// left, upper right. Both triangles run the same way round, so culling treats them alike.
constexpr std::array<std::uint16_t, kPlaneIndices> kPlaneIndexList = {2, 3, 0, 1, 0, 3};

std::string graphicsPath(const char* file) {
    return std::string(kGraphicsFolder) + "/" + file;
}

// The direction may have any length but zero, since it is normalised here: (-1, -1, 1) becomes
// about (-0.58, -0.58, 0.58). Fields not set here keep Light's defaults.
Light directionalLight(Vector3 direction, float intensity) {
    Light light;
    light.diffuse = Color{intensity, intensity, intensity, 1.0f};
    light.direction = normalize(direction);
    light.range = kLightRange;
    return light;
}

// The bands of a plane for this viewport: the picture's texels over the whole plane decide
// where it is shrunk. A picture of unknown size keeps the mip chain over the whole plane.
PlaneBands bandsFor(Device& device, const ScrollingPlane& plane, const Matrix& world,
                    const Matrix& other, int width, int height) {
    int texelsAcross = 0;
    int texelsDown = 0;
    if (!device.textureSize(plane.texture, texelsAcross, texelsDown)) {
        return PlaneBands{};
    }
    // Reads the view and projection back from the device, so both must be set before this runs.
    // The repeat multiplies the texel count: 256 texels repeated twice count as 512 across the
    // plane.
    return planeBands(world, other, kEye, device.transform(TransformKind::View),
                      device.transform(TransformKind::Projection), width, height,
                      static_cast<float>(texelsAcross) * plane.textureRepeat,
                      static_cast<float>(texelsDown) * plane.textureRepeat);
}

// Creates a plane's buffers and fills them with its bands at its current offset.
int createPlaneBuffers(Device& device, ScrollingPlane& plane) {
    // Creates every buffer in the array, even if the plane has fewer bands at present. On failure
    // the buffers already made stay with the plane until releasePlaneBuffers.
    for (VertexBuffer& buffer : plane.vertexBuffers) {
        buffer = device.createVertexBuffer(VertexFormat::Plane, kPlaneVertices);
        if (!buffer) {
            return kDeviceFailed;
        }
    }
    plane.indexBuffer = device.createIndexBuffer(kPlaneIndices);
    if (!plane.indexBuffer) {
        return kDeviceFailed;
    }
    // The plane's bands must already be set, as they decide which vertices are written.
    if (const int written = writePlaneVertices(device, plane); written < 0) {
        return written;
    }
    return device.writeIndices(plane.indexBuffer, kPlaneIndexList.data(), kPlaneIndices);
}

// Leaves the texture, bands and scrollOffset alone, so a plane whose buffers are rebuilt goes on
// scrolling from where it was.
void releasePlaneBuffers(ScrollingPlane& plane) {
    for (VertexBuffer& buffer : plane.vertexBuffers) {
        buffer.reset();
    }
    plane.indexBuffer.reset();
}

// Every picture and model, in the order they are loaded.
std::vector<std::string> graphicsFiles() {
    // Has to list what initDeviceObjects loads, so a file added there belongs here as well.
    std::vector<std::string> files;
    auto add = [&files](const char* file) { files.push_back(graphicsPath(file)); };
    for (const char* file : kStillFiles) {
        add(file);
    }
    for (int set = 0; set < kBackdropSets; ++set) {
        add(kUpperFiles[set]);
        add(kLowerFiles[set]);
    }
    for (const char* file : kPanelFiles) {
        add(file);
    }
    for (const char* file : kMenuFiles) {
        add(file);
    }
    for (const char* file : kModeFiles) {
        add(file);
    }
    for (const char* file : kModelFiles) {
        add(file);
    }
    for (const char* file : kCubeFiles) {
        add(file);
    }
    return files;
}

}  // namespace

int Scene::loadPicture(Device& device, Texture& texture, const char* file) {
    texture = device.loadTexture(graphicsPath(file));
    // An empty texture is reported as a missing file, whatever made the load fail.
    return texture ? kDeviceOk : kDeviceFileNotFound;
}

int Scene::loadMesh(Device& device, MeshModel& model, const char* file) {
    return loadModel(device, model, graphicsPath(file), kGraphicsFolder);
}

// Loads everything in a chain that stops at the first failure and returns that result. Assets
// loaded before it stay in place until deleteDeviceObjects releases them.
int Scene::initDeviceObjects(Device& device) {
    device.readAhead(graphicsFiles(), kGraphicsFolder);
    int result = kDeviceOk;
    // Each step runs only while every earlier one succeeded.
    auto picture = [&](Texture& texture, const char* file) {
        if (result >= 0) {
            result = loadPicture(device, texture, file);
        }
    };
    auto model = [&](MeshModel& mesh, const char* file) {
        if (result >= 0) {
            result = loadMesh(device, mesh, file);
        }
    };
    for (int i = 0; i < kStillPictures; ++i) {
        picture(stillPictures_[i], kStillFiles[i]);
    }
    for (int set = 0; set < kBackdropSets; ++set) {
        // Set before restoreDeviceObjects needs it, both for the bands and for the texture
        // coordinates in the vertices.
        upperPlanes_[set].textureRepeat = kTextureRepeat;
        lowerPlanes_[set].textureRepeat = kTextureRepeat;
        picture(upperPlanes_[set].texture, kUpperFiles[set]);
        picture(lowerPlanes_[set].texture, kLowerFiles[set]);
    }
    // Same order as kPanelFiles: a swap in one list alone would put a picture under the wrong name
    // without any error.
    Texture* const panels[] = {&listPanel_, &selectGameTitle_, &levelLabel_,
                               &timeLabel_, &scoresLabel_,     &nextLabel_};
    for (std::size_t i = 0; i < kPanelFiles.size(); ++i) {
        picture(*panels[i], kPanelFiles[i]);
    }
    for (int i = 0; i < kMenuEntries; ++i) {
        picture(menuPictures_[i], kMenuFiles[i]);
    }
    for (int i = 0; i < kGameModes; ++i) {
        picture(modePictures_[i], kModeFiles[i]);
    }
    MeshModel* const models[] = {&titleModel1_,    &titleModel2_,   &pauseModel_, &bonusModels_[0],
                                 &bonusModels_[1], &gameOverModel_, &wellModel_};
    for (std::size_t i = 0; i < kModelFiles.size(); ++i) {
        model(*models[i], kModelFiles[i]);
    }
    for (int i = 0; i < kCubeModels; ++i) {
        model(cubeModels_[i], kCubeFiles[i]);
    }
    // Reached after a failed load too, so the read-ahead begun above is ended on either path.
    device.endReadAhead();
    if (result >= 0) {
        hudFont_ = device.createFont(kHudFontFace, kHudFontPoints, true);
        result = hudFont_ ? kDeviceOk : kDeviceFailed;
    }
    return result;
}

// Sets all the state the drawing code takes for granted, then builds the buffers. The order
// matters: viewport size and matrices first, then the bands that depend on them, then the buffers
// filled from those bands.
int Scene::restoreDeviceObjects(Device& device) {
    const Viewport viewport = device.viewport();
    width_ = viewport.width;
    height_ = viewport.height;

    // Scene::render draws the backdrop after the models and relies on this test to keep it behind
    // them.
    device.setDepthTest(true);
    device.setTransform(TransformKind::View,
                        matrixLookAtLH(kEye, {0.0f, 0.0f, 22.0f}, {0.0f, 1.0f, 0.0f}));
    // The aspect stays 4:3 whatever the window's shape: a wide window stretches the scene.
    device.setTransform(TransformKind::Projection,
                        matrixPerspectiveFovLH(kPi / 4.0f, kAspect, kNearPlane, kFarPlane));
    device.setLighting(true);
    device.setAmbient(kAmbientLight);
    device.setSpecularEnable(true);
    device.setTextureFilter(0, FilterKind::Mag, TextureFilter::Linear);
    device.setTextureFilter(0, FilterKind::Min, TextureFilter::Linear);

    // Only light 0 stays on. Lights 1 and 2 are defined here but left off, and the draw methods
    // switch them on around particular models or text.
    device.setLight(0, directionalLight({-1.0f, -1.0f, 1.0f}, 1.0f));
    device.lightEnable(0, true);
    device.setLight(1, directionalLight({0.0f, -1.0f, 1.0f}, 0.6f));
    device.lightEnable(1, false);
    device.setLight(2, directionalLight({0.0f, 0.0f, 1.0f}, 1.0f));
    device.lightEnable(2, false);

    for (int set = 0; set < kBackdropSets; ++set) {
        // Each plane is hidden beyond where it passes behind the other.
        upperPlanes_[set].bands = bandsFor(device, upperPlanes_[set], upperPlaneWorld(),
                                           lowerPlaneWorld(), width_, height_);
        lowerPlanes_[set].bands = bandsFor(device, lowerPlanes_[set], lowerPlaneWorld(),
                                           upperPlaneWorld(), width_, height_);
        // An early return leaves the buffers made so far in their planes, where
        // invalidateDeviceObjects can release them.
        if (const int result = createPlaneBuffers(device, upperPlanes_[set]); result < 0) {
            return result;
        }
        if (const int result = createPlaneBuffers(device, lowerPlanes_[set]); result < 0) {
            return result;
        }
    }
    rectBuffer_ = device.createVertexBuffer(VertexFormat::Screen, kRectVertices);
    return rectBuffer_ ? kDeviceOk : kDeviceFailed;
}

// Drops only what restoreDeviceObjects creates. Textures, models and the font survive, so a change
// of viewport needs no reloading, but nothing may be drawn until the buffers are restored.
void Scene::invalidateDeviceObjects() {
    for (int set = 0; set < kBackdropSets; ++set) {
        releasePlaneBuffers(upperPlanes_[set]);
        releasePlaneBuffers(lowerPlanes_[set]);
    }
    rectBuffer_.reset();
}

// Releases the loaded assets, and the plane buffers again in case they were not invalidated first.
// A new picture or model needs an entry here as well as in the loading lists.
void Scene::deleteDeviceObjects() {
    for (Texture& texture : stillPictures_) {
        texture.reset();
    }
    for (int set = 0; set < kBackdropSets; ++set) {
        releasePlaneBuffers(upperPlanes_[set]);
        releasePlaneBuffers(lowerPlanes_[set]);
        upperPlanes_[set].texture.reset();
        lowerPlanes_[set].texture.reset();
    }
    for (Texture* texture :
         {&listPanel_, &selectGameTitle_, &levelLabel_, &timeLabel_, &scoresLabel_, &nextLabel_}) {
        texture->reset();
    }
    for (Texture& texture : menuPictures_) {
        texture.reset();
    }
    for (Texture& texture : modePictures_) {
        texture.reset();
    }
    for (MeshModel* model : {&titleModel1_, &titleModel2_, &pauseModel_, &bonusModels_[0],
                             &bonusModels_[1], &gameOverModel_, &wellModel_}) {
        releaseModel(*model);
    }
    for (MeshModel& model : cubeModels_) {
        releaseModel(model);
    }
    hudFont_.reset();
}
