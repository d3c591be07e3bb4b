#pragma once

#include <array>

#include "game/game_state.h"
#include "platform/device/device.h"
#include "platform/device/mesh_model.h"

// Drawing of every cube of the game and of the two bonus objects. A cube of colour n is drawn
// with cubeModels[n] under a world transform made in row-vector order (in A * B, A acts first).
// The cubes of one call are drawn as one batch per colour (colour 0 first, list order within a
// colour): they are opaque and depth-tested, so the order between colours does not show.

using CubeModels = std::array<MeshModel, kCubeColours>;

// Centre of the cell at column 1..12, row 1..20 (row 1 on top): the well fills x -6..6 and
// y -10..10 in the plane z = 22, one world unit per cell.
Vector3 cellCentre(int column, int row);

// Advances every running animation by one frame (the vanishing effect's included), then draws
// the falling piece, when there is one, and every landed cube. Runs once per frame on the game
// screens, before drawClearingEffect. Returns the first failure of setting a cube's world
// transform, which stops the drawing.
int drawWellCubes(Device& device, GameState& game, const CubeModels& cubeModels);

// Draws the cubes of cleared rows flying toward the viewer and down, at the progress that
// drawWellCubes left; nothing once the effect has run out.
void drawClearingEffect(Device& device, const GameState& game, const CubeModels& cubeModels);

// The four cubes of a piece kind 1..7 as a free figure turning about its cell 0: offsets with
// y up, then scale, then turns about x, y and z (radians), then the move to position.
void drawFigure(Device& device, const CubeModels& cubeModels, int kind, int colour,
                const Vector3& position, const Vector3& angles, float scale);

// One bonus object standing 0.55 units above the centre of its cell, spinning at 2 radians per
// second about the vertical axis.
void drawBonus(Device& device, const MeshModel& model, int column, int row, float t);
