#pragma once

#include <string>

#include "mesh.h"

// The mesh as a text DirectX file ("xof 0303txt 0032"): materials first, then one Mesh with
// its normals, texture coordinates and per-face material list.
std::string xFileText(const Mesh& mesh);
