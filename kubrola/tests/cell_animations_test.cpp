/*
 * Checks how cubes are placed, animated and batched by running the drawing functions against a
 * recording device and reading back the world matrices it received. A test fills the game state,
 * calls one draw function per simulated frame, then turns the recorded calls into colours and
 * positions with the fixture's helper. Drawing also advances the animations, so the number and
 * order of draw calls in a test decide the expected positions. Step sizes follow from the frame
 * rate, which the tests set to odd values to reach a chosen point of an animation in one frame.
 */
#include "shell/cell_animations.h"

#include <gtest/gtest.h>

#include "allocation_counter.h"

#include <cmath>
#include <numbers>

#include "platform/device/recording_device.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// One cube as the device saw it. The colour stays -1 when the drawn mesh belongs to none of the
// cube models, so a wrong mesh shows up as a colour mismatch.
struct DrawnCube {
    int colour = -1;
    Vector3 at;
    Matrix world;
};

// GoogleTest builds a new fixture for each test, so game state, models and recorded calls never
// carry over from one test to the next.
class CellAnimationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int colour = 0; colour < kCubeColours; ++colour) {
            // Model files are numbered from 1 while colours count from 0: colour 0 loads cell_1.x.
            // Ids of the loaded meshes are what later ties a draw call back to its colour.
            ASSERT_EQ(
                loadModel(device_, cubes_[colour], "cell_" + std::to_string(colour + 1) + ".x"),
                kDeviceOk);
        }
        game_.frameRate = 60.0f;
        game_.fallSpeed = 2.0f;
        // Drops whatever loading the models recorded, so that tests see only calls made by the
        // drawing code.
        device_.calls.clear();
    }

    // Every cube drawn since the last call, in order (each instance of a batch in turn), with
    // its colour found by its model.
    std::vector<DrawnCube> drawn() {
        std::vector<DrawnCube> result;
        for (const RecordedCall& call : device_.calls) {
            if (call.kind != CallKind::DrawSubset && call.kind != CallKind::DrawSubsetInstances) {
                continue;
            }
            DrawnCube cube;
            for (int colour = 0; colour < kCubeColours; ++colour) {
                if (cubes_[colour].mesh.id() == call.id) {
                    cube.colour = colour;
                }
            }
            // A single draw carries its matrix in world, a batch carries one per instance in
            // worlds; both become a list here so one loop handles them.
            const std::vector<Matrix> worlds =
                call.kind == CallKind::DrawSubset ? std::vector<Matrix>{call.world} : call.worlds;
            for (const Matrix& world : worlds) {
                cube.world = world;
                // The model's origin sent through the world matrix gives the cube's centre, with
                // every offset and rotation already applied.
                cube.at = transformCoord({}, world);
                result.push_back(cube);
            }
        }
        // Reading consumes the record, including calls that were not draws. A test that also needs
        // callsOf must use it before this helper, and a repeated call without new drawing returns
        // nothing.
        device_.calls.clear();
        return result;
    }

    Cell cell(int column, int row, int colour = 0) {
        Cell c;
        c.column = column;
        c.row = row;
        c.colour = colour;
        return c;
    }

    // A falling piece of kind 2 with cube 0 at (6, 5): cells (6,5), (7,5), (6,6), (6,7).
    void placePiece() {
        const int offsets[4][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 2}};
        for (int i = 0; i < 4; ++i) {
            // Rows count downward, so the offset {0, 2} gives row 7, which lies two units lower on
            // screen than row 5. All four cubes share colour 3 and so come back in piece order.
            game_.well.piece[i] = cell(6 + offsets[i][0], 5 + offsets[i][1], 3);
        }
        game_.well.pieceFalling = true;
    }

    RecordingDevice device_;
    CubeModels cubes_;
    GameState game_;
};

// The default tolerance absorbs float rounding; the turn and flight tests pass a wider one.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

// Columns and rows count from 1 and the well is centred on the origin: x = column - 6.5 and y =
// 10.5 - row. Column 6, row 10 therefore gives (-0.5, 0.5), with z fixed at 22.
TEST(CellCentre, MapsTheGridOntoTheWellPlane) {
    struct Case {
        int column, row;
        Vector3 centre;
    };
    const Case cases[] = {
        {1, 1, {-5.5f, 9.5f, 22}},   {12, 1, {5.5f, 9.5f, 22}},  {1, 20, {-5.5f, -9.5f, 22}},
        {12, 20, {5.5f, -9.5f, 22}}, {6, 10, {-0.5f, 0.5f, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.column << "," << c.row);
        expectNear(cellCentre(c.column, c.row), c.centre);
    }
}

TEST_F(CellAnimationsTest, LandedCubesAreDrawnAtTheirCellsWithTheirColour) {
    game_.well.landed.pushBack(cell(1, 20, 0));
    game_.well.landed.pushBack(cell(12, 1, 6));
    game_.well.piece[0] = cell(1, 20, 0);  // the last piece, already landed
    game_.well.pieceFalling = false;
    EXPECT_EQ(drawWellCubes(device_, game_, cubes_), kDeviceOk);
    const auto cubes = drawn();
    ASSERT_EQ(cubes.size(), 2u) << "a landed piece is drawn once, as landed cubes";
    expectNear(cubes[0].at, {-5.5f, -9.5f, 22});
    EXPECT_EQ(cubes[0].colour, 0);
    expectNear(cubes[1].at, {5.5f, 9.5f, 22});
    EXPECT_EQ(cubes[1].colour, 6);
}

TEST_F(CellAnimationsTest, AFullWellIsDrawnAsOneBatchPerColourWithEveryCubeOnce) {
    for (int row = 1; row <= kWellRows; ++row) {
        for (int column = 1; column <= kWellColumns; ++column) {
            // The formula varies the colour along rows and between them, and the check below
            // recomputes it from the drawn position alone, so a cube drawn in the wrong colour
            // cannot pass unnoticed.
            game_.well.landed.pushBack(cell(column, row, (row * 5 + column) % kCubeColours));
        }
    }
    placePiece();
    ASSERT_EQ(drawWellCubes(device_, game_, cubes_), kDeviceOk);
    EXPECT_EQ(device_.callsOf(CallKind::DrawSubset).size(), 0u);
    const auto batches = device_.callsOf(CallKind::DrawSubsetInstances);
    ASSERT_EQ(batches.size(), static_cast<std::size_t>(kCubeColours));
    for (const RecordedCall& batch : batches) {
        EXPECT_EQ(batch.world, Matrix{}) << "the world transform state is left alone";
    }
    const auto cubes = drawn();
    ASSERT_EQ(cubes.size(), kLandedCapacity + kPieceCubes);
    // Each landed cell once, at its centre and with its own colour; the piece cubes first in
    // their colour's batch, in piece order.
    int seen[kWellRows + 1][kWellColumns + 1] = {};
    int pieceSeen = 0;
    for (const DrawnCube& cube : cubes) {
        // Inverts the cell centre formula: x = -5.5 gives column 1, and y = -9.5 gives row 20.
        // Rounding removes float error before the number is used as an index.
        const int column = static_cast<int>(std::lround(cube.at.x + 6.5f));
        const int row = static_cast<int>(std::lround(10.5f - cube.at.y));
        // Must stop the test rather than just report, because the values index the array below.
        ASSERT_TRUE(column >= 1 && column <= kWellColumns && row >= 1 && row <= kWellRows);
        expectNear(cube.at, cellCentre(column, row));
        // The piece overlaps cells that also hold landed cubes, so position cannot tell them
        // apart. Order does: the first four cubes of colour 3 are taken as the piece, and later
        // ones count as landed.
        if (cube.colour == 3 && pieceSeen < kPieceCubes) {
            const Cell& piece = game_.well.piece[pieceSeen++];
            EXPECT_EQ(column, piece.column);
            EXPECT_EQ(row, piece.row);
            continue;
        }
        EXPECT_EQ(cube.colour, (row * 5 + column) % kCubeColours);
        ++seen[row][column];
    }
    EXPECT_EQ(pieceSeen, kPieceCubes);
    for (int row = 1; row <= kWellRows; ++row) {
        for (int column = 1; column <= kWellColumns; ++column) {
            EXPECT_EQ(seen[row][column], 1) << column << "," << row;
        }
    }
}

TEST_F(CellAnimationsTest, AnimationsLastTheirFrameCountsAtSixtyFramesPerSecond) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so the table needs no
        // std::function.
        void (*start)(Cell&);
        bool (*running)(const Cell&);
        int frames;
    };
    // Counts are the frame rate divided by the speed in cells per second: 60 / 12 = 5 for a slide
    // and 60 / 2 = 30 for a drop. The turn's 6 frames mean a tenth of a second.
    const Case cases[] = {
        {"slide left", [](Cell& c) { c.slidingLeft = true; },
         [](const Cell& c) { return c.slidingLeft != 0; }, 5},
        {"slide right", [](Cell& c) { c.slidingRight = true; },
         [](const Cell& c) { return c.slidingRight != 0; }, 5},
        {"turn", [](Cell& c) { c.rotating = true; }, [](const Cell& c) { return c.rotating != 0; },
         6},
        {"drop at fall speed 2", [](Cell& c) { c.dropping = true; },
         [](const Cell& c) { return c.dropping != 0; }, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the piece from new cells, so flags left by the previous case cannot affect this
        // one.
        placePiece();
        for (Cell& cube : game_.well.piece) {
            c.start(cube);
        }
        int frames = 0;
        // The cap of 100 ends the loop if an animation never clears its flag; the count then fails
        // the comparison instead of hanging the run.
        while (c.running(game_.well.piece[0]) && frames < 100) {
            drawWellCubes(device_, game_, cubes_);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(CellAnimationsTest, SlidingLeftWhileDroppingOffsetsEachPartAtItsOwnRate) {
    placePiece();
    for (Cell& cube : game_.well.piece) {
        cube.slidingLeft = true;
        cube.dropping = true;
    }
    drawWellCubes(device_, game_, cubes_);
    const auto cubes = drawn();
    ASSERT_EQ(cubes.size(), 4u);
    // The cell already holds the destination, so a slide to the left starts one unit to the right
    // and shrinks toward zero. After one frame 1 - 0.2 = 0.8 remains sideways, and about 0.967
    // upward for the drop.
    const float left = 1.0f - 12.0f / 60.0f;
    const float drop = 1.0f - 2.0f / 60.0f;
    for (int i = 0; i < 4; ++i) {
        const Vector3 home = cellCentre(game_.well.piece[i].column, game_.well.piece[i].row);
        expectNear(cubes[i].at, {home.x + left, home.y + drop, 22});
        EXPECT_EQ(cubes[i].colour, 3);
    }
}

TEST_F(CellAnimationsTest, TurnStartsAQuarterTurnCounterClockwiseAboutCubeZero) {
    placePiece();
    for (Cell& cube : game_.well.piece) {
        cube.rotating = true;
    }
    // The step is inversely proportional to the frame rate, so a huge rate leaves practically the
    // full quarter turn to go, within the 1e-3 tolerance.
    game_.frameRate = 1.0e7f;  // the first frame barely moves the turn
    drawWellCubes(device_, game_, cubes_);
    auto cubes = drawn();
    ASSERT_EQ(cubes.size(), 4u);
    const Vector3 pivot = cellCentre(6, 5);
    // Offsets from cube 0 with y up: (1, 0), (0, -1), (0, -2), each turned by +90 degrees.
    expectNear(cubes[0].at, pivot, 1e-3f);
    expectNear(cubes[1].at, {pivot.x, pivot.y + 1, 22}, 1e-3f);
    expectNear(cubes[2].at, {pivot.x + 1, pivot.y, 22}, 1e-3f);
    expectNear(cubes[3].at, {pivot.x + 2, pivot.y, 22}, 1e-3f);

    // A turn takes a tenth of a second, which is two frames at this rate; one frame covers half of
    // it.
    game_.frameRate = 20.0f;  // halfway: 45 degrees still to go
    drawWellCubes(device_, game_, cubes_);
    cubes = drawn();
    const float a = (1.0f - 0.5f) * kPi / 2;
    expectNear(cubes[1].at, {pivot.x + std::cos(a), pivot.y + std::sin(a), 22}, 1e-3f);
}

TEST_F(CellAnimationsTest, LandedCubeSinksIntoItsCellAtTheLandedRate) {
    Cell c = cell(3, 18, 2);
    c.dropping = true;
    c.slidingLeft = true;  // a leftover slide has no effect once landed
    game_.well.landed.pushBack(c);
    game_.frameRate = 6.0f;  // 1.5 / 6 = a quarter row per frame
    drawWellCubes(device_, game_, cubes_);
    auto cubes = drawn();
    ASSERT_EQ(cubes.size(), 1u);
    expectNear(cubes[0].at, {-3.5f, -7.5f + 0.75f, 22});
    // The first frame left 0.75 of a row; three more steps of 0.25 bring it to exactly zero, which
    // clears the flag.
    for (int i = 0; i < 3; ++i) {
        drawWellCubes(device_, game_, cubes_);
    }
    EXPECT_FALSE(game_.well.landed[0].dropping);
    cubes = drawn();
    // The record now holds three frames of the same cube, and the last entry is the final one.
    expectNear(cubes.back().at, {-3.5f, -7.5f, 22});
}

TEST_F(CellAnimationsTest, ClearedCubesFlyTowardTheViewerAndDownThenVanish) {
    game_.well.clearing.pushBack(cell(1, 20, 4));
    game_.well.clearing.pushBack(cell(12, 20, 5));
    game_.well.clearEffectProgress = 0.0f;
    game_.frameRate = 1.5f;  // the whole flight in one frame: p = 1
    drawWellCubes(device_, game_, cubes_);
    // Discards the well's own draws so that the next read holds only flying cubes.
    drawn();
    drawClearingEffect(device_, game_, cubes_);
    auto cubes = drawn();
    ASSERT_EQ(cubes.size(), 2u);
    // At p = 1 the path has dropped 20 * (1 - cos 1) = 9.1939 and come forward 20 * sin 1 =
    // 16.8294. The frame that reaches the end is still drawn; the cubes vanish on the next one.
    expectNear(cubes[0].at, {-5.5f, -9.5f - 9.1939f, 22 - 16.8294f}, 1e-3f);
    expectNear(cubes[1].at, {5.5f, -9.5f - 9.1939f, 22 - 16.8294f}, 1e-3f);
    EXPECT_EQ(cubes[1].colour, 5);

    drawWellCubes(device_, game_, cubes_);
    drawClearingEffect(device_, game_, cubes_);
    EXPECT_TRUE(drawn().empty());
    EXPECT_TRUE(game_.well.clearing.empty());
    EXPECT_FLOAT_EQ(game_.well.clearEffectProgress, 1.0f);
}

TEST_F(CellAnimationsTest, TwoClearedRowsFlyTogetherWhileTheCubesAboveSinkTheirLastRow) {
    for (int column = 1; column <= kWellColumns; ++column) {
        game_.well.landed.pushBack(cell(column, 18, 1));
        game_.well.landed.pushBack(cell(column, 20, 2));
    }
    game_.well.landed.pushBack(cell(3, 19, 5));  // above row 20 only: one row down
    game_.well.landed.pushBack(cell(5, 17, 6));  // above both: two rows down
    ASSERT_EQ(game_.well.clearFullRows(), 2);

    drawWellCubes(device_, game_, cubes_);
    const auto landed = drawn();
    ASSERT_EQ(landed.size(), 2u);
    // Only the last row of the fall is animated, however many rows were removed: the cube from row
    // 17 starts at row 18, not 17. One frame at 1.5 rows per second leaves 0.975 of a row.
    const float sink = 1.0f - 1.5f / 60.0f;
    for (const DrawnCube& cube : landed) {
        if (cube.colour == 5) {
            expectNear(cube.at, {-3.5f, -9.5f + sink, 22});  // from row 19 toward row 20
        } else {
            expectNear(cube.at, {-1.5f, -8.5f + sink, 22});  // from row 18 toward row 19
        }
    }
    drawClearingEffect(device_, game_, cubes_);
    const auto flying = drawn();
    // Two full rows of 12 cubes.
    ASSERT_EQ(flying.size(), 24u);
    const float p = 1.5f / 60.0f;
    for (const DrawnCube& cube : flying) {
        // Colour 1 filled row 18 and colour 2 row 20, so the colour tells which height a flying
        // cube started from.
        const float homeY = cube.colour == 1 ? -7.5f : -9.5f;
        EXPECT_NEAR(cube.at.y, homeY - 20 * (1 - std::cos(p)), 1e-4f);
        EXPECT_NEAR(cube.at.z, 22 - 20 * std::sin(p), 1e-4f);
    }
}

TEST_F(CellAnimationsTest, WithoutAFrameRateEveryAnimationEndsAtOnceWithFiniteTransforms) {
    placePiece();
    for (Cell& cube : game_.well.piece) {
        cube.rotating = cube.slidingRight = cube.dropping = true;
    }
    game_.well.clearing.pushBack(cell(4, 19, 1));
    game_.well.clearEffectProgress = 0.0f;
    // A step computed by dividing by this rate would be infinite or not a number, and would spoil
    // the matrices.
    game_.frameRate = 0.0f;
    drawWellCubes(device_, game_, cubes_);
    drawClearingEffect(device_, game_, cubes_);
    const auto cubes = drawn();
    // Just the piece is drawn: the cleared cube's flight is over before it shows.
    ASSERT_EQ(cubes.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Vector3 home = cellCentre(game_.well.piece[i].column, game_.well.piece[i].row);
        expectNear(cubes[i].at, home);
        for (const auto& row : cubes[i].world.m) {
            for (float v : row) {
                EXPECT_TRUE(std::isfinite(v));
            }
        }
    }
    EXPECT_FALSE(game_.well.piece[0].dropping);
    EXPECT_TRUE(game_.well.clearing.empty());
}

TEST_F(CellAnimationsTest, FailingTransformStopsTheDrawingAndIsReturned) {
    for (int column = 1; column <= 5; ++column) {
        game_.well.landed.pushBack(cell(column, 20, 1));
    }
    // The two cubes ahead of the failing third transform are still drawn, and the error comes back
    // as a negative result.
    device_.failTransformAt = 3;
    EXPECT_LT(drawWellCubes(device_, game_, cubes_), 0);
    EXPECT_EQ(drawn().size(), 2u);
}

TEST_F(CellAnimationsTest, CubeWithAStrayColourIsSkipped) {
    // Colours on both sides of the valid range, 7 just above and -1 below. They are left out
    // without turning the result into an error or stopping the valid cube after them.
    game_.well.landed.pushBack(cell(1, 20, 7));
    game_.well.landed.pushBack(cell(2, 20, -1));
    game_.well.landed.pushBack(cell(3, 20, 2));
    EXPECT_EQ(drawWellCubes(device_, game_, cubes_), kDeviceOk);
    const auto cubes = drawn();
    ASSERT_EQ(cubes.size(), 1u);
    EXPECT_EQ(cubes[0].colour, 2);
}

TEST_F(CellAnimationsTest, PreviewFigureTurnedAboutXShowsThePieceAsInTheWell) {
    // The figure's offsets count downward like rows, but are used as y values, which point up.
    // Half a turn about x flips them: offset (0, 2) lands at y = 1 - 2 = -1.
    drawFigure(device_, cubes_, 2, 4, {10, 1, 22}, {kPi, 0, 0}, 1.0f);
    const auto cubes = drawn();
    ASSERT_EQ(cubes.size(), 4u);
    expectNear(cubes[0].at, {10, 1, 22});
    expectNear(cubes[1].at, {11, 1, 22});
    expectNear(cubes[2].at, {10, 0, 22});
    expectNear(cubes[3].at, {10, -1, 22});
    for (const DrawnCube& cube : cubes) {
        EXPECT_EQ(cube.colour, 4);
    }
}

TEST_F(CellAnimationsTest, FigureScalesThenTurnsAboutXThenYThenZThenMoves) {
    drawFigure(device_, cubes_, 2, 0, {1, 2, 3}, {0.3f, kPi / 2, 0.7f}, 2.0f);
    const auto cubes = drawn();
    ASSERT_EQ(cubes.size(), 4u);
    // Matrices apply from left to right. The cube's own offset comes first, so scaling also
    // doubles the spacing between cubes. Rotations do not commute, so three different angles
    // expose a changed order.
    const Matrix expected = matrixTranslation(1, 0, 0) * matrixScaling(2, 2, 2) *
                            matrixRotationX(0.3f) * matrixRotationY(kPi / 2) *
                            matrixRotationZ(0.7f) * matrixTranslation(1, 2, 3);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Compares the whole matrix, since cube 1 lies on the x axis and its position alone
            // would not reveal the turn about x.
            EXPECT_NEAR(cubes[1].world.m[r][c], expected.m[r][c], 1e-5f);
        }
    }
    // Unturned, the table's downward offsets point up: the figure is the mirror image.
    drawFigure(device_, cubes_, 2, 0, {0, 0, 0}, {0, 0, 0}, 1.0f);
    expectNear(drawn()[3].at, {0, 2, 0});
}

TEST_F(CellAnimationsTest, BonusStandsAboveItsCellAndSpinsAboutTheVerticalAxis) {
    MeshModel bonus;
    ASSERT_EQ(loadModel(device_, bonus, "bonus.x"), kDeviceOk);
    device_.calls.clear();
    drawBonus(device_, bonus, 1, 20, 0.0f);
    // Reads the calls directly because the fixture's helper knows the cube meshes only and would
    // report the bonus as colour -1.
    auto draws = device_.callsOf(CallKind::DrawSubset);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].id, bonus.mesh.id());
    // The bonus sits 0.55 above the cell centre: -9.5 + 0.55 = -8.95.
    expectNear(transformCoord({}, draws[0].world), {-5.5f, -8.95f, 22});

    device_.calls.clear();
    drawBonus(device_, bonus, 4, 7, 0.25f);
    draws = device_.callsOf(CallKind::DrawSubset);
    ASSERT_EQ(draws.size(), 1u);
    const Matrix expected =
        matrixRotationX(-kPi / 2) * matrixRotationY(0.5f) * matrixTranslation(-2.5f, 4.05f, 22);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(draws[0].world.m[r][c], expected.m[r][c], 1e-5f);
        }
    }
}

TEST_F(CellAnimationsTest, AFullFrameOfCubesAllocatesNothing) {
    for (int row = 1; row <= kWellRows; ++row) {
        for (int column = 1; column <= kWellColumns; ++column) {
            Cell c = cell(column, row, (row + column) % kCubeColours);
            // Keeps every landed cube animating, so the count covers the sinking path as well as
            // plain drawing.
            c.dropping = true;
            game_.well.landed.pushBack(c);
        }
    }
    placePiece();
    game_.well.clearing.pushBack(cell(1, 1));
    game_.well.clearEffectProgress = 0.0f;
    // Storing calls in the record would itself allocate and be counted against the drawing code.
    device_.recording = false;
    // Taken after all the setup, so only allocations made by the three draw calls enter the
    // difference.
    const long before = allocation_counter::count.load();
    drawWellCubes(device_, game_, cubes_);
    drawClearingEffect(device_, game_, cubes_);
    drawFigure(device_, cubes_, 5, 1, {10, 1, 22}, {kPi, 0.2f, 0}, 1.0f);
    EXPECT_EQ(allocation_counter::count.load() - before, 0);
}
