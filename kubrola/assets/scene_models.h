#pragma once

#include <string>

#include "mesh.h"

// The well, the two bonus objects, the two title parts and the pause and game-over signs,
// with the textures they name, into folder.
bool writeSceneModels(const std::string& folder);

// The well as the game places it: built in world units around the 12 x 20 cells, then
// carried into the model's own frame.
Mesh glassWell();
