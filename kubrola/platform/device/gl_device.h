#pragma once

#include <memory>

#include "platform/device/device.h"

// The Device over OpenGL 3.3 core. It draws into whatever framebuffer is bound when a draw is
// made (a QOpenGLWidget's or a test's framebuffer object). Its context must be current for
// every call, construction and destruction included, and every handle it gave out must be
// released before it is destroyed. Render state starts at Direct3D's defaults: lighting on,
// depth test and depth writes on, ambient 0, specular off, point filters without mips,
// clockwise front faces with back faces culled.
class GlDevice : public Device {
public:
    // Null when no OpenGL 3.3 core context is current or the shaders do not build.
    static std::unique_ptr<GlDevice> create(int width, int height);
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // New back-buffer size in pixels, e.g. after the window was resized; sets the GL viewport.
    void resize(int width, int height);

    Viewport viewport() const override;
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

    struct State;

private:
    explicit GlDevice(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
