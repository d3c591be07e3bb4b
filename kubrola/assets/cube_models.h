#pragma once

#include <string>

#include "mesh.h"

// Width of a cube model: one cell of the well.
constexpr float kCubeSize = 1.0f;

// A bevelled cube of kCubeSize centred on the origin, textured with `texture`.
Mesh bevelledCube(const std::string& name, const Material& material, float bevel);

// The seven cube looks "cell_1.x" .. "cell_7.x" with their textures into folder.
bool writeCubeModels(const std::string& folder);
