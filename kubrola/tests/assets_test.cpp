// Checks the files kubrola_assetgen writes beside the program: what the game loads must be
// there in a format it reads, and the models must fit the places the scene puts them in.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <assimp/Importer.hpp>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/device_math.h"
#include "shell/cell_animations.h"

namespace {

// Loads generated pictures, models, sounds, tunes and texts from the data folder named at build
// time and checks their bytes and geometry with GoogleTest. Most files are read whole into a
// string, from which small readers pick fields at fixed offsets or walk an event stream. Models go
// through Assimp, are moved by world matrices and are then measured as boxes, viewport fractions
// or edge counts. The tests share only constants, so they can run in any order, but the generator
// must have filled the folder first. The last test runs the generator again and compares its
// output with that folder.
const std::string kData = KUBROLA_DATA_DIR;
constexpr float kPi = 3.14159265358979f;

// A file that cannot be opened gives an empty string rather than an error, so callers notice it
// through their size, header or content checks.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Little-endian read, starting at the highest byte: 36 00 03 00 (hex) becomes 0x00030036 = 196662.
// The caller must make sure that at + bytes stays within b, and bytes may be at most 4.
uint32_t le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        // The cast to uint8_t matters where char is signed: a byte of 0xC8 would otherwise widen
        // to a negative number and set all the higher bits of v.
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    }
    return v;
}

// Big-endian counterpart of le, used for MIDI fields: the three bytes 07 A1 20 (hex) give 500000.
// The same bounds apply.
uint32_t be(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    }
    return v;
}

// --- pictures -------------------------------------------------------------------------------

struct BmpInfo {
    // Stays false on every early return of readBmp, even when width and height have already been
    // filled in, so check it before using the other fields.
    bool valid = false;
    int width = 0, height = 0;
    // Average of each channel on the 0 to 255 scale, in the order red, green, blue.
    std::array<double, 3> meanRgb{};
};

// Reads an uncompressed bottom-up 24-bit bitmap; anything else is not valid.
BmpInfo readBmp(const std::string& path) {
    const std::string b = readBytes(path);
    BmpInfo info;
    // The length test must come first: it short-circuits the field reads behind it, which reach up
    // to byte 33. The 54 bytes are the 14-byte file header plus the 40-byte info header.
    if (b.size() < 54 || b.compare(0, 2, "BM") != 0 || le(b, 2, 4) != b.size() ||
        le(b, 14, 4) != 40 || le(b, 26, 2) != 1 || le(b, 28, 2) != 24 || le(b, 30, 4) != 0) {
        return info;
    }
    info.width = static_cast<int>(le(b, 18, 4));
    // A top-down bitmap stores a negative height, which this cast brings back as a negative int,
    // so the check below turns it down.
    info.height = static_cast<int>(le(b, 22, 4));
    const size_t offset = le(b, 10, 4);
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes (15 +
    // 3) & ~3 = 16, while 256 needs 768 and gets no padding.
    const size_t row = (static_cast<size_t>(info.width) * 3 + 3) & ~size_t{3};
    // Makes sure the last row ends inside the file before the loops index into it, and that the
    // division by the pixel count below is never by zero.
    if (info.width <= 0 || info.height <= 0 ||
        offset + row * static_cast<size_t>(info.height) > b.size()) {
        return info;
    }
    for (int y = 0; y < info.height; ++y) {
        for (int x = 0; x < info.width; ++x) {
            const size_t at = offset + static_cast<size_t>(y) * row + static_cast<size_t>(x) * 3;
            for (int c = 0; c < 3; ++c) {  // stored blue, green, red
                // Turns the stored order round: c = 0 is blue and goes to index 2, c = 2 is red
                // and goes to index 0.
                info.meanRgb[2 - c] += static_cast<uint8_t>(b[at + static_cast<size_t>(c)]);
            }
        }
    }
    for (double& c : info.meanRgb) {
        c /= static_cast<double>(info.width) * info.height;
    }
    info.valid = true;
    return info;
}

struct PictureCase {
    const char* file;
    int width, height;
};

// Buttons and titles keep the 16:3 shape of their screen rectangles, HUD labels 32:9.
const PictureCase kPictures[] = {
    {"back_static_11.bmp", 512, 384}, {"back_static_12.bmp", 512, 384},
    {"back_static_13.bmp", 512, 384}, {"back_static_14.bmp", 512, 384},
    {"back_up_1.bmp", 256, 256},      {"back_up_2.bmp", 256, 256},
    {"back_up_3.bmp", 256, 256},      {"back_down_1.bmp", 256, 256},
    {"back_down_2.bmp", 256, 256},    {"back_down_3.bmp", 256, 256},
    {"list.bmp", 512, 512},           {"select_game.bmp", 512, 96},
    {"level.bmp", 256, 72},           {"time.bmp", 256, 72},
    {"scores.bmp", 256, 72},          {"next.bmp", 256, 72},
    {"new_game.bmp", 512, 96},        {"high_scores.bmp", 512, 96},
    {"game_info.bmp", 512, 96},       {"exit.bmp", 512, 96},
    {"classic.bmp", 512, 96},         {"original.bmp", 512, 96},
    {"crazy.bmp", 512, 96},
};

// Uses EXPECT throughout, so one run reports every bad picture and not just the first.
TEST(Assets, EveryPictureIsAnUncompressed24BitBitmapOfItsSize) {
    for (const PictureCase& c : kPictures) {
        const BmpInfo info = readBmp(kData + "/Graphics/" + c.file);
        EXPECT_TRUE(info.valid) << c.file;
        EXPECT_EQ(info.width, c.width) << c.file;
        EXPECT_EQ(info.height, c.height) << c.file;
    }
}

TEST(Assets, StillBackdropQuartersJoinIntoOnePicture) {
    // Quarter 11 is top right and 12 top left: their facing edges must continue each other.
    const std::string left = readBytes(kData + "/Graphics/back_static_12.bmp");
    const std::string right = readBytes(kData + "/Graphics/back_static_11.bmp");
    ASSERT_GT(left.size(), 54u);
    ASSERT_EQ(left.size(), right.size());
    // 512 * 3 = 1536 is already a multiple of 4, so these rows carry no padding.
    const size_t row = 512 * 3;
    double difference = 0;
    // Both files store their rows in the same bottom-up order, so equal y means the same height in
    // the joined picture.
    for (size_t y = 0; y < 384; ++y) {
        const size_t lastOfLeft = 54 + y * row + 511 * 3;
        const size_t firstOfRight = 54 + y * row;
        for (size_t c = 0; c < 3; ++c) {
            difference += std::abs(static_cast<uint8_t>(left[lastOfLeft + c]) -
                                   static_cast<uint8_t>(right[firstOfRight + c]));
        }
    }
    // The sum covers 384 rows of 3 channels, so this is the mean step per channel across the join,
    // allowed to reach just under 12 of 255 levels.
    EXPECT_LT(difference / (384 * 3), 12.0);
}

// Mean colour difference between pixel columns a and b (rows too when rows is set) of a bitmap.
double edgeDifference(const std::string& bmp, int size, int a, int b, bool rows) {
    const size_t row = static_cast<size_t>(size) * 3;
    double sum = 0;
    for (int i = 0; i < size; ++i) {
        const size_t pa = rows ? row * a + i * 3u : row * i + a * 3u;
        const size_t pb = rows ? row * b + i * 3u : row * i + b * 3u;
        for (size_t c = 0; c < 3; ++c) {
            sum += std::abs(static_cast<uint8_t>(bmp[54 + pa + c]) -
                            static_cast<uint8_t>(bmp[54 + pb + c]));
        }
    }
    return sum / (size * 3);
}

TEST(Assets, MovingBackdropTilesRepeatWithoutSeams) {
    // The planes repeat their pictures four times: across each wrap the last and first pixel
    // lines must differ about as little as neighbouring lines inside the picture usually do.
    for (const char* file : {"back_up_1.bmp", "back_up_2.bmp", "back_up_3.bmp", "back_down_1.bmp",
                             "back_down_2.bmp", "back_down_3.bmp"}) {
        const std::string b = readBytes(kData + "/Graphics/" + file);
        // Fixes the exact size, 54 + 196608 = 196662 bytes, so edgeDifference cannot index past
        // the end.
        ASSERT_EQ(b.size(), 54u + 256 * 256 * 3) << file;
        for (bool rows : {false, true}) {
            std::vector<double> inside;
            for (int i = 0; i < 255; ++i) {
                inside.push_back(edgeDifference(b, 256, i, i + 1, rows));
            }
            std::sort(inside.begin(), inside.end());
            // The 255 neighbour differences are sorted, so index 127 is their median. A few hard
            // edges in the picture barely move it, whereas they would raise a mean and loosen the
            // limit.
            const double typical = inside[inside.size() / 2];
            EXPECT_LE(edgeDifference(b, 256, 255, 0, rows), typical + 2.0)
                << file << (rows ? " top to bottom" : " left to right");
        }
    }
}

// --- models ---------------------------------------------------------------------------------

aiVector3D apply(const Matrix& t, const aiVector3D& v) {
    const Vector3 p = transformCoord(Vector3{v.x, v.y, v.z}, t);
    return aiVector3D(p.x, p.y, p.z);
}

struct Box {
    // Starts inside out so that the first point sets both corners. A box that received no points
    // keeps lo at 1e9 and hi at -1e9, which makes the reach checks on the well's walls and floor
    // fail instead of passing by accident.
    aiVector3D lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    void add(const aiVector3D& p) {
        lo = aiVector3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = aiVector3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
};

// A model as the game's loader reads it: back in the file's left-handed space.
class Model {
public:
    explicit Model(const std::string& file) {
        // PreTransformVertices bakes the node transforms into the vertices, so the other methods
        // can read the meshes without walking the node tree. ConvertToLeftHanded undoes Assimp's
        // right-handed convention, including the winding order and the v texture axis.
        scene_ = importer_.ReadFile(
            kData + "/Graphics/" + file,
            aiProcess_Triangulate | aiProcess_PreTransformVertices | aiProcess_ConvertToLeftHanded);
    }
    // Null when the import failed. Callers must check this before placed() or box(), which
    // dereference the scene unconditionally. The scene belongs to importer_, so the pointer is
    // good only while this Model lives.
    const aiScene* scene() const { return scene_; }

    // Gathers the vertices of all meshes after moving them by world. Vertices shared by several
    // faces may appear more than once, which does not affect boxes or extremes.
    std::vector<aiVector3D> placed(const Matrix& world) const {
        std::vector<aiVector3D> points;
        for (unsigned m = 0; m < scene_->mNumMeshes; ++m) {
            const aiMesh* mesh = scene_->mMeshes[m];
            for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
                points.push_back(apply(world, mesh->mVertices[v]));
            }
        }
        return points;
    }

    // Axis-aligned bounds after the transform, so turning a model can widen its box although its
    // shape stays the same.
    Box box(const Matrix& world) const {
        Box b;
        for (const aiVector3D& p : placed(world)) {
            b.add(p);
        }
        return b;
    }

private:
    Assimp::Importer importer_;
    const aiScene* scene_ = nullptr;
};

struct ModelCase {
    const char* file;
    // Exact number of materials expected, which the load test also uses as the number of meshes.
    unsigned materials;
};

const ModelCase kModels[] = {
    {"gamename1.x", 2}, {"gamename2.x", 2}, {"game_pause.x", 4}, {"game_over.x", 4},
    {"bonus.x", 1},     {"bonus2.x", 4},    {"glass.x", 3},      {"cell_1.x", 1},
    {"cell_2.x", 1},    {"cell_3.x", 1},    {"cell_4.x", 1},     {"cell_5.x", 1},
    {"cell_6.x", 1},    {"cell_7.x", 1},
};

TEST(Assets, EveryModelIsATextXFileThatLoadsWithItsMaterialsAndTextures) {
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.file);
        // Checked on the raw bytes because Assimp would also load a binary .x file; the header
        // must say version 0303, text, 32-bit floats.
        EXPECT_EQ(readBytes(kData + "/Graphics/" + c.file).substr(0, 16), "xof 0303txt 0032");
        // Importing anew for each entry keeps the cases independent; the ASSERT on the next line
        // ends the whole test at the first model that fails to load.
        const Model model(c.file);
        ASSERT_NE(model.scene(), nullptr);
        EXPECT_EQ(model.scene()->mNumMaterials, c.materials);
        // One part per material that faces use: every subset has geometry.
        EXPECT_EQ(model.scene()->mNumMeshes, c.materials);
        for (unsigned m = 0; m < model.scene()->mNumMeshes; ++m) {
            const aiMesh* mesh = model.scene()->mMeshes[m];
            EXPECT_GT(mesh->mNumFaces, 0u);
            EXPECT_TRUE(mesh->HasNormals());
            EXPECT_TRUE(mesh->HasTextureCoords(0));
        }
        for (unsigned i = 0; i < model.scene()->mNumMaterials; ++i) {
            aiString texture;
            // A material without a diffuse texture is allowed and skipped; one that names a
            // texture must point to a valid bitmap in the Graphics folder.
            if (model.scene()->mMaterials[i]->GetTexture(aiTextureType_DIFFUSE, 0, &texture) ==
                AI_SUCCESS) {
                EXPECT_TRUE(readBmp(kData + "/Graphics/" + texture.C_Str()).valid)
                    << texture.C_Str();
            }
        }
    }
}

TEST(Assets, EveryTriangleIsClockwiseTowardItsUnitNormals) {
    for (const ModelCase& c : kModels) {
        const Model model(c.file);
        ASSERT_NE(model.scene(), nullptr) << c.file;
        int wrong = 0;
        for (unsigned m = 0; m < model.scene()->mNumMeshes; ++m) {
            const aiMesh* mesh = model.scene()->mMeshes[m];
            for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
                const unsigned* i = mesh->mFaces[f].mIndices;
                const aiVector3D* p = mesh->mVertices;
                const aiVector3D* n = mesh->mNormals;
                // The sum of the three corner normals gives the general outward direction, which
                // also works for smooth shading where the corners differ.
                const aiVector3D normal = n[i[0]] + n[i[1]] + n[i[2]];
                // Left-handed: a clockwise front face's edge cross product points outward.
                const aiVector3D cross = (p[i[1]] - p[i[0]]) ^ (p[i[2]] - p[i[0]]);
                // The length is measured on the normal of the triangle's first corner, with a
                // tolerance of 0.001.
                const bool unit = std::abs(n[i[0]].Length() - 1) < 1e-3f;
                wrong += (cross * normal < 0 || !unit) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << c.file;
    }
}

// The other geometry tests build on this size: they take a cell as its centre plus and minus 0.5.
TEST(Assets, CubeModelsAreOneUnitWideAroundTheirCentre) {
    for (int n = 1; n <= 7; ++n) {
        const Model model("cell_" + std::to_string(n) + ".x");
        ASSERT_NE(model.scene(), nullptr);
        const Box b = model.box(matrixIdentity());
        for (float lo : {b.lo.x, b.lo.y, b.lo.z}) {
            EXPECT_NEAR(lo, -0.5f, 1e-5f) << n;
        }
        for (float hi : {b.hi.x, b.hi.y, b.hi.z}) {
            EXPECT_NEAR(hi, 0.5f, 1e-5f) << n;
        }
    }
}

TEST(Assets, SevenCubeLooksHaveClearlyDifferentColours) {
    std::vector<std::array<double, 3>> means;
    for (int n = 1; n <= 7; ++n) {
        const BmpInfo info = readBmp(kData + "/Graphics/cell_" + std::to_string(n) + ".bmp");
        ASSERT_TRUE(info.valid) << n;
        means.push_back(info.meanRgb);
    }
    // Starting b at a + 1 compares each of the 21 pairs once and never a colour with itself.
    for (size_t a = 0; a < means.size(); ++a) {
        for (size_t b = a + 1; b < means.size(); ++b) {
            // Straight-line distance in RGB. Black to white would be about 442, so 60 is a clear
            // but moderate step.
            const double d = std::hypot(means[a][0] - means[b][0], means[a][1] - means[b][1],
                                        means[a][2] - means[b][2]);
            EXPECT_GT(d, 60.0) << "cell_" << a + 1 << " and cell_" << b + 1;
        }
    }
}

// Converts the game's own cell position to Assimp's vector type, so the expectations follow
// cellCentre instead of repeating its numbers.
aiVector3D centreOf(int column, int row) {
    const Vector3 c = cellCentre(column, row);
    return aiVector3D(c.x, c.y, c.z);
}

// Factors apply from left to right: both turns happen about the model's origin, and the
// translation comes last. Swapping them would swing the offset round as well.
const Matrix kWellPlacement =
    matrixRotationX(kPi) * matrixRotationY(kPi / 2) * matrixTranslation(-6.6f, 5.8f, 22);

TEST(Assets, WellFramesTwelveByTwentyUnitCellsWhereTheSceneDrawsIt) {
    const Model well("glass.x");
    ASSERT_NE(well.scene(), nullptr);
    // Row 1 is the top and row 20 the bottom, hence top comes from first and bottom from last.
    // Half a unit on each side leads from the cell centres to the outer faces of the cubes.
    const aiVector3D first = centreOf(1, 1), last = centreOf(12, 20);
    const float left = first.x - 0.5f, right = last.x + 0.5f;
    const float top = first.y + 0.5f, bottom = last.y - 0.5f;
    const float nearZ = first.z - 0.5f, farZ = first.z + 0.5f;

    int inside = 0;
    Box leftWall, rightWall, floor;
    for (const aiVector3D& p : well.placed(kWellPlacement)) {
        const float e = 1e-4f;
        // The whole && chain is evaluated before +=, so it adds 1 or 0. The margin e keeps
        // vertices lying exactly on the inner faces from counting as inside.
        inside += p.x > left + e && p.x < right - e && p.y > bottom + e && p.y < top - e &&
                  p.z > nearZ + e && p.z < farZ - e;
        // Collects the vertices on the inner face of each wall and of the floor; their boxes then
        // show how far those faces reach.
        if (std::abs(p.x - left) < e) {
            leftWall.add(p);
        }
        if (std::abs(p.x - right) < e) {
            rightWall.add(p);
        }
        if (std::abs(p.y - bottom) < e) {
            floor.add(p);
        }
    }
    EXPECT_EQ(inside, 0) << "nothing of the well may lie where cubes are drawn";
    for (const Box* wall : {&leftWall, &rightWall}) {
        EXPECT_LE(wall->lo.y, bottom + 1e-4f);
        EXPECT_GE(wall->hi.y, top - 1e-4f);
        // Front and back get no tolerance: the walls must be at least as deep as the cubes.
        EXPECT_LE(wall->lo.z, nearZ);
        EXPECT_GE(wall->hi.z, farZ);
    }
    EXPECT_LE(floor.lo.x, left);
    EXPECT_GE(floor.hi.x, right);

    const Box all = well.box(kWellPlacement);
    // The well as a whole must be centred on x = 0. With 12 units between the walls, a total width
    // under 14 leaves less than 1 unit for each wall.
    EXPECT_NEAR((all.lo.x + all.hi.x) / 2, 0.0f, 1e-4f);
    EXPECT_LT(right - left, all.hi.x - all.lo.x);
    EXPECT_LT(all.hi.x - all.lo.x, 14.0f) << "walls thin enough to leave the HUD clear";
}

TEST(Assets, BonusObjectsSpinInsideTheirCell) {
    for (const char* file : {"bonus.x", "bonus2.x"}) {
        const Model bonus(file);
        ASSERT_NE(bonus.scene(), nullptr) << file;
        const aiVector3D centre = centreOf(1, 20);
        // Sample angles in radians. A box can grow as the object turns, so fitting at angle 0
        // alone would not show that the corners clear the cell.
        for (float angle : {0.0f, 0.7f, 1.9f}) {
            // The model's origin ends up 0.55 above the cell centre, just above the top edge at
            // 0.5. To fit, the turned geometry must therefore lie between 1.05 and 0.05 below that
            // origin.
            const Matrix world = matrixRotationX(-kPi / 2) * matrixRotationY(angle) *
                                 matrixTranslation(centre.x, centre.y + 0.55f, centre.z);
            const Box b = bonus.box(world);
            EXPECT_GE(b.lo.x, centre.x - 0.5f) << file;
            EXPECT_LE(b.hi.x, centre.x + 0.5f) << file;
            EXPECT_GE(b.lo.y, centre.y - 0.5f) << file;
            EXPECT_LE(b.hi.y, centre.y + 0.5f) << file;
            EXPECT_GT(b.hi.y - b.lo.y, 0.6f) << file << " fills most of its cell";
        }
    }
}

// Viewport fractions of a point seen by the scene's camera (x from 0 at the left, y from 0 at
// the top): eye (0, 0, -5) looking along +z, vertical field of view pi/4, aspect 4/3.
std::pair<float, float> onScreen(const aiVector3D& p) {
    // Built once, on the first call. View comes before projection because points are transformed
    // from left to right through the product.
    static const Matrix viewProjection = matrixLookAtLH({0, 0, -5}, {0, 0, 22}, {0, 1, 0}) *
                                         matrixPerspectiveFovLH(kPi / 4, 4.0f / 3.0f, 1.0f, 100.0f);
    const Vector3 clip = transformCoord(Vector3{p.x, p.y, p.z}, viewProjection);
    // Maps -1..1 to 0..1 and flips y, which points up before and down after. For (0, 5, 25) the
    // depth is 30 and half the view height about 12.43, so y is 5 / 12.43 = 0.40 and the fraction
    // (1 - 0.40) / 2 = 0.30.
    return {(clip.x + 1) / 2, (1 - clip.y) / 2};
}

struct SignCase {
    const char* file;
    // The turn about y goes between these two, so the sign swings about its own upright axis and
    // not about the world origin.
    Matrix beforeWobble, afterWobble;
    float wobble;  // largest turn about y, radians
    float lowest;  // largest viewport y fraction the sign may reach
};

TEST(Assets, TitlesAndSignsStayInViewAndClearOfTheMenuEntries) {
    // Brings model +y, the side the lettering faces, round to -z, where the camera stands.
    const Matrix upright = matrixRotationX(-kPi / 2);
    const SignCase cases[] = {
        // The title stays above the first menu entry, which starts at 0.35 of the height.
        {"gamename1.x", matrixScaling(0.06f, 0.06f, 0.06f) * upright, matrixTranslation(-3, 9, 25),
         0, 0.35f},
        {"gamename2.x", matrixScaling(0.06f, 0.06f, 0.06f) * upright, matrixTranslation(0, 5, 25),
         0.4f, 0.35f},
        {"game_pause.x", upright, matrixTranslation(0, 0, 15), 0.5f, 1.0f},
        {"game_over.x", upright, matrixTranslation(0, 0, 15), 0.5f, 1.0f},
    };
    for (const SignCase& c : cases) {
        const Model model(c.file);
        ASSERT_NE(model.scene(), nullptr) << c.file;
        // Start values are reversed so that any point in view replaces them. With no points at all
        // the width would be -1 and the last check would fail.
        float minX = 1, maxX = 0, minY = 1, maxY = 0;
        std::vector<aiVector3D> points;
        // Tests both ends of the swing and the middle. For a wobble of 0 the same points are
        // simply added three times.
        for (float turn : {-c.wobble, 0.0f, c.wobble}) {
            const auto placed =
                model.placed(c.beforeWobble * matrixRotationY(turn) * c.afterWobble);
            points.insert(points.end(), placed.begin(), placed.end());
        }
        for (const aiVector3D& p : points) {
            const auto [x, y] = onScreen(p);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        EXPECT_GT(minX, 0.02f) << c.file;
        EXPECT_LT(maxX, 0.98f) << c.file;
        EXPECT_GT(minY, 0.0f) << c.file;
        EXPECT_LT(maxY, c.lowest) << c.file;
        // A lower bound on width, because a sign shrunk to almost nothing would pass all the
        // limits above.
        EXPECT_GT(maxX - minX, 0.2f) << c.file << " is large enough to read";
    }
}

// The lettering and sign plates are solids: every edge of their fronts joins another front
// triangle or the top of a wall, so no crack lets the backdrop through and no front triangle
// lies over another one's edge.
TEST(Assets, LetteringFrontsCloseOntoTheirWalls) {
    for (const char* file : {"gamename1.x", "gamename2.x", "game_pause.x", "game_over.x"}) {
        const Model model(file);
        ASSERT_NE(model.scene(), nullptr) << file;
        using Point = std::array<long, 3>;
        using Edge = std::pair<Point, Point>;
        const auto point = [](const aiVector3D& p) {
            // Rounds to thousandths and stores integers, so vertices duplicated for different
            // normals or materials compare equal despite tiny float differences and can serve as
            // map keys.
            return Point{std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
        };
        // Counts the edges of all triangles, walls included, since the outline of a front must be
        // closed by a wall triangle.
        std::map<Edge, int> uses;
        std::vector<Edge> frontEdges;
        for (unsigned m = 0; m < model.scene()->mNumMeshes; ++m) {
            const aiMesh* mesh = model.scene()->mMeshes[m];
            for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
                const unsigned* i = mesh->mFaces[f].mIndices;
                // Fronts face the viewer, which is model +y for these upright models.
                const bool front = mesh->mNormals[i[0]].y > 0.999f &&
                                   mesh->mNormals[i[1]].y > 0.999f &&
                                   mesh->mNormals[i[2]].y > 0.999f;
                for (int k = 0; k < 3; ++k) {
                    Point a = point(mesh->mVertices[i[k]]),
                          b = point(mesh->mVertices[i[(k + 1) % 3]]);
                    // Ordering the end points makes an edge the same key whichever way a triangle
                    // runs along it; neighbours with the same winding run in opposite directions.
                    const Edge edge = a < b ? Edge{a, b} : Edge{b, a};
                    ++uses[edge];
                    if (front) {
                        frontEdges.push_back(edge);
                    }
                }
            }
        }
        // Without any front edges the count below would be 0 and the test would pass without
        // checking anything.
        ASSERT_FALSE(frontEdges.empty()) << file;
        int open = 0;
        for (const Edge& edge : frontEdges) {
            // Two uses mean a closed edge, one means a gap, and three or more mean overlapping
            // triangles. An edge between two fronts is listed twice, which is harmless as only
            // zero passes.
            open += uses[edge] == 2 ? 0 : 1;
        }
        EXPECT_EQ(open, 0) << file << ": front edges used once or more than twice";
    }
}

// --- sounds and music -----------------------------------------------------------------------

TEST(Assets, EffectsArePcmWavesThatSoundBriefly) {
    for (const char* file :
         {"action.wav", "fill.wav", "fall.wav", "gameover.wav", "bonus.wav", "getbonus.wav"}) {
        SCOPED_TRACE(file);
        const std::string b = readBytes(kData + "/Sound/" + file);
        // The fixed offsets below need the full 44-byte header, and substr would throw if it
        // started beyond the end.
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(b.substr(0, 4), "RIFF");
        EXPECT_EQ(le(b, 4, 4), b.size() - 8);
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le(b, 20, 2), 1u);  // PCM
        const uint32_t channels = le(b, 22, 2), rate = le(b, 24, 4), bits = le(b, 34, 2);
        // Bytes per second: mono 16-bit sound at 22050 Hz, for example, would give 44100. The
        // duration below divides by this field.
        EXPECT_EQ(le(b, 28, 4), rate * channels * bits / 8);
        EXPECT_EQ(le(b, 32, 2), channels * bits / 8);
        // Requires the data chunk straight after the 16-byte format chunk, with nothing following
        // the samples.
        ASSERT_EQ(b.substr(36, 4), "data");
        const uint32_t data = le(b, 40, 4);
        ASSERT_EQ(data, b.size() - 44);
        const double seconds = static_cast<double>(data) / le(b, 28, 4);
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 2.0);
        int peak = 0;
        for (size_t at = 44; at + 1 < b.size(); at += 2) {
            // The int16_t cast restores the sign: the bytes 38 FF read as 65336 and become -200.
            // abs then works on an int, so -32768 gives 32768 and counts as clipped.
            peak = std::max(peak, std::abs(static_cast<int16_t>(le(b, at, 2))));
        }
        EXPECT_GT(peak, 8000) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";
    }
}

struct MidiSummary {
    // Set only at the very end of readMidi. After an early return the other fields may be partly
    // filled.
    bool valid = false;
    int format = -1, tracks = 0;
    double seconds = 0;
    double bpm = 0;
    int notes = 0;
    bool drums = false;
};

// Walks every event of a standard MIDI file, running status included; one tempo is assumed.
MidiSummary readMidi(const std::string& path) {
    // Goes through the track chunks one after another, adding up delta times and keeping the
    // longest track. Any structural mismatch returns early with valid still false.
    const std::string b = readBytes(path);
    MidiSummary s;
    if (b.size() < 14 || b.compare(0, 4, "MThd") != 0 || be(b, 4, 4) != 6) {
        return s;
    }
    s.format = static_cast<int>(be(b, 8, 2));
    const int declared = static_cast<int>(be(b, 10, 2));
    // Ticks per quarter note, held as a double so that the length calculation does not truncate.
    const double division = be(b, 12, 2);
    // 500000 microseconds per quarter note, or 120 beats a minute, is the MIDI default when no
    // tempo event occurs. If there are several, the last one read wins.
    uint32_t tempo = 500000, longest = 0;
    size_t at = 14;
    // Stops at the first chunk that is not a track; the final check then rejects the file if any
    // bytes are left over.
    for (; at + 8 <= b.size() && b.compare(at, 4, "MTrk") == 0; ++s.tracks) {
        const size_t end = at + 8 + be(b, at + 4, 4);
        if (end > b.size()) {
            return s;
        }
        at += 8;
        uint32_t tick = 0;
        uint8_t status = 0;
        bool ended = false;
        while (at < end && !ended) {
            uint32_t delta = 0;
            do {
                // Delta times hold 7 bits per byte, and a set top bit means more follow: 81 48
                // (hex) gives (1 << 7) | 0x48 = 200 ticks.
                delta = (delta << 7) | (static_cast<uint8_t>(b[at]) & 0x7F);
            } while ((static_cast<uint8_t>(b[at++]) & 0x80) && at < end);
            tick += delta;
            // A byte below 0x80 here is already data, so the previous status stays in force and at
            // does not move.
            if (static_cast<uint8_t>(b[at]) & 0x80) {
                status = static_cast<uint8_t>(b[at++]);
            }
            if (status == 0xFF) {
                const uint8_t type = static_cast<uint8_t>(b[at]);
                const uint8_t length = static_cast<uint8_t>(b[at + 1]);
                // Type 0x51 sets the tempo in three bytes and 0x2F ends the track. The length is
                // taken as a single byte, which holds for event data of up to 127 bytes.
                if (type == 0x51) {
                    tempo = be(b, at + 2, 3);
                }
                ended = type == 0x2F;
                at += 2 + length;
            } else if ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) {
                at += 1;
            } else {
                // A note-on with velocity 0 is a note-off by convention and is not counted.
                // Channel index 9 is the General MIDI percussion channel.
                if ((status & 0xF0) == 0x90 && b[at + 1] != 0) {
                    ++s.notes;
                    s.drums = s.drums || (status & 0x0F) == 9;
                }
                at += 2;
            }
        }
        // The end event must close the chunk exactly; otherwise the next track would be read from
        // the wrong place.
        if (!ended || at != end) {
            return s;
        }
        // Tracks sound together, so the longest one sets the length of the tune.
        longest = std::max(longest, tick);
    }
    s.bpm = 60e6 / tempo;
    // Ticks to quarter notes to seconds: 57600 ticks at 480 per quarter are 120 quarters, which
    // last 60 seconds at a tempo of 500000.
    s.seconds = longest / division * tempo / 1e6;
    s.valid = declared == s.tracks && at == b.size();
    return s;
}

TEST(Assets, TunesAreStandardMidiFilesOfOneToTwoMinutes) {
    const MidiSummary menu = readMidi(kData + "/Sound/music_m.mid");
    for (const char* file : {"music_m.mid", "music_1.mid", "music_2.mid", "music_3.mid"}) {
        const MidiSummary s = readMidi(kData + "/Sound/" + file);
        EXPECT_TRUE(s.valid) << file;
        EXPECT_EQ(s.format, 1) << file;
        EXPECT_GE(s.seconds, 60.0) << file;
        EXPECT_LE(s.seconds, 120.0) << file;
        EXPECT_GT(s.notes, 200) << file;
        // Wrapped in std::string to compare the text; two plain const char pointers would compare
        // addresses.
        if (std::string(file) != "music_m.mid") {
            EXPECT_GT(s.bpm, menu.bpm + 20) << file << " is livelier than the menu theme";
            EXPECT_TRUE(s.drums) << file;
        }
    }
    // An unreadable menu tune would leave drums false too, but the loop above already reports that
    // through valid.
    EXPECT_FALSE(menu.drums) << "the menu theme is calm";
}

// --- texts and determinism ------------------------------------------------------------------

TEST(Assets, GameInfoFitsTheInformationScreen) {
    const std::string text = readBytes(kData + "/gameinfo.txt");
    ASSERT_FALSE(text.empty());
    std::istringstream in(text);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        // getline removes only the LF, so even a blank line still holds its CR. The ASSERT also
        // protects the call to back() below.
        ASSERT_FALSE(line.empty()) << "line " << lines << " ends with CR LF";
        EXPECT_EQ(line.back(), '\r') << "line " << lines;
        // 49 characters is the reader's limit; the panel shows about 45 and 20 lines.
        EXPECT_LE(line.size() - 1, 45u) << "line " << lines;
    }
    EXPECT_GE(lines, 10);
    EXPECT_LE(lines, 20);
}

TEST(Assets, HelpPageCoversPlayKeysGamepadModesBonusesOptionsAndFiles) {
    const std::string page = readBytes(kData + "/help.htm");
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    for (const char* topic :
         {"Keys during play", "Gamepad", "Game modes", "Bonuses", "Options menu", "Files",
          "scores.dat", "options.dat", "Music on/off", "</html>"}) {
        EXPECT_NE(page.find(topic), std::string::npos) << topic;
    }
}

TEST(Assets, GeneratorWritesTheSameFilesEveryRun) {
    const std::filesystem::path again =
        std::filesystem::temp_directory_path() / ("kubrola_assets_" + std::to_string(::getpid()));
    const std::string command =
        std::string("ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen '") + KUBROLA_ASSETGEN +
        "' '" + again.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(again)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const auto relative = std::filesystem::relative(entry.path(), again);
        // A file absent from the data folder reads as an empty string, so it shows up as a
        // difference when the new file has content.
        EXPECT_EQ(readBytes(entry.path().string()), readBytes(kData + "/" + relative.string()))
            << relative;
        ++compared;
    }
    std::filesystem::remove_all(again);
    // The loop sees only what the new run wrote, so this count catches files that were not
    // produced. Adding or dropping a generated file means changing it.
    EXPECT_EQ(compared, 62);
}

}  // namespace
