/*
 * Draws one frame of the current screen in three passes over one cleared depth buffer: opaque
 * pictures and models, then the backdrop, then text and whatever has to cover it. Scene::render
 * fixes that order and calls drawScreen once for each Layer, so the draw methods must tell the
 * layers apart or be called for one of them only. Pictures are placed as fractions of the viewport
 * and models in world units, so the two line up only through matching constants. The lights and
 * the ambient level are shared device state, and a method that changes them puts them back before
 * it returns.
 */
#include <cmath>

#include "shell/scene.h"

#include "shell/cell_animations.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr std::uint32_t kClearColour = 0xFF000000;
constexpr std::uint32_t kAmbientLight = 0x33333333;
constexpr std::uint32_t kTitleAmbientLight = 0x99999999;
// Depth 0 puts a flat picture in front of the models whatever the drawing order. Depth 1 equals
// the value the frame is cleared to, so a still backdrop shows only where nothing nearer was
// drawn.
constexpr float kNearDepth = 0.0f;
constexpr float kFarDepth = 1.0f;
// Measured in plane heights per unit of t: at 0.025 the picture takes 40 units to travel the whole
// plane, whatever its textureRepeat.
constexpr float kScrollSpeed = 0.025f;
// The same value at all four corners makes the texture coordinates run evenly across the
// rectangle, with no perspective.
constexpr float kRectRhw = 0.5f;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr int kEntryCubeModel = 1;
// World units per frame, not per unit of t: the fall from 20 to -20 takes about 400 frames.
constexpr float kTitlePieceStep = 0.1f;
constexpr float kTitlePieceBottom = -20.0f;
constexpr float kTitlePieceTop = 20.0f;
constexpr float kWellDepth = 22.0f;
constexpr Color kHudGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kListGreen{0.1f, 0.4f, 0.1f, 1.0f};

// A flat picture's place as fractions of the viewport.
struct RectFraction {
    float x, y, w, h;
};
constexpr RectFraction kScreenTitle{0.2f, 0.025f, 0.6f, 0.15f};
constexpr RectFraction kLevelLabel{0.05f, 0.1f, 0.2f, 0.075f};
constexpr RectFraction kTimeLabel{0.05f, 0.3f, 0.2f, 0.075f};
constexpr RectFraction kScoresLabel{0.75f, 0.1f, 0.2f, 0.075f};
constexpr RectFraction kNextLabel{0.75f, 0.3f, 0.2f, 0.075f};
constexpr RectFraction kScoresMode{0.3f, 0.19f, 0.4f, 0.1f};
constexpr RectFraction kScoresList{0.15f, 0.3f, 0.7f, 0.68f};
constexpr RectFraction kInfoList{0.15f, 0.19f, 0.7f, 0.8f};

// Rows are 0.12 apart and 0.1 high, leaving a gap of 0.02: row 0 starts at 0.35 of the height and
// row 3 at 0.71. drawCubePair has its own world-space version of this spacing, so change both
// together.
RectFraction entryRect(int row) {
    return {0.3f, 0.35f + 0.12f * row, 0.4f, 0.1f};
}

// Values read from the records are kept inside the arrays they index.
int clampIndex(int value, int count) {
    // With a count of 3, -1 gives 0 and 7 gives 2. The count must be at least 1, since a count of
    // 0 would give -1 for a value of 0.
    return value < 0 ? 0 : (value >= count ? count - 1 : value);
}

}  // namespace

// The backdrop lies behind everything and every picture and model is opaque, so the backdrop
// is drawn after them, only where they leave it showing. Text is blended over what lies
// beneath it, so it and whatever covers it come after the backdrop.
int Scene::render(Device& device, const SceneFrame& frame) {
    device.clear(kClearColour, 1.0f);
    // A frame that cannot begin is skipped but still counts as success. endScene is not called for
    // it, because no scene was opened.
    if (device.beginScene() < 0) {
        return kDeviceOk;
    }
    const bool dynamic = frame.records.options.dynamicBackground == 1;
    if (dynamic) {
        // What the moving planes leave for the rest of the frame, as if drawn before it.
        device.setTextureFilter(0, FilterKind::Mip, TextureFilter::Point);
    }
    drawScreen(device, frame, Layer::Beneath);
    // Plane vertices carry a colour but no normal, so the backdrop is drawn unlit in its own
    // white. The models and text of the Over layer need lighting again, hence the switch back.
    device.setLighting(false);
    drawBackdrop(device, frame.t, clampIndex(frame.screens.backdropIndex, kBackdropSets), dynamic);
    device.setLighting(true);
    drawScreen(device, frame, Layer::Over);
    device.endScene();
    return kDeviceOk;
}

// Runs twice per frame. The two menus draw in the Beneath pass alone; without that test they would
// be drawn twice and the title piece would fall two steps a frame.
void Scene::drawScreen(Device& device, const SceneFrame& frame, Layer layer) {
    switch (frame.screens.screen) {
        case Screen::MainMenu:
            if (layer == Layer::Beneath) {
                drawMainMenu(device, frame);
            }
            break;
        case Screen::SelectGame:
            if (layer == Layer::Beneath) {
                drawSelectGame(device, frame);
            }
            break;
        case Screen::Playing:
        case Screen::Paused:
        case Screen::GameOver:
            drawGame(device, frame, layer);
            break;
        case Screen::HighScores:
            drawHighScores(device, frame, layer);
            break;
        case Screen::GameInfo:
            drawGameInfo(device, frame, layer);
            break;
    }
}

// Rebuilds the four corners of each band from the plane's current scrollOffset. Because v depends
// only on y, neighbouring bands meet without a seam. With a repeat of 2 and an offset of 1, a band
// from -0.5 to 0.5 gets v from 3 down to 1. The first failed write ends the loop, leaving later
// bands with their old contents.
int writePlaneVertices(Device& device, const ScrollingPlane& plane) {
    const float r = plane.textureRepeat;
    for (int i = 0; i < plane.bands.count; ++i) {
        const PlaneBand& band = plane.bands.bands[static_cast<std::size_t>(i)];
        // The template's v runs from 1 at y = -0.5 to 0 at y = 0.5.
        const float vFrom = (0.5f - band.from) * r + plane.scrollOffset;
        const float vTo = (0.5f - band.to) * r + plane.scrollOffset;
        const PlaneVertex vertices[kPlaneVertices] = {
            {-0.5f, band.from, 0.0f, kWhite, 0.0f, vFrom},
            {0.5f, band.from, 0.0f, kWhite, 1.0f * r, vFrom},
            {-0.5f, band.to, 0.0f, kWhite, 0.0f, vTo},
            {0.5f, band.to, 0.0f, kWhite, 1.0f * r, vTo},
        };
        const int written = device.writeVertices(plane.vertexBuffers[static_cast<std::size_t>(i)],
                                                 vertices, kPlaneVertices);
        if (written < 0) {
            return written;
        }
    }
    return kDeviceOk;
}

// The moving backdrop uses the set chosen by backdropIndex, its two planes scrolling in opposite
// directions. The still one ignores the index and shows the same four pictures each time.
void Scene::drawBackdrop(Device& device, float t, int backdropIndex, bool dynamic) {
    if (dynamic) {
        device.setTransform(TransformKind::World, upperPlaneWorld());
        drawScrollingPlane(device, t, kScrollSpeed, upperPlanes_[backdropIndex]);
        device.setTransform(TransformKind::World, lowerPlaneWorld());
        drawScrollingPlane(device, t, -kScrollSpeed, lowerPlanes_[backdropIndex]);
        // Point mips from here on, for this and later frames.
        device.setTextureFilter(0, FilterKind::Mip, TextureFilter::Point);
        return;
    }
    // Point sampling applies to the four still pictures only. The Linear filters set again
    // afterwards are the ones restoreDeviceObjects chose for everything else.
    device.setTextureFilter(0, FilterKind::Mag, TextureFilter::Point);
    device.setTextureFilter(0, FilterKind::Min, TextureFilter::Point);
    const float w = width_ / 2.0f;
    const float h = height_ / 2.0f;
    // Quadrants: top right, top left, bottom left, bottom right.
    drawScreenRect(device, stillPictures_[0], w, 0.0f, w, h, kFarDepth);
    drawScreenRect(device, stillPictures_[1], 0.0f, 0.0f, w, h, kFarDepth);
    drawScreenRect(device, stillPictures_[2], 0.0f, h, w, h, kFarDepth);
    drawScreenRect(device, stillPictures_[3], w, h, w, h, kFarDepth);
    device.setTextureFilter(0, FilterKind::Mag, TextureFilter::Linear);
    device.setTextureFilter(0, FilterKind::Min, TextureFilter::Linear);
}

// Advances the plane by the time since it was last drawn, rewrites its vertices, then draws its
// bands. Each plane keeps its own lastTime, so a set that has been out of use takes the whole gap
// as one shift when it returns.
void Scene::drawScrollingPlane(Device& device, float t, float speed, ScrollingPlane& plane) {
    if (speed != 0.0f) {
        // A clock that restarts at 0 would otherwise give a large backward step: from a lastTime
        // of 100, the shift would be -2.5 plane heights at a speed of 0.025.
        if (t == 0.0f) {
            plane.lastTime = 0.0f;
        }
        const float shift = (t - plane.lastTime) * plane.textureRepeat * speed;
        plane.lastTime = t;
        plane.scrollOffset += shift;
        // The offset is kept strictly between 0 and 2. Going back to 1 moves it by about one whole
        // repeat of the picture, so a repeating texture looks almost unchanged, while the
        // coordinates stay small however long the program runs.
        if (plane.scrollOffset <= 0.0f || plane.scrollOffset >= 2.0f) {
            plane.scrollOffset = 1.0f;
        }
        writePlaneVertices(device, plane);
    }
    device.setTexture(0, &plane.texture);
    // Trilinear where the picture shrinks; where it is magnified the mip chain would not be
    // read, so sampling the picture alone gives the same pixels for less work.
    for (int i = 0; i < plane.bands.count; ++i) {
        const bool minified = plane.bands.bands[static_cast<std::size_t>(i)].minified;
        device.setTextureFilter(0, FilterKind::Mip,
                                minified ? TextureFilter::Linear : TextureFilter::None);
        device.drawIndexedTriangles(plane.vertexBuffers[static_cast<std::size_t>(i)],
                                    plane.indexBuffer, 2);
    }
}

// Takes pixels, with y growing downwards, so v is 1 at y + h. The corners go bottom left, top
// left, bottom right, top right, as a strip of two triangles needs. One buffer serves all
// rectangles, so each must be drawn before the next is written.
void Scene::drawScreenRect(Device& device, const Texture& texture, float x, float y, float w,
                           float h, float depth) {
    const ScreenVertex vertices[kRectVertices] = {
        {x, y + h, depth, kRectRhw, kWhite, 0, 0.0f, 1.0f},
        {x, y, depth, kRectRhw, kWhite, 0, 0.0f, 0.0f},
        {x + w, y + h, depth, kRectRhw, kWhite, 0, 1.0f, 1.0f},
        {x + w, y, depth, kRectRhw, kWhite, 0, 1.0f, 0.0f},
    };
    device.writeVertices(rectBuffer_, vertices, kRectVertices);
    device.setTexture(0, &texture);
    device.drawTriangleStrip(rectBuffer_, 2);
}

// Turns fractions into pixels for the current viewport: in 800 by 600, entryRect(1) becomes x 240,
// y 282, width 320, height 60.
void Scene::drawPicture(Device& device, const Texture& texture, float fx, float fy, float fw,
                        float fh) {
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    drawScreenRect(device, texture, fx * w, fy * h, fw * w, fh * h, kNearDepth);
}

// The text takes its colour from the material, under the scene's lights, so the material has to be
// set before the call that renders it. The position is in world units, unlike that of the
// pictures.
void Scene::drawText(Device& device, Color colour, float x, float y, float z, const char* text,
                     bool centred) {
    textMaterial_.diffuse = colour;
    textMaterial_.ambient = colour;
    device.setMaterial(textMaterial_);
    device.setTransform(TransformKind::World, matrixTranslation(x, y, z));
    device.render3DText(hudFont_, text, kTextFiltered | (centred ? kTextCentered : 0u));
}

void Scene::drawCubePair(Device& device, int row, float t) {
    const float y = 1.8f - 2.7f * row;
    device.setTransform(TransformKind::World,
                        matrixRotationY(-4.0f * t) * matrixTranslation(-7.5f, y, kWellDepth));
    drawModel(device, cubeModels_[kEntryCubeModel]);
    device.setTransform(TransformKind::World,
                        matrixRotationY(4.0f * t) * matrixTranslation(7.5f, y, kWellDepth));
    drawModel(device, cubeModels_[kEntryCubeModel]);
}

void Scene::drawMainMenu(Device& device, const SceneFrame& frame) {
    const float t = frame.t;
    // The brighter ambient level is for the two title models alone. Set it back before the cubes
    // and the falling piece are drawn, and keep kAmbientLight equal to the value
    // restoreDeviceObjects uses.
    device.setAmbient(kTitleAmbientLight);
    const Matrix titleBase = matrixScaling(0.06f, 0.06f, 0.06f) * matrixRotationX(-kPi / 2.0f);
    device.setTransform(TransformKind::World, titleBase * matrixTranslation(-3.0f, 9.0f, 25.0f));
    drawModel(device, titleModel1_);
    // Swings the second title up to 0.4 radians either way, one full swing taking about 11.3 units
    // of t. The turn comes after titleBase and before the move, so the model swings in place.
    device.setTransform(TransformKind::World, titleBase *
                                                  matrixRotationY(0.4f * std::sin(0.5555556f * t)) *
                                                  matrixTranslation(0.0f, 5.0f, 25.0f));
    drawModel(device, titleModel2_);
    device.setAmbient(kAmbientLight);
    for (int r = 0; r < kMenuEntries; ++r) {
        if (r == frame.screens.menuCursor) {
            drawCubePair(device, r, t);
        }
        const RectFraction rect = entryRect(r);
        drawPicture(device, menuPictures_[r], rect.x, rect.y, rect.w, rect.h);
    }
    drawTitlePiece(device, frame.game, t);
}

// Moves and draws the one falling piece, whose state stays in titlePiece_ between frames. It takes
// the game state as non-const because choosing a new piece draws numbers from the game's own
// random source.
void Scene::drawTitlePiece(Device& device, GameState& game, float t) {
    TitlePiece& piece = titlePiece_;
    // A fixed step per frame: the piece falls faster at higher frame rates.
    piece.y -= kTitlePieceStep;
    if (piece.y < kTitlePieceBottom) {
        piece.y = kTitlePieceTop;
        // Colours count from 0 but piece kinds from 1, as kind 0 stands for no piece. The last
        // pick chooses a side, x = -12.5 or x = 12.5, which keeps the piece clear of the menu in
        // the middle.
        piece.colour = game.random.pick(kCubeModels);
        piece.kind = 1 + game.random.pick(kPieceKinds);
        piece.x = -12.5f + 25.0f * static_cast<float>(game.random.pick(2));
    }
    drawFigure(device, cubeModels_, piece.kind, piece.colour, {piece.x, piece.y, kWellDepth},
               {0.0f, t, 0.0f}, 1.0f);
}

void Scene::drawSelectGame(Device& device, const SceneFrame& frame) {
    drawPicture(device, selectGameTitle_, kScreenTitle.x, kScreenTitle.y, kScreenTitle.w,
                kScreenTitle.h);
    for (int r = 0; r < kGameModes; ++r) {
        if (r == frame.game.gameMode) {
            drawCubePair(device, r, frame.t);
        }
        const RectFraction rect = entryRect(r);
        drawPicture(device, modePictures_[r], rect.x, rect.y, rect.w, rect.h);
    }
}

// The Beneath pass draws the opaque playing field and labels; the Over pass adds the numbers, the
// effects and, last, a sign when the game is paused or over.
void Scene::drawGame(Device& device, const SceneFrame& frame, Layer layer) {
    GameState& game = frame.game;
    const float t = frame.t;
    if (layer == Layer::Beneath) {
        // The cubes before the well, whose back pane they hide.
        drawWellCubes(device, game, cubeModels_);
        device.setTransform(TransformKind::World, matrixRotationX(kPi) *
                                                      matrixRotationY(kPi / 2.0f) *
                                                      matrixTranslation(-6.6f, 5.8f, kWellDepth));
        // Light 1 is off by default and is switched on around single models. Left on, it would
        // also brighten whatever is drawn next.
        device.lightEnable(1, true);
        drawModel(device, wellModel_);
        device.lightEnable(1, false);
        drawHudLabels(device);
        return;
    }
    drawHud(device, game, t);
    drawClearingEffect(device, game, cubeModels_);
    drawBonuses(device, game, t);
    if (frame.screens.screen == Screen::Paused) {
        drawSign(device, pauseModel_, t);
    } else if (frame.screens.screen == Screen::GameOver) {
        drawSign(device, gameOverModel_, t);
    }
}

void Scene::drawHudLabels(Device& device) {
    drawPicture(device, levelLabel_, kLevelLabel.x, kLevelLabel.y, kLevelLabel.w, kLevelLabel.h);
    drawPicture(device, timeLabel_, kTimeLabel.x, kTimeLabel.y, kTimeLabel.w, kTimeLabel.h);
    drawPicture(device, scoresLabel_, kScoresLabel.x, kScoresLabel.y, kScoresLabel.w,
                kScoresLabel.h);
    drawPicture(device, nextLabel_, kNextLabel.x, kNextLabel.y, kNextLabel.w, kNextLabel.h);
}

// The numbers under their labels, then the next-piece preview.
void Scene::drawHud(Device& device, const GameState& game, float t) {
    // The numbers share the labels' layout only through these positions. At z = 60, 65 units from
    // the eye, the view is about 53.8 units high, so y = 14 lies about 0.24 of the way down, below
    // the level label that ends at 0.175.
    formatNumber(text1_, game.level);
    drawText(device, kHudGreen, -28.0f, 14.0f, 60.0f, text1_, false);
    formatGameTime(text2_, game.gameSeconds);
    drawText(device, kHudGreen, -28.0f, 3.0f, 60.0f, text2_, false);
    formatNumber(text3_, game.score);
    drawText(device, kHudGreen, 22.0f, 14.0f, 60.0f, text3_, false);
    // Kind 0 means no piece has been previewed yet.
    if (isPieceKind(game.nextPieceKind) && isCubeColour(game.nextPieceColour)) {
        drawFigure(device, cubeModels_, game.nextPieceKind, game.nextPieceColour,
                   {10.0f, 1.0f, kWellDepth}, {kPi, 0.5f * std::sin(1.5f * t), 0.0f}, 1.0f);
    }
}

void Scene::drawBonuses(Device& device, const GameState& game, float t) {
    // The order has to match bonusModels_: entry 0 is drawn for the score bonus and entry 1 for
    // the clear-all bonus.
    const BonusObject* bonuses[kBonusModels] = {&game.scoreBonus, &game.clearAllBonus};
    for (int which = 0; which < kBonusModels; ++which) {
        const BonusObject& bonus = *bonuses[which];
        if (!bonus.active) {
            continue;
        }
        device.lightEnable(1, true);
        device.lightEnable(2, true);
        drawBonus(device, bonusModels_[which], bonus.column, bonus.row, t);
        device.lightEnable(1, false);
        device.lightEnable(2, false);
    }
}

// The sign swings up to 0.5 radians either way, a full swing taking about 8.8 units of t. At z =
// 15 it stands nearer than the well at 22.
void Scene::drawSign(Device& device, const MeshModel& sign, float t) {
    device.setTransform(TransformKind::World, matrixRotationX(-kPi / 2.0f) *
                                                  matrixRotationY(0.5f * std::sin(0.7142857f * t)) *
                                                  matrixTranslation(0.0f, 0.0f, 15.0f));
    device.lightEnable(1, true);
    drawModel(device, sign);
    device.lightEnable(1, false);
}

void Scene::drawHighScores(Device& device, const SceneFrame& frame, Layer layer) {
    // The mode indexes both the pictures and the score tables, so a value out of range shows the
    // nearest valid mode in both.
    const int mode = clampIndex(frame.game.gameMode, kGameModes);
    const ScoreBoard& board = frame.records.scores;
    if (layer == Layer::Beneath) {
        drawPicture(device, menuPictures_[kMenuHighScores], kScreenTitle.x, kScreenTitle.y,
                    kScreenTitle.w, kScreenTitle.h);
        drawPicture(device, modePictures_[mode], kScoresMode.x, kScoresMode.y, kScoresMode.w,
                    kScoresMode.h);
        drawPicture(device, listPanel_, kScoresList.x, kScoresList.y, kScoresList.w, kScoresList.h);
        return;
    }
    device.lightEnable(1, true);
    for (int i = 0; i < kScoreTableEntries; ++i) {
        const ScoreEntry& entry = board.scoreTables[mode][i];
        const bool entering = board.nameEntryActive && i == board.scoreRank;
        formatHighScoreRow(text1_, i, entry.nameText(), entry.score, entering);
        // The row being typed pulses in red between 0.5 and 1.0. The others keep the list colour.
        const Color colour = entering
                                 ? Color{0.75f + 0.25f * std::sin(3.0f * frame.t), 0.0f, 0.0f, 1.0f}
                                 : kListGreen;
        drawText(device, colour, 0.0f, 7.0f - 3.3f * i, 63.0f, text1_, true);
    }
    device.lightEnable(1, false);
}

void Scene::drawGameInfo(Device& device, const SceneFrame& frame, Layer layer) {
    if (layer == Layer::Beneath) {
        drawPicture(device, menuPictures_[kMenuGameInfo], kScreenTitle.x, kScreenTitle.y,
                    kScreenTitle.w, kScreenTitle.h);
        drawPicture(device, listPanel_, kInfoList.x, kInfoList.y, kInfoList.w, kInfoList.h);
        return;
    }
    const GameInfo& info = frame.records.gameInfo;
    // clampIndex stops one below its count, so the added 1 lets a full list of kGameInfoMaxLines
    // through. A negative count gives no lines.
    const int count = clampIndex(info.gameInfoLineCount, kGameInfoMaxLines + 1);
    for (int i = 0; i < count; ++i) {
        const std::string_view line = info.line(i);
        // A string_view need not end in a zero, so its length limits what is read. A line too long
        // for text1_ is cut to fit.
        std::snprintf(text1_, kTextBufferSize, "%.*s", static_cast<int>(line.size()), line.data());
        drawText(device, kListGreen, 0.0f, 23.0f - 3.2f * i, 95.0f, text1_, true);
    }
}
