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

int drawCube(Device& device, const CubeModels& cubeModels, int colour, const Matrix& world) {
    const int result = device.setTransform(TransformKind::World, world);
    if (result < 0) {
        return result;
    }
    // A stray colour is skipped rather than read past the models.
    if (isCubeColour(colour)) {
        drawModel(device, cubeModels[static_cast<std::size_t>(colour)]);
    }
    return kDeviceOk;
}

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
    if (well.pieceFalling) {
        for (const Cell& cell : well.piece) {
            const int result =
                drawCube(device, cubeModels, cell.colour, pieceCubeWorld(cell, well.piece[0]));
            if (result < 0) {
                return result;
            }
        }
    }
    for (const Cell& cell : well.landed) {
        const int result = drawCube(device, cubeModels, cell.colour, landedCubeWorld(cell));
        if (result < 0) {
            return result;
        }
    }
    return kDeviceOk;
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
    for (const Cell& cell : well.clearing) {
        const Vector3 centre = cellCentre(cell.column, cell.row);
        drawCube(device, cubeModels, cell.colour,
                 matrixTranslation(centre.x, centre.y - down, centre.z - toward));
    }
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
    for (const CellOffset& offset : pieceShape(kind)) {
        const Matrix world =
            matrixTranslation(static_cast<float>(offset.dx), static_cast<float>(offset.dy), 0.0f) *
            turn;
        drawCube(device, cubeModels, colour, world);
    }
}

void drawBonus(Device& device, const MeshModel& model, int column, int row, float t) {
    const Vector3 centre = cellCentre(column, row);
    device.setTransform(TransformKind::World,
                        matrixRotationX(-kPi / 2.0f) * matrixRotationY(kBonusSpin * t) *
                            matrixTranslation(centre.x, centre.y + kBonusLift, centre.z));
    drawModel(device, model);
}
