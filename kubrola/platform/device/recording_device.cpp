/*
 * Logs device calls instead of drawing: an operation appends an entry to calls, and its arguments
 * are then filled in. An entry also carries a snapshot of the transforms, material, lighting
 * switches, ambient and stage 0 texture, so a draw can be checked against the state it ran under.
 * The setters keep that state, and the live resource count, up to date even while recording is
 * off. Resources are just ids handed out by newId and counted down again in release. Missing files
 * and failing transforms can be simulated through missingFiles and failTransformAt.
 */
#include "platform/device/recording_device.h"

RecordingDevice::RecordingDevice(int width, int height) : viewport_{0, 0, width, height} {}

// Returns the entry for the caller to fill in. The reference points into calls, so it is valid
// only until the next record, which may move the vector's storage.
RecordedCall& RecordingDevice::record(CallKind kind) {
    static RecordedCall discarded;
    // With recording off, callers still get something to write to: one shared entry, reset on each
    // use so nothing carries over from the previous call.
    if (!recording) {
        discarded = RecordedCall{};
        return discarded;
    }
    RecordedCall& call = calls.emplace_back();
    call.kind = kind;
    // The snapshot is taken at this moment, so whether a setter changes its state before or after
    // calling record decides if its own entry shows the new value or the old one.
    call.world = transforms_[0];
    call.view = transforms_[1];
    call.projection = transforms_[2];
    call.material = material_;
    call.lighting = lighting_;
    call.texture = texture_;
    for (int i = 0; i < kMaxLights; ++i) {
        call.lightOn[i] = lightOn_[i];
    }
    call.ambient = ambient_;
    return call;
}

// Ids are never reused, so an id in the log names one resource even after its release.
std::uint32_t RecordingDevice::newId() {
    ++live_;
    return nextId_++;
}

// Returns copies in call order, which stay valid when more calls are recorded.
std::vector<RecordedCall> RecordingDevice::callsOf(CallKind kind) const {
    std::vector<RecordedCall> result;
    for (const RecordedCall& call : calls) {
        if (call.kind == kind) {
            result.push_back(call);
        }
    }
    return result;
}

// One matrix per mesh drawn, in draw order, whether drawn singly or in an instanced batch. A
// single draw takes its world from the snapshot; a batch adds the worlds it got through before any
// failure, and a rejected batch adds none.
std::vector<Matrix> RecordingDevice::drawnWorlds() const {
    std::vector<Matrix> result;
    for (const RecordedCall& call : calls) {
        if (call.kind == CallKind::DrawSubset) {
            result.push_back(call.world);
        } else if (call.kind == CallKind::DrawSubsetInstances) {
            result.insert(result.end(), call.worlds.begin(), call.worlds.end());
        }
    }
    return result;
}

int RecordingDevice::beginScene() {
    record(CallKind::BeginScene);
    return kDeviceOk;
}

int RecordingDevice::endScene() {
    record(CallKind::EndScene);
    return kDeviceOk;
}

int RecordingDevice::clear(std::uint32_t argb, float depth) {
    RecordedCall& call = record(CallKind::Clear);
    call.argb = argb;
    call.depth = depth;
    return kDeviceOk;
}

// The entry is recorded before the state changes, so its snapshot holds the previous transforms
// and call.matrix the requested one.
int RecordingDevice::setTransform(TransformKind kind, const Matrix& matrix) {
    ++transformCalls_;
    RecordedCall& call = record(CallKind::SetTransform);
    call.index = static_cast<int>(kind);
    call.matrix = matrix;
    // Failure starts at the given call, counted from 1, and persists: with 3, calls 1 and 2
    // succeed and every later one fails. A failed call leaves the stored transform as it was. Zero
    // or less turns this off.
    if (failTransformAt > 0 && transformCalls_ >= failTransformAt) {
        call.value = kDeviceFailed;
        return kDeviceFailed;
    }
    transforms_[static_cast<int>(kind)] = matrix;
    return kDeviceOk;
}

Matrix RecordingDevice::transform(TransformKind kind) const {
    return transforms_[static_cast<int>(kind)];
}

void RecordingDevice::setMaterial(const Material& material) {
    material_ = material;
    record(CallKind::SetMaterial);
}

// The light lives only in its entry, not in the device state; an index out of range is still
// logged before the call is refused.
int RecordingDevice::setLight(int index, const Light& light) {
    RecordedCall& call = record(CallKind::SetLight);
    call.index = index;
    call.light = light;
    return index >= 0 && index < kMaxLights ? kDeviceOk : kDeviceInvalidCall;
}

int RecordingDevice::lightEnable(int index, bool on) {
    // Checked before lightOn_ is written, since the index goes straight into the array.
    if (index < 0 || index >= kMaxLights) {
        record(CallKind::LightEnable).index = index;
        return kDeviceInvalidCall;
    }
    lightOn_[index] = on;
    RecordedCall& call = record(CallKind::LightEnable);
    call.index = index;
    call.value = on ? 1 : 0;
    return kDeviceOk;
}

void RecordingDevice::setAmbient(std::uint32_t argb) {
    ambient_ = argb;
    record(CallKind::SetAmbient).argb = argb;
}

void RecordingDevice::setLighting(bool on) {
    lighting_ = on;
    record(CallKind::SetLighting).value = on ? 1 : 0;
}

void RecordingDevice::setSpecularEnable(bool on) {
    // Not part of the snapshot: this switch, like the two depth switches below, can be followed
    // only through its own entries.
    record(CallKind::SetSpecularEnable).value = on ? 1 : 0;
}

void RecordingDevice::setDepthTest(bool on) {
    record(CallKind::SetDepthTest).value = on ? 1 : 0;
}

void RecordingDevice::setDepthWrite(bool on) {
    record(CallKind::SetDepthWrite).value = on ? 1 : 0;
}

void RecordingDevice::setTextureFilter(int stage, FilterKind kind, TextureFilter filter) {
    RecordedCall& call = record(CallKind::SetTextureFilter);
    // Packs stage and kind into one number: stage 1 with kind value 2 gives 18. It can be split
    // again by 16 as long as kind values stay below 16.
    call.index = stage * 16 + static_cast<int>(kind);
    call.value = static_cast<int>(filter);
}

void RecordingDevice::setTexture(int stage, const Texture* texture) {
    // A null pointer and an empty texture both count as unbinding and are logged as id 0.
    const std::uint32_t id = texture != nullptr && *texture ? texture->id() : 0;
    if (stage == 0) {
        texture_ = id;
    }
    RecordedCall& call = record(CallKind::SetTexture);
    call.index = stage;
    call.id = id;
}

void RecordingDevice::readAhead(const std::vector<std::string>& paths,
                                const std::string& textureFolder) {
    RecordedCall& call = record(CallKind::ReadAhead);
    call.paths = paths;
    call.text = textureFolder;
}

void RecordingDevice::endReadAhead() {
    record(CallKind::EndReadAhead);
}

Texture RecordingDevice::loadTexture(const std::string& path) {
    RecordedCall& call = record(CallKind::LoadTexture);
    call.text = path;
    // A missing file leaves its entry in the log but takes no id, so the live count does not move.
    if (missingFiles.count(path) != 0) {
        return Texture{};
    }
    const std::uint32_t id = newId();
    call.id = id;
    return Texture{this, id};
}

// Every non-empty texture reports the same configured size; for an empty one width and height are
// left untouched.
bool RecordingDevice::textureSize(const Texture& texture, int& width, int& height) const {
    if (!texture) {
        return false;
    }
    width = pictureWidth;
    height = pictureHeight;
    return true;
}

VertexBuffer RecordingDevice::createVertexBuffer(VertexFormat format, int vertexCount) {
    const std::uint32_t id = newId();
    RecordedCall& call = record(CallKind::CreateVertexBuffer);
    call.id = id;
    call.index = vertexCount;
    call.value = static_cast<int>(format);
    return VertexBuffer{this, id};
}

IndexBuffer RecordingDevice::createIndexBuffer(int indexCount) {
    const std::uint32_t id = newId();
    RecordedCall& call = record(CallKind::CreateIndexBuffer);
    call.id = id;
    call.index = indexCount;
    return IndexBuffer{this, id};
}

int RecordingDevice::writeVertices(const VertexBuffer& buffer, const PlaneVertex* vertices,
                                   int count) {
    RecordedCall& call = record(CallKind::WriteVertices);
    call.id = buffer.id();
    call.index = count;
    call.value = static_cast<int>(VertexFormat::Plane);
    // The count is logged as given, but the data is copied only when it can be read and will be
    // kept; with recording off the copy would go into the discarded entry.
    if (recording && vertices != nullptr && count > 0) {
        call.planeVertices.assign(vertices, vertices + count);
    }
    return buffer ? kDeviceOk : kDeviceInvalidCall;
}

int RecordingDevice::writeVertices(const VertexBuffer& buffer, const ScreenVertex* vertices,
                                   int count) {
    RecordedCall& call = record(CallKind::WriteVertices);
    call.id = buffer.id();
    call.index = count;
    call.value = static_cast<int>(VertexFormat::Screen);
    if (recording && vertices != nullptr && count > 0) {
        call.screenVertices.assign(vertices, vertices + count);
    }
    return buffer ? kDeviceOk : kDeviceInvalidCall;
}

int RecordingDevice::writeIndices(const IndexBuffer& buffer, const std::uint16_t* indices,
                                  int count) {
    RecordedCall& call = record(CallKind::WriteIndices);
    call.id = buffer.id();
    call.index = count;
    if (recording && indices != nullptr && count > 0) {
        call.indices.assign(indices, indices + count);
    }
    return buffer ? kDeviceOk : kDeviceInvalidCall;
}

int RecordingDevice::drawIndexedTriangles(const VertexBuffer& vertices, const IndexBuffer& indices,
                                          int triangleCount) {
    RecordedCall& call = record(CallKind::DrawIndexedTriangles);
    call.id = vertices.id();
    // The index buffer's id goes into index because id already holds the vertex buffer's.
    call.index = static_cast<int>(indices.id());
    call.value = triangleCount;
    return vertices && indices ? kDeviceOk : kDeviceInvalidCall;
}

int RecordingDevice::drawTriangleStrip(const VertexBuffer& vertices, int triangleCount) {
    RecordedCall& call = record(CallKind::DrawTriangleStrip);
    call.id = vertices.id();
    call.value = triangleCount;
    return vertices ? kDeviceOk : kDeviceInvalidCall;
}

Mesh RecordingDevice::loadMesh(const std::string& path, std::vector<MeshSubset>& subsets) {
    // Cleared first, so a missing file leaves the caller with no subsets from an earlier load.
    subsets.clear();
    RecordedCall& call = record(CallKind::LoadMesh);
    call.text = path;
    if (missingFiles.count(path) != 0) {
        return Mesh{};
    }
    // The common list is the default; an entry whose name equals the path replaces it.
    subsets = meshSubsets;
    for (const auto& [name, named] : subsetsByPath) {
        if (name == path) {
            subsets = named;
        }
    }
    const std::uint32_t id = newId();
    call.id = id;
    return Mesh{this, id};
}

int RecordingDevice::drawSubset(const Mesh& mesh, int subset) {
    RecordedCall& call = record(CallKind::DrawSubset);
    call.id = mesh.id();
    call.index = subset;
    return mesh ? kDeviceOk : kDeviceInvalidCall;
}

// Each instance counts as one transform call, so failTransformAt can stop a batch partway just as
// it would a loop of setTransform and drawSubset. The device's own world transform is not changed.
int RecordingDevice::drawSubsetInstances(const Mesh& mesh, int subset, const Matrix* worlds,
                                         int count) {
    if (!mesh || worlds == nullptr || count < 0) {
        record(CallKind::DrawSubsetInstances).index = subset;
        return kDeviceInvalidCall;
    }
    int drawn = 0;
    int result = kDeviceOk;
    // With failTransformAt 5 and 2 calls already made, a batch of 4 draws two instances (calls 3
    // and 4) and fails on the third: drawn is 2 and transformCalls_ ends at 5.
    for (; drawn < count; ++drawn) {
        ++transformCalls_;
        if (failTransformAt > 0 && transformCalls_ >= failTransformAt) {
            result = kDeviceFailed;
            break;
        }
    }
    RecordedCall& call = record(CallKind::DrawSubsetInstances);
    call.id = mesh.id();
    call.index = subset;
    call.value = result;
    if (recording) {
        // Keeps only the worlds before the failure; a count of 0 gives an empty list and succeeds.
        call.worlds.assign(worlds, worlds + drawn);
    }
    return result;
}

Font RecordingDevice::createFont(const std::string& face, int points, bool bold) {
    const std::uint32_t id = newId();
    RecordedCall& call = record(CallKind::CreateFont);
    call.id = id;
    call.text = face;
    call.index = points;
    call.value = bold ? 1 : 0;
    return Font{this, id};
}

int RecordingDevice::render3DText(const Font& font, const char* text, unsigned flags) {
    RecordedCall& call = record(CallKind::Render3DText);
    call.id = font.id();
    call.value = static_cast<int>(flags);
    if (recording && text != nullptr) {
        call.text = text;
    }
    return font ? kDeviceOk : kDeviceInvalidCall;
}

void RecordingDevice::release(ResourceKind kind, std::uint32_t id) noexcept {
    // Counted down before anything can return or throw, so the live count stays right with
    // recording off or when the entry cannot be added.
    --live_;
    if (!recording) {
        return;
    }
    try {
        RecordedCall& call = record(CallKind::Release);
        call.id = id;
        call.index = static_cast<int>(kind);
    } catch (...) {
        // Recording is best effort here: a release must never throw.
    }
}
