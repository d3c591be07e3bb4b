/*
 * Loads a mesh with its materials and textures into a MeshModel and draws it subset by subset
 * through a Device. The materials and textures filled by loadModel are parallel arrays of
 * materialCount entries, and both draw functions use one index for material, texture and subset.
 * Material and texture are device state, so they are set before each subset's draw.
 */
#include "platform/device/mesh_model.h"

#include <algorithm>

std::string meshTexturePath(const std::string& folder, std::string file) {
    // Folder "Graphics" and file "a\b.bmp" give "Graphics/a/b.bmp".
    std::replace(file.begin(), file.end(), '\\', '/');
    return folder.empty() ? file : folder + "/" + file;
}

int loadModel(Device& device, MeshModel& model, const std::string& path,
              const std::string& textureFolder) {
    // Releasing first means a failed load leaves an empty model, which the draw functions skip.
    releaseModel(model);
    std::vector<MeshSubset> subsets;
    Mesh mesh = device.loadMesh(path, subsets);
    if (!mesh) {
        return kDeviceFileNotFound;
    }
    model.mesh = std::move(mesh);
    model.materialCount = static_cast<std::uint32_t>(subsets.size());
    model.materials.reserve(subsets.size());
    model.textures.reserve(subsets.size());
    for (const MeshSubset& subset : subsets) {
        Material material = subset.material;
        material.ambient = material.diffuse;
        // Both vectors grow once per subset, with an empty Texture as placeholder, so index i
        // stays aligned.
        model.materials.push_back(material);
        // A missing picture is no failure: the subset is drawn untextured.
        model.textures.push_back(
            subset.textureFile.empty()
                ? Texture{}
                : device.loadTexture(meshTexturePath(textureFolder, subset.textureFile)));
    }
    return kDeviceOk;
}

void drawModel(Device& device, const MeshModel& model) {
    if (!model.mesh) {
        return;
    }
    for (std::uint32_t i = 0; i < model.materialCount; ++i) {
        device.setMaterial(model.materials[i]);
        device.setTexture(0, &model.textures[i]);
        device.drawSubset(model.mesh, static_cast<int>(i));
    }
}

int drawModelInstances(Device& device, const MeshModel& model, const Matrix* worlds, int count) {
    if (!model.mesh || count <= 0) {
        return kDeviceOk;
    }
    for (std::uint32_t i = 0; i < model.materialCount; ++i) {
        device.setMaterial(model.materials[i]);
        device.setTexture(0, &model.textures[i]);
        const int result =
            device.drawSubsetInstances(model.mesh, static_cast<int>(i), worlds, count);
        // Negative results count as failures; zero and positive ones let the loop go on.
        if (result < 0) {
            return result;
        }
    }
    return kDeviceOk;
}

void releaseModel(MeshModel& model) {
    model.textures.clear();
    model.materials.clear();
    model.mesh.reset();
    model.materialCount = 0;
}
