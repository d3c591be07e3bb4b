/*
 * Checks how a model is loaded, drawn and released, using a device that records its calls. The
 * device's meshSubsets stand for the content of the mesh file; loadModel turns them into a mesh,
 * materials and textures, and the draw functions walk the subsets in order. The live-resource
 * count and the Release calls show who still owns what after a failure, a reload or a repeated
 * release.
 */
#include "platform/device/mesh_model.h"

#include <gtest/gtest.h>

#include "platform/device/recording_device.h"

namespace {

MeshSubset subset(Color diffuse, const std::string& texture) {
    MeshSubset s;
    s.material.diffuse = diffuse;
    // Unlike the diffuse colours used in the tests, so that an ambient copied from the diffuse can
    // be told from one left as loaded.
    s.material.ambient = Color{0.9f, 0.9f, 0.9f, 1.0f};
    s.material.power = 8.0f;
    s.textureFile = texture;
    return s;
}

// A model of a textured red subset and an untextured green one; the calls are cleared after.
void loadTwoSubsets(RecordingDevice& device, MeshModel& model) {
    // Set before the load, which takes its subsets from here.
    device.meshSubsets = {subset({1, 0, 0, 1}, "a.bmp"), subset({0, 1, 0, 1}, "")};
    ASSERT_EQ(loadModel(device, model, "m.x"), kDeviceOk);
    device.calls.clear();
}

}  // namespace

TEST(MeshModel, LoadCopiesDiffuseIntoAmbientAndLoadsTexturesBesideTheModels) {
    RecordingDevice device;
    device.meshSubsets = {subset({1, 0, 0, 0.5f}, "tex\\red.bmp"), subset({0, 0, 1, 1}, "")};
    MeshModel model;
    ASSERT_EQ(loadModel(device, model, "Graphics/cell_1.x"), kDeviceOk);

    ASSERT_EQ(model.materialCount, 2u);
    EXPECT_EQ(model.materials[0].ambient, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(model.materials[1].ambient, (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(model.materials[0].power, 8.0f);
    const auto loads = device.callsOf(CallKind::LoadTexture);
    // Two subsets but a single load: an empty texture name asks the device for nothing.
    ASSERT_EQ(loads.size(), 1u);
    // The name is joined to the model's folder and its backslash becomes a slash:
    // "Graphics/cell_1.x" with "tex\red.bmp" gives this path.
    EXPECT_EQ(loads[0].text, "Graphics/tex/red.bmp");
    EXPECT_TRUE(model.textures[0]);
    EXPECT_FALSE(model.textures[1]);
}

TEST(MeshModel, MissingTextureLeavesTheSubsetUntexturedAndStillSucceeds) {
    RecordingDevice device;
    device.meshSubsets = {subset({1, 1, 1, 1}, "gone.bmp")};
    device.missingFiles = {"Graphics/gone.bmp"};
    MeshModel model;
    EXPECT_EQ(loadModel(device, model, "Graphics/glass.x"), kDeviceOk);
    ASSERT_EQ(model.materialCount, 1u);
    EXPECT_FALSE(model.textures[0]);
}

TEST(MeshModel, MissingMeshFailsAndLeavesTheModelEmpty) {
    RecordingDevice device;
    device.missingFiles = {"Graphics/glass.x"};
    MeshModel model;
    // A good load comes first, so the failing one has a model to drop. The live count of 0 below
    // shows that the old mesh is gone as well and nothing half loaded remains.
    ASSERT_EQ(loadModel(device, model, "Graphics/cell_1.x"), kDeviceOk);
    EXPECT_LT(loadModel(device, model, "Graphics/glass.x"), 0);
    EXPECT_FALSE(model.mesh);
    EXPECT_EQ(model.materialCount, 0u);
    EXPECT_EQ(device.liveResources(), 0);
}

TEST(MeshModel, DrawSetsMaterialThenTextureThenDrawsEachSubsetInOrder) {
    RecordingDevice device;
    MeshModel model;
    loadTwoSubsets(device, model);

    drawModel(device, model);

    const auto draws = device.callsOf(CallKind::DrawSubset);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].index, 0);
    EXPECT_EQ(draws[0].material.diffuse, (Color{1, 0, 0, 1}));
    EXPECT_EQ(draws[0].texture, model.textures[0].id());
    EXPECT_EQ(draws[1].index, 1);
    EXPECT_EQ(draws[1].material.diffuse, (Color{0, 1, 0, 1}));
    EXPECT_EQ(draws[1].texture, 0u) << "an untextured subset must not keep the last texture";
}

TEST(MeshModel, InstancedDrawGivesEachSubsetItsMaterialAndTextureAndEveryWorld) {
    RecordingDevice device;
    MeshModel model;
    loadTwoSubsets(device, model);
    const Matrix worlds[3] = {matrixTranslation(1, 0, 0), matrixTranslation(0, 2, 0),
                              matrixRotationZ(0.5f)};

    EXPECT_EQ(drawModelInstances(device, model, worlds, 3), kDeviceOk);

    // The instanced path must not fall back to single draws.
    EXPECT_TRUE(device.callsOf(CallKind::DrawSubset).empty());
    const auto draws = device.callsOf(CallKind::DrawSubsetInstances);
    ASSERT_EQ(draws.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(draws[i].index, i);
        EXPECT_EQ(draws[i].id, model.mesh.id());
        // One call per subset carries the three worlds, so 2 subsets take 2 calls and not 6.
        ASSERT_EQ(draws[i].worlds.size(), 3u);
        for (int w = 0; w < 3; ++w) {
            EXPECT_EQ(draws[i].worlds[w], worlds[w]);
        }
    }
    EXPECT_EQ(draws[0].material.diffuse, (Color{1, 0, 0, 1}));
    EXPECT_EQ(draws[0].texture, model.textures[0].id());
    EXPECT_EQ(draws[1].material.diffuse, (Color{0, 1, 0, 1}));
    EXPECT_EQ(draws[1].texture, 0u);
}

TEST(MeshModel, InstancedDrawStopsAtTheFirstRefusedWorld) {
    RecordingDevice device;
    MeshModel model;
    loadTwoSubsets(device, model);
    // Zero matrices are enough here, since just the number of accepted worlds matters.
    const Matrix worlds[4] = {};
    // The third world is refused, so the first subset's draw records two, and the error ends the
    // call before the second subset.
    device.failTransformAt = 3;

    EXPECT_LT(drawModelInstances(device, model, worlds, 4), 0);

    const auto draws = device.callsOf(CallKind::DrawSubsetInstances);
    ASSERT_EQ(draws.size(), 1u) << "the second subset is not drawn after a failure";
    EXPECT_EQ(draws[0].worlds.size(), 2u);
    // Drawing no instances counts as success.
    EXPECT_EQ(drawModelInstances(device, model, worlds, 0), kDeviceOk);
}

TEST(MeshModel, ReleaseFreesEverythingOnceAndASecondReleaseDoesNothing) {
    RecordingDevice device;
    device.meshSubsets = {subset({1, 0, 0, 1}, "a.bmp"), subset({0, 1, 0, 1}, "b.bmp")};
    MeshModel model;
    ASSERT_EQ(loadModel(device, model, "m.x"), kDeviceOk);
    // One mesh and two textures.
    EXPECT_EQ(device.liveResources(), 3);

    releaseModel(model);
    EXPECT_EQ(device.liveResources(), 0);
    EXPECT_EQ(device.callsOf(CallKind::Release).size(), 3u);
    releaseModel(model);
    // Still 3: the first release emptied the model, so the second has no handles left to free.
    EXPECT_EQ(device.callsOf(CallKind::Release).size(), 3u);
    EXPECT_EQ(model.materialCount, 0u);

    device.calls.clear();
    // A released model draws nothing and makes no device call at all, so it can be passed on
    // without a check.
    drawModel(device, model);
    EXPECT_TRUE(device.calls.empty());
}

TEST(MeshModel, ReloadingReleasesThePreviousModelFirst) {
    RecordingDevice device;
    MeshModel model;
    ASSERT_EQ(loadModel(device, model, "a.x"), kDeviceOk);
    ASSERT_EQ(loadModel(device, model, "b.x"), kDeviceOk);
    // Just the mesh of the second load; 2 would mean that the first was kept.
    EXPECT_EQ(device.liveResources(), 1);
}
