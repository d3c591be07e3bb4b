#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/device.h"

// Geometry of a .x file flattened for drawing: interleaved position, normal and texture
// coordinates (kMeshVertexFloats floats per vertex) in the file's left-handed space, triangles
// grouped by subset.
inline constexpr int kMeshVertexFloats = 8;

struct IndexRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct MeshData {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<IndexRange> ranges;  // one per subset
    std::vector<MeshSubset> subsets;
};

// Reads a mesh file through Assimp; false (data empty) when it cannot be read or holds no
// triangles.
bool readMeshFile(const std::string& path, MeshData& data);
