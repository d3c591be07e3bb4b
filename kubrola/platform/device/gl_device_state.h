#pragma once

#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/device/font_atlas.h"
#include "platform/device/gl_device.h"
#include "platform/device/gl_shaders.h"
#include "platform/device/mesh_file.h"
#include "platform/device/read_ahead.h"

// Everything GlDevice keeps between calls. Lookups in the resource tables never allocate, so
// draws allocate nothing.

struct GlTexture {
    GLuint name = 0;
    int width = 0;
    int height = 0;
};

struct GlVertexBuffer {
    GLuint array = 0;
    GLuint buffer = 0;
    VertexFormat format = VertexFormat::Plane;
    int count = 0;
};

struct GlIndexBuffer {
    GLuint buffer = 0;
    int count = 0;
    int written = 0;
    std::uint16_t maxIndex = 0;  // of the written indices, checked against the vertices drawn
};

struct GlMesh {
    GLuint array = 0;
    GLuint instancedArray = 0;  // the same geometry plus the per-instance matrices
    GLuint vertices = 0;
    GLuint indices = 0;
    std::vector<IndexRange> ranges;
};

struct GlFont {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    int glyphHeight = 0;
    std::array<GlyphBox, kLastGlyph - kFirstGlyph + 1> glyphs{};
};

struct GlUniforms {
    GLint world = -1;
    GLint worldViewProjection = -1;
    GLint normalMatrix = -1;
    GLint viewportSize = -1;
    GLint eye = -1;
    GLint globalAmbient = -1;
    GLint materialDiffuse = -1;
    GLint materialAmbient = -1;
    GLint materialSpecular = -1;
    GLint materialEmissive = -1;
    GLint materialPower = -1;
    GLint lightToward[kMaxLights] = {-1, -1, -1};
    GLint lightDiffuse[kMaxLights] = {-1, -1, -1};
    GLint lightSpecular[kMaxLights] = {-1, -1, -1};
    GLint lightAmbient[kMaxLights] = {-1, -1, -1};
    GLint texture = -1;
};

// Characters drawn per text batch; longer strings are drawn in several batches.
inline constexpr int kTextBatchChars = 128;
inline constexpr int kTextVerticesPerChar = 6;
// Instances uploaded per batch: a full well of one colour fits in one. Each is a world matrix,
// its world-view-projection and its 3x3 normal matrix, as the shader reads them.
inline constexpr int kInstanceBatch = 256;
inline constexpr int kInstanceFloats = 16 + 16 + 9;

// Inverse of the upper 3x3 part of world (row-vector form), row-major; the part itself when it
// is singular.
void normalMatrixOf(const Matrix& world, float out[9]);

// A serial per group of uniform state; each change of a group bumps its serial.
struct StateSerials {
    std::uint64_t transforms = 0;
    std::uint64_t eye = 0;
    std::uint64_t material = 0;
    std::uint64_t lights = 0;
    std::uint64_t viewport = 0;
};

// One build of the device's shaders (0 until a draw first needs it), with the serials of the
// state it was last given (0 = never).
struct GlProgram {
    GLuint name = 0;
    GlUniforms uniforms;
    StateSerials seen;
};

struct GlDevice::State {
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    QOpenGLFunctions* common = nullptr;  // the calls the versioned set leaves out
    // Immutable storage, where the driver has it: a texture's levels are allocated once.
    QOpenGLExtraFunctions* storage = nullptr;
    std::array<GlProgram, kProgramKeys> programs{};
    GlProgram* program = nullptr;  // in use
    Viewport viewport;
    // A program uploads the groups whose serial it has not seen.
    StateSerials serials{1, 1, 1, 1, 1};

    Matrix transforms[3];
    Material material;
    Light lights[kMaxLights];
    bool lightOn[kMaxLights] = {};
    Color ambient;
    bool lighting = true;
    bool specular = false;
    bool depthTest = true;
    bool depthWrite = true;

    TextureFilter minFilter = TextureFilter::Point;
    TextureFilter magFilter = TextureFilter::Point;
    TextureFilter mipFilter = TextureFilter::None;
    GLuint stageSampler = 0;   // repeat: meshes and the moving planes tile their pictures
    GLuint screenSampler = 0;  // clamped: a screen rectangle's edge texels must not wrap
    GLuint boundSampler = 0;
    GLuint textSamplers[2] = {};  // point, linear
    GLuint boundTexture = 0;

    std::unordered_map<std::uint32_t, GlTexture> textures;
    std::unordered_map<std::uint32_t, GlVertexBuffer> vertexBuffers;
    std::unordered_map<std::uint32_t, GlIndexBuffer> indexBuffers;
    std::unordered_map<std::uint32_t, GlMesh> meshes;
    std::unordered_map<std::uint32_t, GlFont> fonts;
    std::uint32_t nextId = 1;
    // Between readAhead and endReadAhead.
    std::unique_ptr<ReadAhead> readAhead;

    // Vertex array last bound by a draw; kUnknownArray after another painter had the context.
    static constexpr GLuint kUnknownArray = ~GLuint{0};
    GLuint boundArray = kUnknownArray;

    GLuint instanceBuffer = 0;
    std::array<float, kInstanceBatch * kInstanceFloats> instanceData{};

    GLuint textArray = 0;
    GLuint textBuffer = 0;
    std::array<float, kTextBatchChars * kTextVerticesPerChar * kMeshVertexFloats> textVertices{};

    std::uint32_t newId() { return nextId++; }
    // Picks the build for the draw (building it the first time) and uploads what changed since
    // it last drew; false when it does not build.
    bool prepareDraw(bool screenSpace, bool text, bool instanced = false);
    bool buildProgram(GlProgram& p, const ProgramKey& key);
    // Stage 0's repeating and clamped samplers and text's point and linear ones.
    void createSamplers();
    // The text batch array and the instance buffer, both rewritten per draw.
    void createBuffers();
    // Uploads the state groups the program has not seen.
    void syncUniforms(GlProgram& p, bool instanced);
    void useProgram(GlProgram& next);
    int lightsOn() const;
    void uploadTransforms(const GlUniforms& u);
    void bindArray(GLuint array);
    void bindSampler(GLuint sampler);
    // Deleting the bound array binds 0; the name may come back for a new array.
    void forgetArray(GLuint array) {
        if (array == boundArray) {
            boundArray = 0;
        }
    }
    void uploadMaterial(const GlUniforms& u);
    void uploadLights(const GlUniforms& u);
    bool specularVisible() const;
    void applyStageFilters();
    // Sets up a vertex array for the interleaved position/normal/uv layout of meshes and text.
    void describeMeshLayout();
    // Adds the per-instance matrices from instanceBuffer to the bound vertex array.
    void describeInstanceLayout();
};
