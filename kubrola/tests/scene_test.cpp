/*
 * Draws the screens of a Scene on a device that records calls instead of drawing, then checks the
 * recorded log. The fixture loads the scene in two steps, device objects first and restored state
 * second, and keeps the texture ids. Its render empties the log before each frame, so a test sees
 * the calls of its latest frame alone and must read anything it needs from the loading calls
 * before its first render. Helpers turn the log into screen rectangles and world positions, which
 * the tests compare with expected pixels, places, lights, texts and draw order.
 */
#include "shell/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/device/recording_device.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// A flat picture in pixels, with the depth it was written at and the texture recorded with its
// draw.
struct Rect {
    float x, y, w, h, depth;
    std::uint32_t texture;
};

// Rectangles of the flat pictures: the screen vertices written before each strip draw.
std::vector<Rect> drawnRects(const RecordingDevice& device) {
    std::vector<Rect> rects;
    // Points into the vertices held by the device's log, which stays valid because the log does
    // not change during the loop. Strips drawn before the first write of four screen vertices are
    // skipped.
    const ScreenVertex* last = nullptr;
    for (const RecordedCall& call : device.calls) {
        if (call.kind == CallKind::WriteVertices && call.screenVertices.size() == 4) {
            last = call.screenVertices.data();
        } else if (call.kind == CallKind::DrawTriangleStrip && last != nullptr) {
            // Vertex 1 is the top left corner and vertex 2 the opposite one, so corners (240, 210)
            // and (560, 270) give a rectangle 320 wide and 60 high. The depth is taken from vertex
            // 0 and stands for all four.
            rects.push_back({last[1].x, last[1].y, last[2].x - last[1].x, last[2].y - last[1].y,
                             last[0].z, call.texture});
        }
    }
    return rects;
}

// Where the model's own origin lands in the world. Comparing this point checks where a model
// stands without fixing its spin or scale.
Vector3 origin(const Matrix& world) {
    return transformCoord({0.0f, 0.0f, 0.0f}, world);
}

// Compares element by element with a small tolerance, since products of rotations do not come out
// exact. The row and column digits in the message tell which element differs.
void expectMatrixNear(const Matrix& actual, const Matrix& expected, const std::string& what) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << what << " [" << r << c << "]";
        }
    }
}

class SceneTest : public ::testing::Test {
protected:
    // The expected pixel rectangles in the tests hold for this 800 x 600 size.
    RecordingDevice device{800, 600};
    Scene scene;
    GameState game;
    ScreenState screens;
    Records records;
    std::map<std::string, std::uint32_t> textureIds;

    // A failed ASSERT here keeps the test body from running, so the tests can rely on a loaded
    // scene.
    void SetUp() override {
        ASSERT_EQ(scene.initDeviceObjects(device), kDeviceOk);
        ASSERT_EQ(scene.restoreDeviceObjects(device), kDeviceOk);
        // Copied out now because render clears the log and the loading calls with it.
        for (const RecordedCall& call : device.callsOf(CallKind::LoadTexture)) {
            textureIds[call.text] = call.id;
        }
        // A fixed seed makes the random title piece the same on every run.
        game.random.seed(12345);
    }

    // The time t is what the scene animates by. Tests of placed models pass 0 so that turning or
    // wobbling parts stand at a known angle.
    void render(Screen screen, float t = 0.0f) {
        screens.screen = screen;
        device.calls.clear();
        scene.render(device, SceneFrame{game, screens, records, t});
    }

    // A name that was not loaded makes at() throw, so a misspelt file fails the test rather than
    // matching some other id.
    std::uint32_t texture(const std::string& file) { return textureIds.at("Graphics/" + file); }

    // Leaves the depth out; tests that care about it compare it themselves.
    void expectRect(const Rect& rect, float x, float y, float w, float h, const char* file) {
        EXPECT_FLOAT_EQ(rect.x, x) << file;
        EXPECT_FLOAT_EQ(rect.y, y) << file;
        EXPECT_FLOAT_EQ(rect.w, w) << file;
        EXPECT_FLOAT_EQ(rect.h, h) << file;
        EXPECT_EQ(rect.texture, texture(file)) << file;
    }
};

TEST_F(SceneTest, LoadsEveryPictureAndModelInOrder) {
    std::vector<std::string> pictures;
    for (const RecordedCall& call : device.callsOf(CallKind::LoadTexture)) {
        pictures.push_back(call.text.substr(std::string("Graphics/").size()));
    }
    const std::vector<std::string> expectedPictures = {
        "back_static_11.bmp", "back_static_12.bmp", "back_static_13.bmp", "back_static_14.bmp",
        "back_up_1.bmp",      "back_down_1.bmp",    "back_up_2.bmp",      "back_down_2.bmp",
        "back_up_3.bmp",      "back_down_3.bmp",    "list.bmp",           "select_game.bmp",
        "level.bmp",          "time.bmp",           "scores.bmp",         "next.bmp",
        "new_game.bmp",       "high_scores.bmp",    "game_info.bmp",      "exit.bmp",
        "classic.bmp",        "original.bmp",       "crazy.bmp"};
    // Textures named inside models load too; the pictures come first and in this order.
    ASSERT_GE(pictures.size(), expectedPictures.size());
    // Drops the textures that models brought in after the 23 named pictures. The size check before
    // it matters: on a shorter list, resize would add empty names instead of cutting.
    pictures.resize(expectedPictures.size());
    EXPECT_EQ(pictures, expectedPictures);

    std::vector<std::string> models;
    for (const RecordedCall& call : device.callsOf(CallKind::LoadMesh)) {
        models.push_back(call.text);
    }
    // Unlike the pictures, the models are compared as a whole list, so an extra one fails as well
    // as a missing or misplaced one.
    EXPECT_EQ(models, (std::vector<std::string>{
                          "Graphics/gamename1.x", "Graphics/gamename2.x", "Graphics/game_pause.x",
                          "Graphics/bonus.x", "Graphics/bonus2.x", "Graphics/game_over.x",
                          "Graphics/glass.x", "Graphics/cell_1.x", "Graphics/cell_2.x",
                          "Graphics/cell_3.x", "Graphics/cell_4.x", "Graphics/cell_5.x",
                          "Graphics/cell_6.x", "Graphics/cell_7.x"}));
    EXPECT_EQ(device.callsOf(CallKind::CreateFont).size(), 1u);
}

TEST_F(SceneTest, EveryFileIsReadAheadInLoadOrderAndTheRestDroppedBeforeTheFont) {
    const auto ahead = device.callsOf(CallKind::ReadAhead);
    ASSERT_EQ(ahead.size(), 1u);
    EXPECT_EQ(ahead[0].text, "Graphics");
    std::vector<std::string> loaded;
    std::size_t end = 0;
    std::size_t font = 0;
    for (std::size_t i = 0; i < device.calls.size(); ++i) {
        const RecordedCall& call = device.calls[i];
        // The recording's models name no pictures: every load is one the scene names.
        if (call.kind == CallKind::LoadMesh || call.kind == CallKind::LoadTexture) {
            loaded.push_back(call.text);
        }
        // Both indexes end on the last call of their kind and stay 0 when there is none.
        end = call.kind == CallKind::EndReadAhead ? i : end;
        font = call.kind == CallKind::CreateFont ? i : font;
    }
    // The list handed over for reading ahead must match the loads name for name and in order, so a
    // file added to one and not the other fails here.
    EXPECT_EQ(ahead[0].paths, loaded);
    // Tells a real position from the starting 0, which would otherwise pass the comparison with
    // the font.
    EXPECT_GT(end, 0u);
    EXPECT_LT(end, font);
}

TEST_F(SceneTest, MissingFileStopsLoadingWithAFailure) {
    RecordingDevice other;
    other.missingFiles = {"Graphics/level.bmp"};
    Scene broken;
    EXPECT_LT(broken.initDeviceObjects(other), 0);
    // The missing picture is the thirteenth of the list, and its request is the last one for a
    // texture. Models come after all the pictures, so none may have been asked for.
    EXPECT_EQ(other.callsOf(CallKind::LoadTexture).back().text, "Graphics/level.bmp");
    EXPECT_TRUE(other.callsOf(CallKind::LoadMesh).empty());
    // What was read ahead of the failure is dropped.
    EXPECT_EQ(other.calls.back().kind, CallKind::EndReadAhead);
    // A scene that loaded halfway must still give back the twelve pictures it did get.
    broken.deleteDeviceObjects();
    EXPECT_EQ(other.liveResources(), 0);
}

TEST_F(SceneTest, ReleasingTwiceLeavesNothingAndReleasesNothingTwice) {
    scene.invalidateDeviceObjects();
    scene.deleteDeviceObjects();
    EXPECT_EQ(device.liveResources(), 0);
    // Empties the log of the first round's releases, so that any release found below comes from
    // the second round.
    device.calls.clear();
    scene.invalidateDeviceObjects();
    scene.deleteDeviceObjects();
    EXPECT_TRUE(device.callsOf(CallKind::Release).empty());
}

TEST_F(SceneTest, RestoreSetsCameraLightsAndBuffers) {
    // At 1600 x 600 the window itself is 8:3, so a projection that followed the window would
    // differ from the expected one.
    RecordingDevice wide{1600, 600};
    Scene other;
    ASSERT_EQ(other.initDeviceObjects(wide), kDeviceOk);
    // Leaves the calls of the restore step alone in the log, so the buffers and lights counted
    // below are the ones it makes.
    wide.calls.clear();
    ASSERT_EQ(other.restoreDeviceObjects(wide), kDeviceOk);
    EXPECT_EQ(other.viewportWidth(), 1600);
    // The aspect stays 4:3 in a wide window.
    EXPECT_EQ(wide.transform(TransformKind::Projection),
              matrixPerspectiveFovLH(kPi / 4.0f, 4.0f / 3.0f, 1.0f, 100.0f));
    EXPECT_EQ(wide.transform(TransformKind::View),
              matrixLookAtLH({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 22.0f}, {0.0f, 1.0f, 0.0f}));
    const auto enables = wide.callsOf(CallKind::LightEnable);
    // All three lights are described, but only light 0 starts switched on; the others are lit for
    // single models while a frame is drawn.
    ASSERT_EQ(enables.size(), 3u);
    EXPECT_EQ(enables[0].value, 1);
    EXPECT_EQ(enables[1].value, 0);
    EXPECT_EQ(enables[2].value, 0);
    const auto lights = wide.callsOf(CallKind::SetLight);
    ASSERT_EQ(lights.size(), 3u);
    EXPECT_FLOAT_EQ(lights[1].light.diffuse.r, 0.6f);
    const Vector3 d = lights[0].light.direction;
    // The direction is expected at unit length: parts of equal size along three axes are each 1 /
    // sqrt(3), about 0.577.
    EXPECT_NEAR(d.x, -1.0f / std::sqrt(3.0f), 1e-5f);
    EXPECT_NEAR(d.z, 1.0f / std::sqrt(3.0f), 1e-5f);
    // A buffer per band of each of the six planes, and the rectangle's.
    EXPECT_EQ(wide.callsOf(CallKind::CreateVertexBuffer).size(), 6u * kMostPlaneBands + 1u);
    EXPECT_EQ(wide.callsOf(CallKind::CreateIndexBuffer).size(), 6u);
    const auto indices = wide.callsOf(CallKind::WriteIndices);
    ASSERT_FALSE(indices.empty());
    // Two triangles, 2-3-0 and 1-0-3, that share the edge from 0 to 3 and so cover a plane's four
    // corners.
    EXPECT_EQ(indices[0].indices, (std::vector<std::uint16_t>{2, 3, 0, 1, 0, 3}));
}

TEST_F(SceneTest, MainMenuEntriesAt800x600) {
    render(Screen::MainMenu);
    const std::vector<Rect> rects = drawnRects(device);
    ASSERT_EQ(rects.size(), 4u);
    const char* files[] = {"new_game.bmp", "high_scores.bmp", "game_info.bmp", "exit.bmp"};
    for (int r = 0; r < 4; ++r) {
        // Rows are 72 pixels apart and 60 high, which leaves 12 between them; the last entry runs
        // from 426 to 486.
        expectRect(rects[r], 240.0f, 210.0f + 72.0f * r, 320.0f, 60.0f, files[r]);
        EXPECT_EQ(rects[r].depth, 0.0f);
    }
}

TEST_F(SceneTest, HudLabelsAt800x600) {
    for (Screen screen : {Screen::Playing, Screen::Paused, Screen::GameOver}) {
        render(screen);
        const std::vector<Rect> rects = drawnRects(device);
        ASSERT_EQ(rects.size(), 4u);
        expectRect(rects[0], 40.0f, 60.0f, 160.0f, 45.0f, "level.bmp");
        expectRect(rects[1], 40.0f, 180.0f, 160.0f, 45.0f, "time.bmp");
        expectRect(rects[2], 600.0f, 60.0f, 160.0f, 45.0f, "scores.bmp");
        expectRect(rects[3], 600.0f, 180.0f, 160.0f, 45.0f, "next.bmp");
    }
}

TEST_F(SceneTest, StillBackdropFillsTheQuadrantsFarAway) {
    // Zero selects the four still pictures instead of the moving planes.
    records.options.dynamicBackground = 0;
    render(Screen::SelectGame);
    std::vector<Rect> rects = drawnRects(device);
    // Guards the erase below, which steps back four places from the end.
    ASSERT_GE(rects.size(), 4u);
    // After the screen's own pictures: top right, top left, bottom left, bottom right.
    rects.erase(rects.begin(), rects.end() - 4);
    expectRect(rects[0], 400.0f, 0.0f, 400.0f, 300.0f, "back_static_11.bmp");
    expectRect(rects[1], 0.0f, 0.0f, 400.0f, 300.0f, "back_static_12.bmp");
    expectRect(rects[2], 0.0f, 300.0f, 400.0f, 300.0f, "back_static_13.bmp");
    expectRect(rects[3], 400.0f, 300.0f, 400.0f, 300.0f, "back_static_14.bmp");
    for (int i = 0; i < 4; ++i) {
        // Depth 1 is the far end of the range, so the still pictures lie behind everything else on
        // the screen.
        EXPECT_EQ(rects[i].depth, 1.0f);
    }
    EXPECT_TRUE(device.callsOf(CallKind::DrawIndexedTriangles).empty());
}

// The backdrop is drawn unlit, after every opaque picture and model that covers it and before
// the text that is blended over it.
TEST_F(SceneTest, BackdropComesAfterTheOpaqueDrawsAndBeforeTheText) {
    // One landed cube gives the playing screen a cube draw to count.
    game.well.landed.pushBack(Cell{1, 20, 3});
    records.scores.nameEntryActive = false;
    const std::pair<Screen, std::size_t> screensAndOpaqueDraws[] = {
        {Screen::Playing, 6},     // the cubes, the well, four labels
        {Screen::HighScores, 3},  // title, mode, panel
        {Screen::GameInfo, 2}};   // title, panel
    for (const int dynamic : {1, 0}) {
        records.options.dynamicBackground = dynamic;
        for (const auto& [screen, opaqueDraws] : screensAndOpaqueDraws) {
            render(screen);
            std::size_t before = 0;
            // Starts past the end, so every lit draw counts as before the backdrop until an unlit
            // one is met.
            std::size_t firstBackdrop = device.calls.size();
            std::size_t lastBackdrop = 0;
            for (std::size_t i = 0; i < device.calls.size(); ++i) {
                const RecordedCall& call = device.calls[i];
                const bool draw = call.kind == CallKind::DrawIndexedTriangles ||
                                  call.kind == CallKind::DrawTriangleStrip ||
                                  call.kind == CallKind::DrawSubset ||
                                  call.kind == CallKind::DrawSubsetInstances;
                // The backdrop is recognised by being drawn with lighting off; this works for the
                // moving planes and the still pictures alike.
                if (draw && !call.lighting) {
                    firstBackdrop = std::min(firstBackdrop, i);
                    lastBackdrop = i;
                } else if (draw && i < firstBackdrop) {
                    // Lit draws after the first backdrop draw are left out, so an opaque draw that
                    // slips behind the backdrop makes the count fall short.
                    ++before;
                }
            }
            EXPECT_EQ(before, opaqueDraws) << static_cast<int>(screen) << " " << dynamic;
            for (std::size_t i = 0; i < device.calls.size(); ++i) {
                if (device.calls[i].kind == CallKind::Render3DText) {
                    EXPECT_GT(i, lastBackdrop);
                }
            }
        }
    }
}

TEST_F(SceneTest, MovingBackdropScrollsAndKeepsPointMipsAfterwards) {
    screens.backdropIndex = 1;
    render(Screen::MainMenu, 0.0f);
    // The second frame, one second after the first, moves the plane by 4 x 0.025 = 0.1, the
    // fraction in the expected 1.1.
    render(Screen::MainMenu, 1.0f);
    // Upward by repeat 4 x speed 0.025 per second, wrapped into (0, 2).
    EXPECT_FLOAT_EQ(scene.upperPlane(1).scrollOffset, 1.1f);
    // The planes of a picture set that is not selected do not scroll.
    EXPECT_FLOAT_EQ(scene.upperPlane(0).scrollOffset, 0.0f);
    const auto draws = device.callsOf(CallKind::DrawIndexedTriangles);
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws.front().texture, texture("back_up_2.bmp"));
    EXPECT_EQ(draws.back().texture, texture("back_down_2.bmp"));
    const Vector3 upper = origin(draws[0].world);
    EXPECT_NEAR(upper.y, 5.0f, 1e-4f);
    EXPECT_NEAR(upper.z, 40.0f, 1e-4f);
    const auto filters = device.callsOf(CallKind::SetTextureFilter);
    ASSERT_FALSE(filters.empty());
    // The frame's last filter change must put the mip filter back to Point, because the setting
    // would otherwise carry over into later draws.
    EXPECT_EQ(filters.back().index, static_cast<int>(FilterKind::Mip));
    EXPECT_EQ(filters.back().value, static_cast<int>(TextureFilter::Point));
}

// Each moving plane is drawn as far as it is seen: both end just past the line where they
// cross (world z 79.6, y -10), beyond which each lies behind the other. Nearer the camera the
// picture is magnified and sampled without mips; only the far band reads the mip chain.
TEST_F(SceneTest, MovingPlanesEndWhereTheyCrossAndUseMipsOnlyFarAway) {
    screens.backdropIndex = 0;
    render(Screen::MainMenu, 1.0f);
    // The latest vertices written to each buffer, by its id. A draw is matched with them through
    // the same id, so the planes must be written in the frame that draws them.
    std::map<std::uint32_t, std::vector<PlaneVertex>> written;
    // Follows the mip filter through the log, so that each draw is stored with the value in force
    // at that moment.
    TextureFilter mip = TextureFilter::None;
    struct Band {
        std::uint32_t texture;
        TextureFilter mip;
        float nearZ, farZ;
    };
    std::vector<Band> bands;
    for (const RecordedCall& call : device.calls) {
        if (call.kind == CallKind::WriteVertices && !call.planeVertices.empty()) {
            written[call.id] = call.planeVertices;
        } else if (call.kind == CallKind::SetTextureFilter &&
                   call.index == static_cast<int>(FilterKind::Mip)) {
            mip = static_cast<TextureFilter>(call.value);
        } else if (call.kind == CallKind::DrawIndexedTriangles) {
            const std::vector<PlaneVertex>& v = written[call.id];
            ASSERT_EQ(v.size(), 4u);
            // Vertices 0 and 2 lie at opposite ends of a band. Taking the smaller and larger z
            // gives near and far whichever way round the plane is laid.
            const float z0 = transformCoord({v[0].x, v[0].y, v[0].z}, call.world).z;
            const float z1 = transformCoord({v[2].x, v[2].y, v[2].z}, call.world).z;
            bands.push_back({call.texture, mip, std::min(z0, z1), std::max(z0, z1)});
        }
    }
    for (const char* file : {"back_up_1.bmp", "back_down_1.bmp"}) {
        SCOPED_TRACE(file);
        std::vector<Band> plane;
        for (const Band& band : bands) {
            if (band.texture == texture(file)) {
                plane.push_back(band);
            }
        }
        // One magnified band near the camera and one far band; the sort puts the near one first
        // whatever the drawing order.
        ASSERT_EQ(plane.size(), 2u);
        std::sort(plane.begin(), plane.end(),
                  [](const Band& a, const Band& b) { return a.nearZ < b.nearZ; });
        EXPECT_EQ(plane[0].mip, TextureFilter::None);
        EXPECT_EQ(plane[1].mip, TextureFilter::Linear);
        // The bands must meet at the same depth, or a gap or an overlap would show between them.
        EXPECT_NEAR(plane[0].farZ, plane[1].nearZ, 1e-3f);
        EXPECT_GT(plane[1].farZ, 79.6f);
        // The plane may run on a little past the crossing line at 79.6, but not as far as 82.
        EXPECT_LT(plane[1].farZ, 82.0f);
    }
}

TEST_F(SceneTest, CursorRowGetsTheSpinningCubePair) {
    screens.menuCursor = 2;
    render(Screen::MainMenu, 0.0f);
    const std::vector<Matrix> worlds = device.drawnWorlds();
    // Two title parts, then the pair, then the four cubes of the falling piece.
    ASSERT_EQ(worlds.size(), 8u);
    const Vector3 left = origin(worlds[2]);
    const Vector3 right = origin(worlds[3]);
    EXPECT_NEAR(left.x, -7.5f, 1e-4f);
    EXPECT_NEAR(right.x, 7.5f, 1e-4f);
    // Row 2 stands at 1.8 - 5.4 = -3.6, since each menu row is 2.7 lower than the one above.
    EXPECT_NEAR(left.y, 1.8f - 2.7f * 2, 1e-4f);
    EXPECT_NEAR(left.z, 22.0f, 1e-4f);
}

TEST_F(SceneTest, TitlePieceStartsAtTheTopFromThreeDrawsAndFallsATenthPerFrame) {
    // A copy of the generator taken before the frame foretells the scene's picks, provided they
    // are drawn in the same order: colour, kind, side. The last pick puts x at -12.5 for 0 and at
    // 12.5 for 1.
    Random replay = game.random;
    const int colour = replay.pick(7);
    const int kind = 1 + replay.pick(7);
    const float x = -12.5f + 25.0f * static_cast<float>(replay.pick(2));
    render(Screen::MainMenu);
    TitlePiece& piece = scene.titlePiece();
    EXPECT_EQ(piece.kind, kind);
    EXPECT_EQ(piece.colour, colour);
    EXPECT_EQ(piece.x, x);
    EXPECT_EQ(piece.y, 20.0f);
    // Equal states show that the scene drew exactly these three numbers and no more.
    EXPECT_EQ(game.random.state, replay.state);
    // Both frames have time 0, so the fall of 0.1 goes by frames drawn and not by time passed.
    render(Screen::MainMenu);
    EXPECT_FLOAT_EQ(piece.y, 19.9f);
    // Other screens leave it where it is.
    render(Screen::HighScores);
    EXPECT_FLOAT_EQ(piece.y, 19.9f);
    EXPECT_EQ(game.random.state, replay.state);
}

TEST_F(SceneTest, NextPiecePreviewOfKindTwoStandsTheRightWayUp) {
    game.nextPieceKind = 2;
    game.nextPieceColour = 4;
    render(Screen::Playing, 0.0f);  // wobble angle 0
    const std::vector<Matrix> worlds = device.drawnWorlds();
    ASSERT_EQ(worlds.size(), 5u);  // the well, then the figure
    const Vector3 cells[4] = {origin(worlds[1]), origin(worlds[2]), origin(worlds[3]),
                              origin(worlds[4])};
    EXPECT_NEAR(cells[0].x, 10.0f, 1e-4f);
    EXPECT_NEAR(cells[0].y, 1.0f, 1e-4f);
    EXPECT_NEAR(cells[0].z, 22.0f, 1e-4f);
    EXPECT_NEAR(cells[1].x, 11.0f, 1e-4f);  // to the right
    EXPECT_NEAR(cells[1].y, 1.0f, 1e-4f);
    EXPECT_NEAR(cells[2].x, 10.0f, 1e-4f);  // below, as in the well
    EXPECT_NEAR(cells[2].y, 0.0f, 1e-4f);
    // The cells go down from y 1 to 0 to -1, although rows in the well are counted downwards; a
    // preview that kept the row's sign would stand on its head.
    EXPECT_NEAR(cells[3].y, -1.0f, 1e-4f);
}

TEST_F(SceneTest, HudNumbersAndTimeAreGreenText) {
    game.level = 3;
    game.score = 4200;
    game.gameSeconds = 65;
    render(Screen::Playing);
    const auto texts = device.callsOf(CallKind::Render3DText);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "3");
    // 65 seconds are one minute and five seconds, with the seconds filled up to two digits.
    EXPECT_EQ(texts[1].text, "1:05");
    EXPECT_EQ(texts[2].text, "4200");
    const Vector3 where[3] = {{-28.0f, 14.0f, 60.0f}, {-28.0f, 3.0f, 60.0f}, {22.0f, 14.0f, 60.0f}};
    for (int i = 0; i < 3; ++i) {
        const Vector3 at = origin(texts[i].world);
        EXPECT_NEAR(at.x, where[i].x, 1e-4f);
        EXPECT_NEAR(at.y, where[i].y, 1e-4f);
        EXPECT_EQ(texts[i].material.diffuse, (Color{0.0f, 1.0f, 0.0f, 1.0f}));
        EXPECT_EQ(texts[i].value, static_cast<int>(kTextFiltered));
    }
}

TEST_F(SceneTest, HighScoreRowsWithTheNameBeingEnteredInRed) {
    game.gameMode = 1;
    records.scores.scoreTables[1][0].setName("ANNA");
    records.scores.scoreTables[1][0].score = 1250;
    records.scores.scoreTables[1][9].setName("BOB");
    records.scores.nameEntryActive = true;
    // Ranks count from 0, so rank 3 is the row numbered 4, the one expected in red.
    records.scores.scoreRank = 3;
    render(Screen::HighScores, 0.0f);
    const std::vector<Rect> rects = drawnRects(device);
    ASSERT_EQ(rects.size(), 3u);
    expectRect(rects[0], 160.0f, 15.0f, 480.0f, 90.0f, "high_scores.bmp");
    expectRect(rects[1], 240.0f, 114.0f, 320.0f, 60.0f, "original.bmp");
    expectRect(rects[2], 120.0f, 180.0f, 560.0f, 408.0f, "list.bmp");
    const auto texts = device.callsOf(CallKind::Render3DText);
    ASSERT_EQ(texts.size(), 10u);
    // The dots fill each row to 26 characters: 7 for the number and name, 15 dots and 4 digits
    // here, and 6 + 19 + 1 in the tenth row.
    EXPECT_EQ(texts[0].text, "1  ANNA" + std::string(15, '.') + "1250");
    EXPECT_EQ(texts[9].text, "10 BOB" + std::string(19, '.') + "0");
    // The name is still empty, so at time 0 the row shows just the entry mark in its place.
    EXPECT_EQ(texts[3].text, "4  _" + std::string(21, '.') + "0");
    EXPECT_EQ(texts[3].material.diffuse, (Color{0.75f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(texts[4].material.diffuse, (Color{0.1f, 0.4f, 0.1f, 1.0f}));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(texts[i].value, static_cast<int>(kTextFiltered | kTextCentered));
        EXPECT_NEAR(origin(texts[i].world).y, 7.0f - 3.3f * i, 1e-4f);
        EXPECT_TRUE(texts[i].lightOn[1]);
    }
}

TEST_F(SceneTest, OutOfRangeSelectionsNeverIndexPastTheirTables) {
    // A mode past the last table, a negative backdrop and far too many text lines at once; each
    // screen must still get through to the end of its scene.
    game.gameMode = 7;
    screens.backdropIndex = -4;
    records.gameInfo.gameInfoLineCount = 5000;
    for (Screen screen : {Screen::MainMenu, Screen::SelectGame, Screen::Playing, Screen::HighScores,
                          Screen::GameInfo}) {
        render(screen);
        EXPECT_FALSE(device.callsOf(CallKind::EndScene).empty());
    }
    // The log holds the last screen alone, the game info, whose 5000 claimed lines were cut to
    // 100.
    EXPECT_EQ(device.callsOf(CallKind::Render3DText).size(), 100u);
}

TEST_F(SceneTest, PauseAndGameOverSignsHangOverTheWell) {
    // Read before the first render, which wipes the loading calls these ids come from.
    std::map<std::string, std::uint32_t> meshIds;
    for (const RecordedCall& call : device.callsOf(CallKind::LoadMesh)) {
        meshIds[call.text] = call.id;
    }
    const std::pair<Screen, const char*> cases[] = {{Screen::Paused, "Graphics/game_pause.x"},
                                                    {Screen::GameOver, "Graphics/game_over.x"}};
    for (const auto& [screen, file] : cases) {
        render(screen, 0.0f);
        const auto subsets = device.callsOf(CallKind::DrawSubset);
        ASSERT_FALSE(subsets.empty());
        // The sign is the last model drawn in the frame. At z 15 it stands nearer the camera than
        // the well at 22.
        const RecordedCall& sign = subsets.back();
        EXPECT_NEAR(origin(sign.world).z, 15.0f, 1e-4f);
        EXPECT_EQ(sign.id, meshIds.at(file));
        EXPECT_TRUE(sign.lightOn[1]);
    }
}

TEST_F(SceneTest, SelectGameAndGameInfoTitlesAndPanelsAt800x600) {
    game.gameMode = 5;  // no cube pair, nothing else changes
    render(Screen::SelectGame);
    std::vector<Rect> rects = drawnRects(device);
    ASSERT_EQ(rects.size(), 4u);
    expectRect(rects[0], 160.0f, 15.0f, 480.0f, 90.0f, "select_game.bmp");
    const char* modes[] = {"classic.bmp", "original.bmp", "crazy.bmp"};
    for (int r = 0; r < 3; ++r) {
        expectRect(rects[1 + r], 240.0f, 210.0f + 72.0f * r, 320.0f, 60.0f, modes[r]);
    }

    const char* lines[] = {"How to play", "", "Keys"};
    for (int i = 0; i < 3; ++i) {
        // Copies at most kGameInfoLineChars characters and always ends the text with a zero.
        std::snprintf(records.gameInfo.gameInfoLines[i].data(), kGameInfoLineChars + 1, "%s",
                      lines[i]);
    }
    records.gameInfo.gameInfoLineCount = 3;
    render(Screen::GameInfo);
    rects = drawnRects(device);
    ASSERT_EQ(rects.size(), 2u);
    expectRect(rects[0], 160.0f, 15.0f, 480.0f, 90.0f, "game_info.bmp");
    expectRect(rects[1], 120.0f, 114.0f, 560.0f, 480.0f, "list.bmp");
    const auto texts = device.callsOf(CallKind::Render3DText);
    ASSERT_EQ(texts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The blank second line is still drawn as an empty text and keeps its row, so the third
        // stands at 23 - 6.4 = 16.6.
        EXPECT_EQ(texts[i].text, lines[i]);
        const Vector3 at = origin(texts[i].world);
        EXPECT_NEAR(at.y, 23.0f - 3.2f * i, 1e-4f);
        EXPECT_NEAR(at.z, 95.0f, 1e-4f);
        EXPECT_EQ(texts[i].material.diffuse, (Color{0.1f, 0.4f, 0.1f, 1.0f}));
        EXPECT_EQ(texts[i].value, static_cast<int>(kTextFiltered | kTextCentered));
    }
}

TEST_F(SceneTest, TitleWellAndBonusModelsStandInPlaceUnderTheirLights) {
    std::map<std::string, std::uint32_t> meshIds;
    for (const RecordedCall& call : device.callsOf(CallKind::LoadMesh)) {
        meshIds[call.text.substr(std::string("Graphics/").size())] = call.id;
    }
    // Gives back a copy of the first draw of a model, so the result outlives the next render. A
    // model that was not drawn is reported as a failure, and the blank record returned lets the
    // remaining checks go on.
    auto drawOf = [&](const char* file) {
        for (const RecordedCall& call : device.callsOf(CallKind::DrawSubset)) {
            if (call.id == meshIds.at(file)) {
                return call;
            }
        }
        ADD_FAILURE() << file << " not drawn";
        return RecordedCall{};
    };
    // Both parts of the title share this scale and quarter turn and differ only in where they are
    // moved to.
    const Matrix title = matrixScaling(0.06f, 0.06f, 0.06f) * matrixRotationX(-kPi / 2.0f);
    render(Screen::MainMenu, 0.0f);
    const RecordedCall name1 = drawOf("gamename1.x");
    const RecordedCall name2 = drawOf("gamename2.x");
    expectMatrixNear(name1.world, title * matrixTranslation(-3.0f, 9.0f, 25.0f), "gamename1.x");
    expectMatrixNear(name2.world, title * matrixTranslation(0.0f, 5.0f, 25.0f), "gamename2.x");
    EXPECT_EQ(name1.ambient, 0x99999999u);
    EXPECT_EQ(name2.ambient, 0x99999999u);
    // The title is drawn under a brighter ambient light, and the frame must end with the ordinary
    // value set again.
    EXPECT_EQ(device.callsOf(CallKind::SetAmbient).back().argb, 0x33333333u);

    game.scoreBonus = BonusObject{true, 3, 5, 0};
    game.clearAllBonus = BonusObject{true, 8, 12, 0};
    // The paused screen shows the well, both bonuses and a sign in one frame, so the light changes
    // between them can be checked together.
    render(Screen::Paused, 0.0f);
    const RecordedCall well = drawOf("glass.x");
    expectMatrixNear(
        well.world,
        matrixRotationX(kPi) * matrixRotationY(kPi / 2.0f) * matrixTranslation(-6.6f, 5.8f, 22.0f),
        "glass.x");
    EXPECT_TRUE(well.lightOn[0]);
    EXPECT_TRUE(well.lightOn[1]);
    EXPECT_FALSE(well.lightOn[2]);
    for (const char* bonus : {"bonus.x", "bonus2.x"}) {
        const RecordedCall draw = drawOf(bonus);
        EXPECT_TRUE(draw.lightOn[1] && draw.lightOn[2]) << bonus;
    }
    // Lights 1 and 2 are off again after the bonuses: the sign switches on only light 1.
    const RecordedCall sign = drawOf("game_pause.x");
    EXPECT_TRUE(sign.lightOn[1]);
    EXPECT_FALSE(sign.lightOn[2]);
    const auto enables = device.callsOf(CallKind::LightEnable);
    ASSERT_FALSE(enables.empty());
    // The frame's last switch turns light 1 off, so the sign's light does not carry over into the
    // next frame.
    EXPECT_EQ(enables.back().index, 1);
    EXPECT_EQ(enables.back().value, 0);
}

}  // namespace
