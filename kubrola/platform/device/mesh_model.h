#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/device.h"

// One loaded .x model: its mesh and, per subset, the material and the texture (empty where the
// subset has none or its picture failed to load).
struct MeshModel {
    Mesh mesh;
    std::vector<Material> materials;
    std::vector<Texture> textures;
    std::uint32_t materialCount = 0;
};

// Where the picture a mesh file names for a subset is found: in folder, with the file's
// backslashes turned into the platform separator.
std::string meshTexturePath(const std::string& folder, std::string file);

// Clears the model, then loads the mesh at path. Each subset's ambient colour is set to its
// diffuse colour and its texture is loaded from textureFolder + "/" + the file's texture name
// (backslashes become the platform separator). Only a failing mesh load fails.
int loadModel(Device& device, MeshModel& model, const std::string& path,
              const std::string& textureFolder = "Graphics");

// For each subset in order: its material, its texture on stage 0 (none allowed), its triangles.
void drawModel(Device& device, const MeshModel& model);

// drawModel once per world transform of worlds[0..count): for each subset in order its
// material and texture, then that subset under every world at once. Returns the first failure
// of a subset draw; nothing after it is drawn.
int drawModelInstances(Device& device, const MeshModel& model, const Matrix* worlds, int count);

// Releases everything the model holds and clears it; a second call does nothing.
void releaseModel(MeshModel& model);
