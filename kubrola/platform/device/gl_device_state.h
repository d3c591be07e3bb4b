#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLFunctions_3_3_Core>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/device/font_atlas.h"
#include "platform/device/gl_device.h"
#include "platform/device/mesh_file.h"

// Everything GlDevice keeps between calls. Lookups in the resource tables never allocate, so
// draws allocate nothing.

struct GlTexture {
    GLuint name = 0;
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
    GLint screenSpace = -1;
    GLint viewportSize = -1;
    GLint lighting = -1;
    GLint specular = -1;
    GLint eye = -1;
    GLint globalAmbient = -1;
    GLint materialDiffuse = -1;
    GLint materialAmbient = -1;
    GLint materialSpecular = -1;
    GLint materialEmissive = -1;
    GLint materialPower = -1;
    GLint lightOn[kMaxLights] = {-1, -1, -1};
    GLint lightToward[kMaxLights] = {-1, -1, -1};
    GLint lightDiffuse[kMaxLights] = {-1, -1, -1};
    GLint lightSpecular[kMaxLights] = {-1, -1, -1};
    GLint lightAmbient[kMaxLights] = {-1, -1, -1};
    GLint textured = -1;
    GLint text = -1;
    GLint texture = -1;
};

// Characters drawn per text batch; longer strings are drawn in several batches.
inline constexpr int kTextBatchChars = 128;
inline constexpr int kTextVerticesPerChar = 6;

struct GlDevice::State {
    QOpenGLFunctions_3_3_Core* gl = nullptr;
    QOpenGLFunctions* common = nullptr;  // the calls the versioned set leaves out
    GLuint program = 0;
    GlUniforms uniforms;
    Viewport viewport;

    Matrix transforms[3];
    bool transformsDirty = true;
    bool viewDirty = true;
    // Draw-mode switches as last uploaded; -1 forces the next upload.
    int uploadedSpecular = -1;
    int uploadedScreenSpace = -1;
    int uploadedTextured = -1;
    int uploadedText = -1;
    Material material;
    bool materialDirty = true;
    Light lights[kMaxLights];
    bool lightOn[kMaxLights] = {};
    bool lightsDirty = true;
    Color ambient;
    bool lighting = true;
    bool specular = false;
    bool depthTest = true;
    bool depthWrite = true;

    TextureFilter minFilter = TextureFilter::Point;
    TextureFilter magFilter = TextureFilter::Point;
    TextureFilter mipFilter = TextureFilter::None;
    GLuint stageSampler = 0;
    GLuint textSamplers[2] = {};  // point, linear
    GLuint boundTexture = 0;

    std::unordered_map<std::uint32_t, GlTexture> textures;
    std::unordered_map<std::uint32_t, GlVertexBuffer> vertexBuffers;
    std::unordered_map<std::uint32_t, GlIndexBuffer> indexBuffers;
    std::unordered_map<std::uint32_t, GlMesh> meshes;
    std::unordered_map<std::uint32_t, GlFont> fonts;
    std::uint32_t nextId = 1;

    GLuint textArray = 0;
    GLuint textBuffer = 0;
    std::array<float, kTextBatchChars * kTextVerticesPerChar * kMeshVertexFloats> textVertices{};

    std::uint32_t newId() { return nextId++; }
    // Uploads what changed since the last draw and picks screen-space or 3D drawing.
    void prepareDraw(bool screenSpace, bool text);
    void uploadTransforms();
    void uploadMaterial();
    void uploadLights();
    bool specularVisible() const;
    void applyStageFilters();
    // Sets up a vertex array for the interleaved position/normal/uv layout of meshes and text.
    void describeMeshLayout();
};
