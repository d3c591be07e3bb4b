#include "shell/cell_animations.h"

#include <cmath>
#include <numbers>

#include "game/animation.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kWellCentreColumn = 6.5f;
constexpr float kWellCentreRow = 10.5f;
constexpr float kWellDepth = 22.0f;
// Cleared cubes fly this far along the arc of their effect.
constexpr float kClearFlight = 20.0f;
constexpr float kBonusLift = 0.55f;
constexpr float kBonusSpin = 2.0f;

// The cubes of one draw grouped by colour, each group in the order the cubes were added, so
// every colour is drawn as one batch. Fixed capacity: a frame allocates nothing. Cubes are
// counted first, then placed; a stray colour is skipped rather than read past the models.
class CubeBatches {
public:
    void count(int colour) {
        if (isCubeColour(colour)) {
            ++sizes_[static_cast<std::size_t>(colour)];
        }
    }

    // Called once, after every count and before the first place.
    void layOut() {
        int next = 0;
        for (std::size_t c = 0; c < kCubeColours; ++c) {
            starts_[c] = next;
            next += sizes_[c];
            placed_[c] = 0;
        }
    }

    void place(int colour, const Matrix& world) {
        if (!isCubeColour(colour)) {
            return;
        }
        const auto c = static_cast<std::size_t>(colour);
        if (placed_[c] < sizes_[c]) {
            worlds_[static_cast<std::size_t>(starts_[c] + placed_[c]++)] = world;
        }
    }

    // One batched model draw per colour, colour 0 first; the first failure stops the drawing.
    int draw(Device& device, const CubeModels& cubeModels) const {
        for (std::size_t c = 0; c < kCubeColours; ++c) {
            const int result =
                drawModelInstances(device, cubeModels[c], worlds_.data() + starts_[c], placed_[c]);
            if (result < 0) {
                return result;
            }
        }
        return kDeviceOk;
    }

private:
    // The piece and a full well; the clearing list holds no more than a full well.
    static constexpr std::size_t kCapacity = kPieceCubes + kLandedCapacity;
    static_assert(kClearingCapacity <= kCapacity);

    std::array<Matrix, kCapacity> worlds_;
    std::array<int, kCubeColours> sizes_{};
    std::array<int, kCubeColours> starts_{};
    std::array<int, kCubeColours> placed_{};
};

// A piece cube: its offset from cube 0 (y up), the running animations about cube 0, then cube
// 0's cell. The turn starts a quarter turn counter-clockwise and ends in the new orientation.
Matrix pieceCubeWorld(const Cell& cell, const Cell& first) {
    Matrix world = matrixTranslation(static_cast<float>(cell.column - first.column),
                                     static_cast<float>(first.row - cell.row), 0.0f);
    if (cell.rotating) {
        world = world * matrixRotationZ((1.0f - cell.rotateProgress) * kPi / 2.0f);
    }
    if (cell.slidingLeft) {
        world = world * matrixTranslation(1.0f - cell.slideLeftProgress, 0.0f, 0.0f);
    }
    if (cell.slidingRight) {
        world = world * matrixTranslation(-(1.0f - cell.slideRightProgress), 0.0f, 0.0f);
    }
    if (cell.dropping) {
        world = world * matrixTranslation(0.0f, 1.0f - cell.dropProgress, 0.0f);
    }
    const Vector3 anchor = cellCentre(first.column, first.row);
    return world * matrixTranslation(anchor.x, anchor.y, anchor.z);
}

Matrix landedCubeWorld(const Cell& cell) {
    const Vector3 centre = cellCentre(cell.column, cell.row);
    const float sink = cell.dropping ? 1.0f - cell.dropProgress : 0.0f;
    return matrixTranslation(centre.x, centre.y + sink, centre.z);
}

}  // namespace

Vector3 cellCentre(int column, int row) {
    return Vector3{static_cast<float>(column) - kWellCentreColumn,
                   kWellCentreRow - static_cast<float>(row), kWellDepth};
}

int drawWellCubes(Device& device, GameState& game, const CubeModels& cubeModels) {
    advanceAnimations(game);
    const Well& well = game.well;
    CubeBatches batches;
    if (well.pieceFalling) {
        for (const Cell& cell : well.piece) {
            batches.count(cell.colour);
        }
    }
    for (const Cell& cell : well.landed) {
        batches.count(cell.colour);
    }
    batches.layOut();
    if (well.pieceFalling) {
        for (const Cell& cell : well.piece) {
            batches.place(cell.colour, pieceCubeWorld(cell, well.piece[0]));
        }
    }
    for (const Cell& cell : well.landed) {
        batches.place(cell.colour, landedCubeWorld(cell));
    }
    return batches.draw(device, cubeModels);
}

void drawClearingEffect(Device& device, const GameState& game, const CubeModels& cubeModels) {
    const Well& well = game.well;
    // The progress is an angle along the flight; it may pass 1.0 on the effect's last frame.
    const float p = well.clearEffectProgress;
    if (!std::isfinite(p)) {
        return;
    }
    const float down = kClearFlight * (1.0f - std::cos(p));
    const float toward = kClearFlight * std::sin(p);
    CubeBatches batches;
    for (const Cell& cell : well.clearing) {
        batches.count(cell.colour);
    }
    batches.layOut();
    for (const Cell& cell : well.clearing) {
        const Vector3 centre = cellCentre(cell.column, cell.row);
        batches.place(cell.colour, matrixTranslation(centre.x, centre.y - down, centre.z - toward));
    }
    batches.draw(device, cubeModels);
}

void drawFigure(Device& device, const CubeModels& cubeModels, int kind, int colour,
                const Vector3& position, const Vector3& angles, float scale) {
    Matrix turn;
    if (scale != 1.0f) {
        turn = turn * matrixScaling(scale, scale, scale);
    }
    if (angles.x != 0.0f) {
        turn = turn * matrixRotationX(angles.x);
    }
    if (angles.y != 0.0f) {
        turn = turn * matrixRotationY(angles.y);
    }
    if (angles.z != 0.0f) {
        turn = turn * matrixRotationZ(angles.z);
    }
    turn = turn * matrixTranslation(position.x, position.y, position.z);
    // Table offsets grow downward; used with y up, the unturned figure is mirrored vertically.
    const PieceShape& shape = pieceShape(kind);
    std::array<Matrix, kPieceCubes> worlds;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        worlds[i] = matrixTranslation(static_cast<float>(shape[i].dx),
                                      static_cast<float>(shape[i].dy), 0.0f) *
                    turn;
    }
    // A stray colour is skipped rather than read past the models.
    if (isCubeColour(colour)) {
        drawModelInstances(device, cubeModels[static_cast<std::size_t>(colour)], worlds.data(),
                           kPieceCubes);
    }
}

void drawBonus(Device& device, const MeshModel& model, int column, int row, float t) {
    const Vector3 centre = cellCentre(column, row);
    device.setTransform(TransformKind::World,
                        matrixRotationX(-kPi / 2.0f) * matrixRotationY(kBonusSpin * t) *
                            matrixTranslation(centre.x, centre.y + kBonusLift, centre.z));
    drawModel(device, model);
}
