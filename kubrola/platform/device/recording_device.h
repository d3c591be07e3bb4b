#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/device.h"

// What a RecordingDevice saw.
enum class CallKind {
    BeginScene,
    EndScene,
    Clear,
    SetTransform,
    SetMaterial,
    SetLight,
    LightEnable,
    SetAmbient,
    SetLighting,
    SetSpecularEnable,
    SetDepthTest,
    SetDepthWrite,
    SetTextureFilter,
    SetTexture,
    LoadTexture,
    ReadAhead,
    EndReadAhead,
    CreateVertexBuffer,
    CreateIndexBuffer,
    WriteVertices,
    WriteIndices,
    DrawIndexedTriangles,
    DrawTriangleStrip,
    LoadMesh,
    DrawSubset,
    DrawSubsetInstances,
    CreateFont,
    Render3DText,
    Release,
};

// One recorded call with its arguments and the device state at that moment. Fields a call does
// not use keep their defaults.
struct RecordedCall {
    CallKind kind = CallKind::BeginScene;
    // Resource id the call names (texture, buffer, mesh, font; 0 = none).
    std::uint32_t id = 0;
    // Stage, light index, subset, count, TransformKind, FilterKind or ResourceKind.
    int index = 0;
    // Second integer: TextureFilter, triangle count, text flags, vertex format, bool as 0/1.
    int value = 0;
    std::uint32_t argb = 0;
    float depth = 0.0f;
    // File name, font face, text, or the folder of the pictures meshes name.
    std::string text;
    std::vector<std::string> paths;  // ReadAhead's files
    Matrix matrix;                   // SetTransform's argument
    Light light;                     // SetLight's argument
    // Vertices of WriteVertices (one of the two, by format) and indices of WriteIndices.
    std::vector<PlaneVertex> planeVertices;
    std::vector<ScreenVertex> screenVertices;
    std::vector<std::uint16_t> indices;
    // World transform of every instance of DrawSubsetInstances, in order.
    std::vector<Matrix> worlds;
    // State when the call was made.
    Matrix world;
    Matrix view;
    Matrix projection;
    Material material;
    bool lighting = true;
    std::uint32_t texture = 0;  // id bound on stage 0
    bool lightOn[kMaxLights] = {};
    std::uint32_t ambient = 0;
};

// A Device that draws nothing and records every call. Loads succeed with made-up resources
// unless the path is listed in missingFiles; a mesh has meshSubsets subsets unless
// subsetsByPath names it. Setting a world transform fails from number failTransformAt on
// (0 = never), counting setTransform calls and each instance of drawSubsetInstances: a failing
// instance and those after it are not drawn.
class RecordingDevice : public Device {
public:
    RecordingDevice(int width = 800, int height = 600);
    ~RecordingDevice() override = default;

    std::vector<RecordedCall> calls;
    std::set<std::string> missingFiles;
    std::vector<MeshSubset> meshSubsets{MeshSubset{}};
    std::vector<std::pair<std::string, std::vector<MeshSubset>>> subsetsByPath;
    int failTransformAt = 0;
    // The size every loaded picture reports.
    int pictureWidth = 256;
    int pictureHeight = 256;
    bool recording = true;

    // Calls of one kind, in order.
    std::vector<RecordedCall> callsOf(CallKind kind) const;
    // World transforms of every drawn subset, in order: one per DrawSubset, one per instance of
    // DrawSubsetInstances.
    std::vector<Matrix> drawnWorlds() const;
    int liveResources() const { return live_; }
    void setViewport(int width, int height) { viewport_ = Viewport{0, 0, width, height}; }

    Viewport viewport() const override { return viewport_; }
    int beginScene() override;
    int endScene() override;
    int clear(std::uint32_t argb, float depth) override;
    int setTransform(TransformKind kind, const Matrix& matrix) override;
    Matrix transform(TransformKind kind) const override;
    void setMaterial(const Material& material) override;
    int setLight(int index, const Light& light) override;
    int lightEnable(int index, bool on) override;
    void setAmbient(std::uint32_t argb) override;
    void setLighting(bool on) override;
    void setSpecularEnable(bool on) override;
    void setDepthTest(bool on) override;
    void setDepthWrite(bool on) override;
    void setTextureFilter(int stage, FilterKind kind, TextureFilter filter) override;
    void setTexture(int stage, const Texture* texture) override;
    Texture loadTexture(const std::string& path) override;
    bool textureSize(const Texture& texture, int& width, int& height) const override;
    void readAhead(const std::vector<std::string>& paths,
                   const std::string& textureFolder) override;
    void endReadAhead() override;
    VertexBuffer createVertexBuffer(VertexFormat format, int vertexCount) override;
    IndexBuffer createIndexBuffer(int indexCount) override;
    int writeVertices(const VertexBuffer& buffer, const PlaneVertex* vertices, int count) override;
    int writeVertices(const VertexBuffer& buffer, const ScreenVertex* vertices, int count) override;
    int writeIndices(const IndexBuffer& buffer, const std::uint16_t* indices, int count) override;
    int drawIndexedTriangles(const VertexBuffer& vertices, const IndexBuffer& indices,
                             int triangleCount) override;
    int drawTriangleStrip(const VertexBuffer& vertices, int triangleCount) override;
    Mesh loadMesh(const std::string& path, std::vector<MeshSubset>& subsets) override;
    int drawSubset(const Mesh& mesh, int subset) override;
    int drawSubsetInstances(const Mesh& mesh, int subset, const Matrix* worlds, int count) override;
    Font createFont(const std::string& face, int points, bool bold) override;
    int render3DText(const Font& font, const char* text, unsigned flags) override;
    void release(ResourceKind kind, std::uint32_t id) noexcept override;

private:
    RecordedCall& record(CallKind kind);
    std::uint32_t newId();

    Viewport viewport_;
    Matrix transforms_[3];
    Material material_;
    bool lighting_ = true;
    bool lightOn_[kMaxLights] = {};
    std::uint32_t ambient_ = 0;
    std::uint32_t texture_ = 0;
    std::uint32_t nextId_ = 1;
    int live_ = 0;
    int transformCalls_ = 0;
};
