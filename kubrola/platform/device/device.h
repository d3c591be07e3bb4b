#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/device_math.h"

// The rendering device kubrola draws with: a small fixed-function pipeline in the manner of
// Direct3D 8 (row-vector transforms, materials, directional lights, one texture stage,
// pre-transformed screen vertices, meshes in subsets, 3D text). The OpenGL implementation is
// GlDevice (gl_device.h); tests use RecordingDevice (recording_device.h). All calls come from
// the one thread that owns the device; none of them throws. Triangles whose corners run
// clockwise as the viewer sees them face the viewer; the others are culled.

// Result codes in the Direct3D manner: 0 is success, negative is failure.
enum DeviceResult : int {
    kDeviceOk = 0,
    kDeviceFailed = -1,
    kDeviceFileNotFound = -2,
    kDeviceInvalidCall = -3,
};

constexpr int kMaxLights = 3;
// Only stage 0 exists; texture and filter calls for other stages are ignored.
constexpr int kTextureStages = 1;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const Color&) const = default;
};

// 0xAARRGGBB to a colour with components 0..1.
Color colorFromArgb(std::uint32_t argb);

struct Material {
    Color diffuse;
    Color ambient;
    Color specular;
    Color emissive;
    float power = 0.0f;

    bool operator==(const Material&) const = default;
};

// A directional light; direction is where the light travels (it is normalised when set).
struct Light {
    Color diffuse;
    Color specular;
    Color ambient;
    Vector3 direction{0.0f, 0.0f, 1.0f};
    float range = 1000.0f;
};

enum class TransformKind { World, View, Projection };

enum class FilterKind { Min, Mag, Mip };
// None is only meaningful for Mip: no mip levels are used.
enum class TextureFilter { None, Point, Linear };

// Vertex of the scrolling backdrop planes: position, 0xAARRGGBB colour, texture coordinates.
struct PlaneVertex {
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(PlaneVertex) == 24);

// Pre-transformed vertex in back-buffer pixels (origin top left, y down), depth 0..1.
// Drawn unlit: colour = diffuse * texture.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    std::uint32_t specular;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 32);

enum class VertexFormat { Plane, Screen };

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Flags of render3DText.
enum TextFlags : unsigned {
    kTextCentered = 1,
    kTextFiltered = 4,
};

enum class ResourceKind { Texture, VertexBuffer, IndexBuffer, Mesh, Font };

class Device;

// Move-only owner of one device resource. Empty when default-constructed or when a creation
// failed. reset() releases it once; the device must outlive every handle it gave out.
template <ResourceKind kKind>
class DeviceHandle {
public:
    DeviceHandle() = default;
    DeviceHandle(Device* device, std::uint32_t id) : device_(device), id_(id) {}
    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;
    DeviceHandle(DeviceHandle&& other) noexcept : device_(other.device_), id_(other.id_) {
        other.device_ = nullptr;
        other.id_ = 0;
    }
    DeviceHandle& operator=(DeviceHandle&& other) noexcept {
        if (this != &other) {
            reset();
            device_ = other.device_;
            id_ = other.id_;
            other.device_ = nullptr;
            other.id_ = 0;
        }
        return *this;
    }
    ~DeviceHandle() { reset(); }

    void reset() noexcept;
    std::uint32_t id() const { return id_; }
    explicit operator bool() const { return device_ != nullptr && id_ != 0; }

private:
    Device* device_ = nullptr;
    std::uint32_t id_ = 0;
};

using Texture = DeviceHandle<ResourceKind::Texture>;
using VertexBuffer = DeviceHandle<ResourceKind::VertexBuffer>;
using IndexBuffer = DeviceHandle<ResourceKind::IndexBuffer>;
using Mesh = DeviceHandle<ResourceKind::Mesh>;
using Font = DeviceHandle<ResourceKind::Font>;

// What a mesh file says about one subset; the texture file name is as written in the file.
struct MeshSubset {
    Material material;
    std::string textureFile;
};

class Device {
public:
    virtual ~Device() = default;

    // Size of the area drawn into, in pixels.
    virtual Viewport viewport() const = 0;
    // A failed beginScene means the frame is not drawn.
    virtual int beginScene() = 0;
    virtual int endScene() = 0;
    // Fills the colour buffer with argb and the depth buffer with depth (0..1).
    virtual int clear(std::uint32_t argb, float depth) = 0;

    virtual int setTransform(TransformKind kind, const Matrix& matrix) = 0;
    virtual Matrix transform(TransformKind kind) const = 0;

    virtual void setMaterial(const Material& material) = 0;
    // index 0..kMaxLights-1; other indices fail.
    virtual int setLight(int index, const Light& light) = 0;
    virtual int lightEnable(int index, bool on) = 0;
    // Global ambient light, 0xAARRGGBB.
    virtual void setAmbient(std::uint32_t argb) = 0;
    virtual void setLighting(bool on) = 0;
    virtual void setSpecularEnable(bool on) = 0;
    virtual void setDepthTest(bool on) = 0;
    virtual void setDepthWrite(bool on) = 0;
    // Default of every stage: Min and Mag Point, Mip None.
    virtual void setTextureFilter(int stage, FilterKind kind, TextureFilter filter) = 0;
    // nullptr (or an empty handle) draws untextured.
    virtual void setTexture(int stage, const Texture* texture) = 0;

    // Loads a BMP (or any picture Qt reads) at its own size with a full mip chain. Empty on
    // failure.
    virtual Texture loadTexture(const std::string& path) = 0;
    // The pixel size of a loaded picture; false for an empty or released handle.
    virtual bool textureSize(const Texture& texture, int& width, int& height) const = 0;

    // A hint: the pictures and .x meshes at paths (and the pictures the meshes name, found in
    // textureFolder) are about to be loaded, in this order; a device may read them ahead on
    // other threads. What was read ahead and not loaded by endReadAhead is dropped.
    virtual void readAhead(const std::vector<std::string>& paths,
                           const std::string& textureFolder) {
        (void)paths;
        (void)textureFolder;
    }
    virtual void endReadAhead() {}

    // Dynamic buffers, rewritten as often as needed; empty on failure.
    virtual VertexBuffer createVertexBuffer(VertexFormat format, int vertexCount) = 0;
    virtual IndexBuffer createIndexBuffer(int indexCount) = 0;
    // Writes count vertices from the start; fails when the buffer's format or size does not fit.
    virtual int writeVertices(const VertexBuffer& buffer, const PlaneVertex* vertices,
                              int count) = 0;
    virtual int writeVertices(const VertexBuffer& buffer, const ScreenVertex* vertices,
                              int count) = 0;
    virtual int writeIndices(const IndexBuffer& buffer, const std::uint16_t* indices,
                             int count) = 0;
    // Indexed triangle list with the texture of stage 0.
    virtual int drawIndexedTriangles(const VertexBuffer& vertices, const IndexBuffer& indices,
                                     int triangleCount) = 0;
    // Triangle strip from the first vertex.
    virtual int drawTriangleStrip(const VertexBuffer& vertices, int triangleCount) = 0;

    // Loads a .x mesh; subsets receives one entry per subset (material order of the file).
    // Empty on failure, subsets then empty.
    virtual Mesh loadMesh(const std::string& path, std::vector<MeshSubset>& subsets) = 0;
    // Draws the triangles of one subset with the current material and texture.
    virtual int drawSubset(const Mesh& mesh, int subset) = 0;
    // Draws one subset count times, as drawSubset would under each of worlds[0..count) as the
    // world transform (lit alike: normals through each world, renormalised), in one batch. The
    // world transform state is left as it was; count 0 draws nothing.
    virtual int drawSubsetInstances(const Mesh& mesh, int subset, const Matrix* worlds,
                                    int count) = 0;

    // A glyph texture of the face (closest installed match), height in points at 96 dpi.
    virtual Font createFont(const std::string& face, int points, bool bold) = 0;
    // Text as lit quads in the plane z = 0 of the world transform, facing the viewer, with the
    // current material, blended by glyph coverage and without depth test, so it shows in front
    // of whatever was drawn before; one glyph texel is 0.1 world units and '\n' starts a line one
    // glyph height lower. kTextCentered centres the block on the origin, otherwise the first
    // glyph's lower left corner is at the origin. kTextFiltered samples linearly.
    virtual int render3DText(const Font& font, const char* text, unsigned flags) = 0;

    // Called only by DeviceHandle::reset.
    virtual void release(ResourceKind kind, std::uint32_t id) noexcept = 0;
};

template <ResourceKind kKind>
void DeviceHandle<kKind>::reset() noexcept {
    if (device_ != nullptr && id_ != 0) {
        device_->release(kKind, id_);
    }
    device_ = nullptr;
    id_ = 0;
}
