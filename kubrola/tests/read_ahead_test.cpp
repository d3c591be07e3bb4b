/*
 * Checks how an image becomes a chain of mip levels and how a reader hands out files that were
 * queued ahead of time. The fixture writes two small pictures and a mesh into a temporary folder,
 * and its tests run once without workers and once with three, so results must not depend on which
 * thread reads. Those tests queue paths with read, then take them back by path and look at both
 * the result code and the data.
 */
#include "platform/device/read_ahead.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "device_test_files.h"
#include "doubles/temp_folder.h"
#include "platform/device/mesh_model.h"

namespace fs = std::filesystem;
using namespace device_test_files;

namespace {

using Result = ReadAhead::Result;

struct MipCase {
    int width;
    int height;
    // Expected width and height of each level, full size first.
    std::vector<std::pair<int, int>> sizes;
};

TEST(PictureFile, MipChainHalvesDownToOneTexelAveragingTwoByTwo) {
    // Each side is halved rounding down and held at 1 or more, until both are 1. So 1 x 5 gives 1
    // x 2 and then 1 x 1, and 3 x 3 goes straight to 1 x 1.
    const MipCase cases[] = {{4, 2, {{4, 2}, {2, 1}, {1, 1}}},
                             {3, 3, {{3, 3}, {1, 1}}},
                             {1, 5, {{1, 5}, {1, 2}, {1, 1}}},
                             {1, 1, {{1, 1}}}};
    for (const MipCase& c : cases) {
        QImage image(c.width, c.height, QImage::Format_RGBA8888);
        image.fill(QColor(10, 20, 30, 255));
        const PictureData data = pictureFromImage(image, true);
        ASSERT_EQ(data.levels.size(), c.sizes.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(data.levels[i].width, c.sizes[i].first);
            EXPECT_EQ(data.levels[i].height, c.sizes[i].second);
            EXPECT_EQ(data.levels[i].rgba.size(),
                      static_cast<std::size_t>(c.sizes[i].first * c.sizes[i].second * 4));
            EXPECT_EQ(data.levels[i].rgba[2], 30);
        }
    }
    // Black and white columns average to grey, rounded; the top row comes first.
    QImage stripes(2, 2, QImage::Format_RGBA8888);
    stripes.setPixelColor(0, 0, QColor(0, 0, 0));
    stripes.setPixelColor(1, 0, QColor(255, 255, 255));
    stripes.setPixelColor(0, 1, QColor(0, 0, 0));
    stripes.setPixelColor(1, 1, QColor(255, 0, 0));
    const PictureData data = pictureFromImage(stripes, true);
    EXPECT_EQ(data.levels[0].rgba[4], 255);  // top right
    // Red is (0 + 255 + 0 + 255) / 4 = 127.5 and green is 255 / 4 = 63.75. Cutting off the
    // fraction would give 127 and 63.
    EXPECT_EQ(data.levels[1].rgba[0], 128);
    EXPECT_EQ(data.levels[1].rgba[1], 64);
    EXPECT_EQ(pictureFromImage(stripes, false).levels.size(), 1u);
}

class ReadAheadTest : public ::testing::TestWithParam<int> {
protected:
    // A failed assertion here keeps the test body from running, so no test works on half-written
    // files.
    void SetUp() override {
        QImage picture(8, 4, QImage::Format_RGB32);
        picture.fill(qRgb(200, 100, 50));
        ASSERT_TRUE(picture.save(QString::fromStdString(path("a.bmp")), "BMP"));
        ASSERT_TRUE(picture.save(QString::fromStdString(path("skin.bmp")), "BMP"));
        writeFile(folder_ / "m.x", cubeModel(XMaterial{1, 1, 1, 1, 0, "skin.bmp"}));
    }

    std::string path(const char* name) const { return (folder_ / name).string(); }

    // Must stay above folder_, which is bound to this object's path: members are initialised in
    // the order they are declared.
    TempFolder temp_;
    const fs::path& folder_ = temp_.path();
};

// With no workers the device's thread reads every file itself as it takes it.
INSTANTIATE_TEST_SUITE_P(Workers, ReadAheadTest, ::testing::Values(0, 3));

TEST_P(ReadAheadTest, EachFileIsTakenAsOftenAsItWasAskedForWithWhatADirectReadGives) {
    ReadAhead reader(GetParam());
    reader.read({path("a.bmp"), path("m.x"), path("a.bmp")}, folder_.string());
    PictureData direct;
    ASSERT_TRUE(readPictureFile(path("a.bmp"), direct));
    for (int i = 0; i < 2; ++i) {
        PictureData picture;
        ASSERT_EQ(reader.takePicture(path("a.bmp"), picture), Result::Read);
        ASSERT_EQ(picture.levels.size(), direct.levels.size());
        EXPECT_EQ(picture.levels[0].rgba, direct.levels[0].rgba);
        EXPECT_EQ(picture.levels.back().rgba, direct.levels.back().rgba);
    }
    // Two requests were used up by two takes, so a third finds nothing, although the file is still
    // on the disk.
    PictureData again;
    EXPECT_EQ(reader.takePicture(path("a.bmp"), again), Result::NotQueued);

    MeshData mesh;
    MeshData directMesh;
    ASSERT_TRUE(readMeshFile(path("m.x"), directMesh));
    ASSERT_EQ(reader.takeMesh(path("m.x"), mesh), Result::Read);
    EXPECT_EQ(mesh.indices, directMesh.indices);
    EXPECT_EQ(mesh.vertices, directMesh.vertices);
    // The picture the mesh names was queued once the mesh was read.
    PictureData skin;
    EXPECT_EQ(reader.takePicture(meshTexturePath(folder_.string(), "skin.bmp"), skin),
              Result::Read);
    EXPECT_FALSE(skin.levels.empty());
}

TEST_P(ReadAheadTest, MissingFilesFailAndOthersAreNotTheReadersToGive) {
    ReadAhead reader(GetParam());
    reader.read({path("missing.bmp"), path("missing.x"), path("a.bmp")}, folder_.string());
    PictureData picture;
    MeshData mesh;
    EXPECT_EQ(reader.takePicture(path("missing.bmp"), picture), Result::Failed);
    EXPECT_TRUE(picture.levels.empty());
    EXPECT_EQ(reader.takeMesh(path("missing.x"), mesh), Result::Failed);
    // A path queued as one kind of file cannot be taken as the other.
    EXPECT_EQ(reader.takeMesh(path("a.bmp"), mesh), Result::NotQueued);  // a picture
    EXPECT_EQ(reader.takePicture(path("m.x"), picture), Result::NotQueued);
}

}  // namespace
