/*
 * Reads a mesh file through Assimp and flattens it into one vertex array and one index array that
 * all materials share. readMeshFile first turns each material into a subset, then walks the
 * materials again and appends the parts that use each one, so the triangles of a subset form one
 * contiguous index range. Subsets and ranges run in parallel: entry i of both belongs to material
 * i.
 */
#include "platform/device/mesh_file.h"

#include <assimp/material.h>
#include <assimp/mesh.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>

namespace {

Color toColor(const aiColor4D& c) {
    return Color{c.r, c.g, c.b, c.a};
}

// Each colour is reset to opaque black before its read, so nothing carries over from the one
// before. A property that cannot be read leaves the subset's default in place.
MeshSubset readSubset(const aiMaterial& source) {
    MeshSubset subset;
    aiColor4D colour(0.0f, 0.0f, 0.0f, 1.0f);
    if (aiGetMaterialColor(&source, AI_MATKEY_COLOR_DIFFUSE, &colour) == AI_SUCCESS) {
        subset.material.diffuse = toColor(colour);
    }
    colour = aiColor4D(0.0f, 0.0f, 0.0f, 1.0f);
    if (aiGetMaterialColor(&source, AI_MATKEY_COLOR_SPECULAR, &colour) == AI_SUCCESS) {
        subset.material.specular = toColor(colour);
    }
    colour = aiColor4D(0.0f, 0.0f, 0.0f, 1.0f);
    if (aiGetMaterialColor(&source, AI_MATKEY_COLOR_EMISSIVE, &colour) == AI_SUCCESS) {
        subset.material.emissive = toColor(colour);
    }
    float power = 0.0f;
    if (aiGetMaterialFloat(&source, AI_MATKEY_SHININESS, &power) == AI_SUCCESS) {
        subset.material.power = power;
    }
    aiString texture;
    if (source.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS) {
        subset.textureFile = texture.C_Str();
    }
    return subset;
}

void appendMesh(const aiMesh& mesh, MeshData& data) {
    // Part indices count from the part's own first vertex and are shifted by the vertices already
    // stored: with 192 floats present, base is 24 and index 5 becomes 29.
    const auto base = static_cast<std::uint32_t>(data.vertices.size() / kMeshVertexFloats);
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        const aiVector3D& p = mesh.mVertices[v];
        // Missing normals or texture coordinates become zeros, which keeps the stride at
        // kMeshVertexFloats.
        const aiVector3D n = mesh.mNormals != nullptr ? mesh.mNormals[v] : aiVector3D(0, 0, 0);
        const aiVector3D uv =
            mesh.mTextureCoords[0] != nullptr ? mesh.mTextureCoords[0][v] : aiVector3D(0, 0, 0);
        data.vertices.insert(data.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3) {
            continue;  // points and lines left over after triangulation
        }
        for (unsigned k = 0; k < 3; ++k) {
            if (face.mIndices[k] < mesh.mNumVertices) {
                data.indices.push_back(base + face.mIndices[k]);
            } else {
                // An out-of-range index falls back to the part's first vertex, so the index count
                // stays a multiple of three.
                data.indices.push_back(base);
            }
        }
    }
}

}  // namespace

bool readMeshFile(const std::string& path, MeshData& data) {
    data = MeshData{};
    Assimp::Importer importer;
    // Assimp turns .x data right-handed on import; converting back keeps the file's own
    // left-handed positions, clockwise front faces and top-down texture coordinates.
    const aiScene* scene =
        importer.ReadFile(path, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                    aiProcess_PreTransformVertices | aiProcess_ConvertToLeftHanded |
                                    aiProcess_SortByPType);
    if (scene == nullptr || scene->mNumMeshes == 0) {
        return false;
    }
    // The importer owns the scene and frees it on return, so everything needed is copied into
    // data.
    data.subsets.reserve(scene->mNumMaterials);
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
        data.subsets.push_back(readSubset(*scene->mMaterials[i]));
    }
    data.ranges.resize(data.subsets.size());
    // Subset i draws every part that uses material i, so parts are grouped by material.
    for (unsigned material = 0; material < scene->mNumMaterials; ++material) {
        // A first material with 12 triangles gets first 0 and count 36, and the next starts at 36.
        // A material no part uses keeps an empty range, so later subset numbers do not shift.
        data.ranges[material].first = static_cast<std::uint32_t>(data.indices.size());
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            if (scene->mMeshes[m]->mMaterialIndex == material) {
                appendMesh(*scene->mMeshes[m], data);
            }
        }
        data.ranges[material].count =
            static_cast<std::uint32_t>(data.indices.size()) - data.ranges[material].first;
    }
    if (data.indices.empty()) {
        data = MeshData{};
        return false;
    }
    return true;
}
