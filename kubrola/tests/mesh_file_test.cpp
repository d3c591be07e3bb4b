/*
 * Writes small .x models to a temporary folder, reads them back with readMeshFile and checks the
 * flat arrays it fills. Vertices are runs of kMeshVertexFloats floats, indices pick vertices in
 * threes, and a range gives the part of the indices that belongs to a subset. Handedness, winding
 * and texture direction are pinned because a silent flip would turn or hide faces.
 */
#include "platform/device/mesh_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "device_test_files.h"
#include "doubles/temp_folder.h"

namespace fs = std::filesystem;
using namespace device_test_files;

namespace {

class MeshFileTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) {
        writeFile(folder_ / name, text);
        return (folder_ / name).string();
    }

    // Declared before folder_, which is initialised from it.
    TempFolder temp_;
    const fs::path& folder_ = temp_.path();
};

// Signed area of a triangle as a viewer at -z sees it (x right, y up): negative = clockwise.
float screenArea(const MeshData& d, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The cross product of the edges ab and ac, twice the area; the sign is what counts. For
    // (0,0), (0,1), (1,0) it is 0 * 0 - 1 * 1 = -1, clockwise.
    auto at = [&](std::uint32_t i, int k) { return d.vertices[i * kMeshVertexFloats + k]; };
    return (at(b, 0) - at(a, 0)) * (at(c, 1) - at(a, 1)) -
           (at(b, 1) - at(a, 1)) * (at(c, 0) - at(a, 0));
}

}  // namespace

TEST_F(MeshFileTest, KeepsTheFilesLeftHandedPositionsNormalsAndTopDownTextureCoordinates) {
    MeshData data;
    ASSERT_TRUE(readMeshFile(write("quad.x", quadModel({XMaterial{}})), data));
    ASSERT_EQ(data.indices.size(), 12u);
    for (std::size_t v = 0; v * kMeshVertexFloats < data.vertices.size(); ++v) {
        // Floats 0 to 2 are the position, 3 to 5 the normal, 6 and 7 the texture coordinates.
        const float* p = &data.vertices[v * kMeshVertexFloats];
        EXPECT_FLOAT_EQ(p[2], 0.0f);
        EXPECT_FLOAT_EQ(p[5], -1.0f) << "normal must still face the viewer";
        // Texture coordinates follow the position: u = (x + 1) / 2, v = 0 at the top.
        EXPECT_FLOAT_EQ(p[6], (p[0] + 1) / 2);
        EXPECT_FLOAT_EQ(p[7], p[1] > 0 ? 0.0f : 1.0f);
    }
}

TEST_F(MeshFileTest, FrontFacesStayClockwiseAsTheViewerSeesThem) {
    MeshData data;
    ASSERT_TRUE(readMeshFile(write("quad.x", quadModel({XMaterial{}})), data));
    for (std::size_t t = 0; t < data.indices.size(); t += 3) {
        // Strictly below zero, so a triangle without area fails too.
        EXPECT_LT(screenArea(data, data.indices[t], data.indices[t + 1], data.indices[t + 2]), 0);
    }
}

TEST_F(MeshFileTest, SubsetsFollowTheMaterialListWithTheirColoursAndTextures) {
    XMaterial red{1, 0, 0, 0.5f, 12, "pics\\red.bmp"};
    XMaterial blue{0, 0, 1, 1, 3, ""};
    MeshData data;
    ASSERT_TRUE(readMeshFile(write("two.x", quadModel({red, blue})), data));
    ASSERT_EQ(data.subsets.size(), 2u);
    ASSERT_EQ(data.ranges.size(), 2u);
    EXPECT_EQ(data.subsets[0].material.diffuse, (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(data.subsets[0].material.power, 12.0f);
    // The backslash stays as the file has it; loadModel converts it later.
    EXPECT_EQ(data.subsets[0].textureFile, "pics\\red.bmp");
    EXPECT_EQ(data.subsets[1].material.diffuse, (Color{0, 0, 1, 1}));
    EXPECT_TRUE(data.subsets[1].textureFile.empty());
    // Two triangles each; the left half (x <= 0) belongs to subset 0.
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(data.ranges[s].count, 6u);
        for (std::uint32_t i = 0; i < data.ranges[s].count; ++i) {
            const float x =
                data.vertices[data.indices[data.ranges[s].first + i] * kMeshVertexFloats];
            // Vertices at x = 0 lie on the edge between the halves and fit both.
            EXPECT_TRUE(s == 0 ? x <= 0 : x >= 0) << "subset " << s << " x " << x;
        }
    }
}

TEST_F(MeshFileTest, UnreadableFilesFailWithNothingLoaded) {
    const std::string cases[] = {
        (folder_ / "missing.x").string(),
        write("garbage.x", "xof 0303txt 0032\nMesh { 3; 1;2;"),
        write("empty.x", ""),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        MeshData data;
        // Old content shows that a failed read empties the data rather than leaving it untouched.
        data.indices = {1, 2, 3};
        EXPECT_FALSE(readMeshFile(path, data));
        EXPECT_TRUE(data.indices.empty());
        EXPECT_TRUE(data.subsets.empty());
    }
}
