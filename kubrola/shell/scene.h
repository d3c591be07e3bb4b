#pragma once

#include <array>

#include "game/game_state.h"
#include "game/records.h"
#include "game/screens.h"
#include "platform/device/device.h"
#include "platform/device/mesh_model.h"
#include "shell/backdrop_planes.h"
#include "shell/cell_animations.h"
#include "shell/hud_text.h"

inline constexpr int kStillPictures = 4;
inline constexpr int kBackdropSets = 3;
inline constexpr int kCubeModels = 7;
inline constexpr int kBonusModels = 2;
inline constexpr int kPlaneVertices = 4;
inline constexpr int kPlaneIndices = 6;
inline constexpr int kRectVertices = 4;
inline constexpr float kTextureRepeat = 4.0f;
inline constexpr char kGraphicsFolder[] = "Graphics";
inline constexpr char kHudFontFace[] = "Courier";
inline constexpr int kHudFontPoints = 18;

// One moving backdrop plane: its picture scrolls along v as the clock runs. It is drawn band
// by band, each band's four corners in a buffer of its own, all with the one index list.
struct ScrollingPlane {
    std::array<VertexBuffer, kMostPlaneBands> vertexBuffers;
    IndexBuffer indexBuffer;
    Texture texture;
    PlaneBands bands;
    float scrollOffset = 0.0f;
    float textureRepeat = kTextureRepeat;
    float lastTime = 0.0f;
};

// Writes the four corners of each of the plane's bands, at its repeat and offset, into their
// buffers; the first failure is returned.
int writePlaneVertices(Device& device, const ScrollingPlane& plane);

// The falling piece of the main menu; y below -20 makes a new one at the top.
struct TitlePiece {
    int kind = 1;
    int colour = 0;
    float x = 0.0f;
    float y = -100.0f;
};

// What one frame reads; the game state is not const because drawing advances the cubes'
// animations and empties the clearing list.
struct SceneFrame {
    GameState& game;
    const ScreenState& screens;
    const Records& records;
    float t;  // application clock of the frame, seconds
};

// Everything kubrola draws: pictures, models, backdrop planes, text and the cube drawing it
// asks for. Resources live between initDeviceObjects and deleteDeviceObjects (buffers between
// restore and invalidate); every release clears its handle, so releasing twice is harmless.
class Scene {
public:
    // Loads every picture and model in a fixed order and creates the font; the first failure
    // stops it and is returned.
    int initDeviceObjects(Device& device);
    // Viewport, camera, lights, render states and buffers.
    int restoreDeviceObjects(Device& device);
    void invalidateDeviceObjects();
    void deleteDeviceObjects();
    // Draws one frame of the current screen.
    int render(Device& device, const SceneFrame& frame);

    TitlePiece& titlePiece() { return titlePiece_; }
    const ScrollingPlane& upperPlane(int set) const { return upperPlanes_[set]; }
    int viewportWidth() const { return width_; }
    int viewportHeight() const { return height_; }

private:
    // A screen in two parts: its opaque pictures and models, drawn before the backdrop, and
    // what lies over the backdrop (text, and what the screen lays over text).
    enum class Layer { Beneath, Over };

    int loadPicture(Device& device, Texture& texture, const char* file);
    int loadMesh(Device& device, MeshModel& model, const char* file);
    void drawBackdrop(Device& device, float t, int backdropIndex, bool dynamic);
    void drawScrollingPlane(Device& device, float t, float speed, ScrollingPlane& plane);
    void drawScreenRect(Device& device, const Texture& texture, float x, float y, float w, float h,
                        float depth);
    void drawPicture(Device& device, const Texture& texture, float fx, float fy, float fw,
                     float fh);
    void drawText(Device& device, Color colour, float x, float y, float z, const char* text,
                  bool centred);
    void drawCubePair(Device& device, int row, float t);
    void drawMainMenu(Device& device, const SceneFrame& frame);
    void drawTitlePiece(Device& device, GameState& game, float t);
    void drawSelectGame(Device& device, const SceneFrame& frame);
    void drawScreen(Device& device, const SceneFrame& frame, Layer layer);
    void drawGame(Device& device, const SceneFrame& frame, Layer layer);
    void drawHudLabels(Device& device);
    void drawHud(Device& device, const GameState& game, float t);
    void drawBonuses(Device& device, const GameState& game, float t);
    void drawSign(Device& device, const MeshModel& sign, float t);
    void drawHighScores(Device& device, const SceneFrame& frame, Layer layer);
    void drawGameInfo(Device& device, const SceneFrame& frame, Layer layer);

    std::array<Texture, kStillPictures> stillPictures_;
    std::array<ScrollingPlane, kBackdropSets> upperPlanes_;
    std::array<ScrollingPlane, kBackdropSets> lowerPlanes_;
    Texture listPanel_;
    Texture selectGameTitle_;
    Texture levelLabel_;
    Texture timeLabel_;
    Texture scoresLabel_;
    Texture nextLabel_;
    std::array<Texture, kMenuEntries> menuPictures_;
    std::array<Texture, kGameModes> modePictures_;
    MeshModel titleModel1_;
    MeshModel titleModel2_;
    MeshModel pauseModel_;
    std::array<MeshModel, kBonusModels> bonusModels_;
    MeshModel gameOverModel_;
    MeshModel wellModel_;
    CubeModels cubeModels_;
    Font hudFont_;
    VertexBuffer rectBuffer_;
    Material textMaterial_;
    TextBuffer text1_{};
    TextBuffer text2_{};
    TextBuffer text3_{};
    TitlePiece titlePiece_;
    int width_ = 0;
    int height_ = 0;
};
