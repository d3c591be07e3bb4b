/*
 * Turns picture files, mesh files and font atlases into OpenGL objects, keeps them in maps in the
 * shared State under ids from newId, and draws meshes and text from them. A handle carries just
 * the device and an id, so each draw looks its id up first and answers kDeviceInvalidCall when it
 * is unknown. Loading asks the read-ahead workers first, if there are any, and otherwise reads the
 * file on the calling thread. State also records the bound texture and vertex array; code that
 * binds directly to GL must bring that record and GL back into agreement before it returns.
 */
#include <QImage>
#include <algorithm>
#include <cstring>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/device/gl_device.h"
#include "platform/device/gl_device_state.h"

namespace {

// Texel size of text in world units.
constexpr float kTextUnitsPerTexel = 0.1f;

// Returns 0, with no GL object made, when the picture has no levels or its largest one exceeds the
// driver's limit. On success the new texture stays bound, so callers must bind the State's
// boundTexture again. A null storage means that glTexStorage2D is not available and each level is
// allocated on its own.
GLuint uploadTexture(QOpenGLFunctions_3_3_Core& gl, QOpenGLExtraFunctions* storage,
                     const PictureData& picture) {
    GLint maxSize = 0;
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (picture.levels.empty() || picture.levels[0].width > maxSize ||
        picture.levels[0].height > maxSize) {
        return 0;
    }
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    gl.glBindTexture(GL_TEXTURE_2D, name);
    // Rows of the levels follow each other without padding. The alignment is context state, so
    // GL's default of 4 is set again once the levels are uploaded.
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const auto levels = static_cast<GLsizei>(picture.levels.size());
    // Immutable storage reserves all levels in one call; the loop below may then only fill them
    // with glTexSubImage2D, since glTexImage2D fails on such a texture.
    if (storage != nullptr) {
        storage->glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, picture.levels[0].width,
                                picture.levels[0].height);
    }
    // The picture's top row goes first, so v = 0 is the top edge as the models expect.
    for (GLint i = 0; i < levels; ++i) {
        const PictureLevel& level = picture.levels[static_cast<std::size_t>(i)];
        if (storage != nullptr) {
            gl.glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, level.width, level.height, GL_RGBA,
                               GL_UNSIGNED_BYTE, level.rgba.data());
        } else {
            gl.glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                            GL_UNSIGNED_BYTE, level.rgba.data());
        }
    }
    // GL's default maximum level is 1000. Without this limit a picture with fewer levels than a
    // full chain would count as incomplete under a mip filter and not sample properly. One level
    // gives 0 here.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return name;
}

// Worker threads for reading ahead, beside the device's own thread, which reads too.
int readAheadWorkers() {
    constexpr int kMostWorkers = 3;
    // hardware_concurrency may return 0 when the count is unknown; that gives -1 and is clamped to
    // 1. Two cores give 1 worker, eight give 7 and are cut to 3.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, kMostWorkers);
}

}  // namespace

void GlDevice::readAhead(const std::vector<std::string>& paths, const std::string& textureFolder) {
    // The workers start with the first hint and stay for later ones, until endReadAhead destroys
    // them. A hint after that makes a new set.
    if (!state_->readAhead) {
        state_->readAhead = std::make_unique<ReadAhead>(readAheadWorkers());
    }
    state_->readAhead->read(paths, textureFolder);
}

void GlDevice::endReadAhead() {
    // With the reader gone, later loads count as NotQueued and read their files directly.
    state_->readAhead.reset();
#ifdef __GLIBC__
    // The files' text and the decoded pictures are gone; give their pages back.
    malloc_trim(0);
#endif
}

Texture GlDevice::loadTexture(const std::string& path) {
    PictureData picture;
    const ReadAhead::Result read = state_->readAhead ? state_->readAhead->takePicture(path, picture)
                                                     : ReadAhead::Result::NotQueued;
    // A file the workers failed to read is not tried a second time. Only a path that was never
    // queued is read here, on the device's thread.
    if (read == ReadAhead::Result::Failed ||
        (read == ReadAhead::Result::NotQueued && !readPictureFile(path, picture))) {
        return Texture{};
    }
    const GLuint name = uploadTexture(*state_->gl, state_->storage, picture);
    // uploadTexture left its own texture bound; the next draw expects the one recorded in
    // boundTexture.
    state_->gl->glBindTexture(GL_TEXTURE_2D, state_->boundTexture);
    if (name == 0) {
        return Texture{};
    }
    const std::uint32_t id = state_->newId();
    // Reading levels[0] needs no check here: for a picture without levels uploadTexture returned 0
    // and the function has already left.
    state_->textures.emplace(id,
                             GlTexture{name, picture.levels[0].width, picture.levels[0].height});
    return Texture{this, id};
}

// On false, width and height keep the values the caller gave them.
bool GlDevice::textureSize(const Texture& texture, int& width, int& height) const {
    const auto found = state_->textures.find(texture.id());
    if (!texture || found == state_->textures.end()) {
        return false;
    }
    width = found->second.width;
    height = found->second.height;
    return true;
}

Mesh GlDevice::loadMesh(const std::string& path, std::vector<MeshSubset>& subsets) {
    // Cleared before anything can fail, so that a failed load does not leave the subsets of an
    // earlier mesh with the caller.
    subsets.clear();
    MeshData data;
    const ReadAhead::Result read =
        state_->readAhead ? state_->readAhead->takeMesh(path, data) : ReadAhead::Result::NotQueued;
    // Same rule as in loadTexture: a failed read-ahead ends the load, an unqueued path is read
    // now.
    if (read == ReadAhead::Result::Failed ||
        (read == ReadAhead::Result::NotQueued && !readMeshFile(path, data))) {
        return Mesh{};
    }
    QOpenGLFunctions_3_3_Core& gl = *state_->gl;
    GlMesh mesh;
    gl.glGenVertexArrays(1, &mesh.array);
    gl.glGenBuffers(1, &mesh.vertices);
    gl.glGenBuffers(1, &mesh.indices);
    // The vertex array must be bound before the index buffer, because the element buffer binding
    // is stored in the array. The GL_ARRAY_BUFFER binding is not; the attribute pointers capture
    // it when the layout is described.
    gl.glBindVertexArray(mesh.array);
    gl.glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                    data.vertices.data(), GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                    data.indices.data(), GL_STATIC_DRAW);
    state_->describeMeshLayout();
    // A second array over the same buffers adds the instance matrices for batched draws.
    gl.glGenVertexArrays(1, &mesh.instancedArray);
    // The new array starts empty, so both buffers are bound again and the mesh layout is described
    // again before the instance attributes are added.
    gl.glBindVertexArray(mesh.instancedArray);
    gl.glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    state_->describeMeshLayout();
    state_->describeInstanceLayout();
    // Unbinding keeps a later index buffer binding from changing this mesh's array. The recorded
    // boundArray is set to 0 along with it, as these binds went straight to GL.
    gl.glBindVertexArray(0);
    state_->boundArray = 0;
    mesh.ranges = std::move(data.ranges);
    subsets = std::move(data.subsets);
    const std::uint32_t id = state_->newId();
    state_->meshes.emplace(id, std::move(mesh));
    return Mesh{this, id};
}

int GlDevice::drawSubset(const Mesh& mesh, int subset) {
    const auto found = state_->meshes.find(mesh.id());
    if (!mesh || found == state_->meshes.end() || subset < 0 ||
        static_cast<std::size_t>(subset) >= found->second.ranges.size()) {
        return kDeviceInvalidCall;
    }
    const IndexRange range = found->second.ranges[static_cast<std::size_t>(subset)];
    // An empty subset is valid and draws nothing; only a subset number outside the mesh's ranges
    // is an error.
    if (range.count == 0) {
        return kDeviceOk;
    }
    if (!state_->prepareDraw(false, false)) {
        return kDeviceFailed;
    }
    state_->bindSampler(state_->stageSampler);
    state_->bindArray(found->second.array);
    // GL wants the start as a byte offset into the bound index buffer, while range.first counts
    // indices: first = 300 gives 300 * 4 = 1200.
    state_->gl->glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(range.first * sizeof(std::uint32_t)));
    return kDeviceOk;
}

namespace {

// One instance as the shader reads it: world and world-view-projection column by column (a
// row-vector matrix read column-major is the transpose GLSL's M * v needs), then the normal
// matrix's columns. The product is formed as for single draws so both light and place alike.
void writeInstance(float* out, const Matrix& world, const Matrix& view, const Matrix& projection) {
    const Matrix wvp = world * view * projection;
    std::memcpy(out, &world.m[0][0], 16 * sizeof(float));
    std::memcpy(out + 16, &wvp.m[0][0], 16 * sizeof(float));
    float normals[9];
    normalMatrixOf(world, normals);
    // normalMatrixOf fills the nine values row by row; GLSL reads them by columns, so they are
    // transposed on the way. Row 0, column 1 moves from normals[1] to out[35]. With the two
    // matrices of 16 floats before it, one instance takes 41 floats.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            out[32 + column * 3 + row] = normals[row * 3 + column];
        }
    }
}

}  // namespace

int GlDevice::drawSubsetInstances(const Mesh& mesh, int subset, const Matrix* worlds, int count) {
    const auto found = state_->meshes.find(mesh.id());
    // A null worlds is accepted when count is 0, which then draws nothing. The lookup and the
    // checks come before any GL state changes.
    if (!mesh || found == state_->meshes.end() || subset < 0 ||
        static_cast<std::size_t>(subset) >= found->second.ranges.size() || count < 0 ||
        (worlds == nullptr && count > 0)) {
        return kDeviceInvalidCall;
    }
    const IndexRange range = found->second.ranges[static_cast<std::size_t>(subset)];
    if (range.count == 0 || count == 0) {
        return kDeviceOk;
    }
    State& s = *state_;
    QOpenGLFunctions_3_3_Core& gl = *s.gl;
    if (!s.prepareDraw(false, false, true)) {
        return kDeviceFailed;
    }
    s.bindSampler(s.stageSampler);
    s.bindArray(found->second.instancedArray);
    // A vertex array does not carry the GL_ARRAY_BUFFER binding, so binding instancedArray is not
    // enough: glBufferSubData below writes to whatever buffer is bound here.
    gl.glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    const Matrix& view = s.transforms[static_cast<int>(TransformKind::View)];
    const Matrix& projection = s.transforms[static_cast<int>(TransformKind::Projection)];
    // Splits the instances to fit the instance buffer: a count of 2 * kInstanceBatch + 5 makes two
    // full draws and one of 5. Each batch overwrites the buffer from its start; GL runs commands
    // in order, so draws already issued still see their own matrices.
    for (int first = 0; first < count; first += kInstanceBatch) {
        const int batch = std::min(kInstanceBatch, count - first);
        for (int i = 0; i < batch; ++i) {
            writeInstance(&s.instanceData[static_cast<std::size_t>(i) * kInstanceFloats],
                          worlds[first + i], view, projection);
        }
        gl.glBufferSubData(GL_ARRAY_BUFFER, 0,
                           static_cast<GLsizeiptr>(batch) * kInstanceFloats *
                               static_cast<GLsizeiptr>(sizeof(float)),
                           s.instanceData.data());
        gl.glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(range.first * sizeof(std::uint32_t)), batch);
    }
    return kDeviceOk;
}

Font GlDevice::createFont(const std::string& face, int points, bool bold) {
    // The size is limited to 1..200 points, so 0 or a negative size gives a 1-point font and 500
    // gives 200.
    const FontAtlas atlas = buildFontAtlas(face, std::clamp(points, 1, 200), bold);
    const GLuint name =
        uploadTexture(*state_->gl, state_->storage, pictureFromImage(atlas.image, false));
    state_->gl->glBindTexture(GL_TEXTURE_2D, state_->boundTexture);
    if (name == 0) {
        return Font{};
    }
    // The glyph boxes and sizes are copied from the atlas, whose picture is not needed after the
    // upload.
    GlFont font;
    font.texture = name;
    font.width = atlas.image.width();
    font.height = atlas.image.height();
    font.glyphHeight = atlas.glyphHeight;
    font.glyphs = atlas.glyphs;
    const std::uint32_t id = state_->newId();
    state_->fonts.emplace(id, font);
    return Font{this, id};
}

namespace {

// Extent of a text: the width of its widest line in texels and its number of lines, which starts
// at 1 because text without a newline is one line.
struct TextBlock {
    int widthTexels = 0;
    int lines = 1;
};

// Must skip the same characters as drawGlyphs, or centred text would sit off centre. With glyphs
// 10 texels wide, "AB\nC" measures 20 texels and 2 lines; a newline at the end counts as one more
// line.
TextBlock measureText(const GlFont& font, const char* text) {
    TextBlock block;
    int line = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            ++block.lines;
            line = 0;
            continue;
        }
        const int code = static_cast<unsigned char>(*c);
        if (code >= kFirstGlyph && code <= kLastGlyph) {
            line += font.glyphs[code - kFirstGlyph].width;
            block.widthTexels = std::max(block.widthTexels, line);
        }
    }
    return block;
}

// Writes the two clockwise triangles of one glyph quad with its top left corner at (x, top).
float* writeGlyph(float* out, const GlFont& font, const GlyphBox& box, float x, float top) {
    const float width = static_cast<float>(box.width) * kTextUnitsPerTexel;
    const float height = static_cast<float>(font.glyphHeight) * kTextUnitsPerTexel;
    // Texel positions become texture coordinates 0..1. The smaller v is the glyph's top edge,
    // since the picture's top row was uploaded first.
    const float u0 = static_cast<float>(box.x) / static_cast<float>(font.width);
    const float u1 = static_cast<float>(box.x + box.width) / static_cast<float>(font.width);
    const float v0 = static_cast<float>(box.y) / static_cast<float>(font.height);
    const float v1 = static_cast<float>(box.y + font.glyphHeight) / static_cast<float>(font.height);
    const float corners[6][4] = {{x, top, u0, v0},          {x + width, top, u1, v0},
                                 {x, top - height, u0, v1}, {x, top - height, u0, v1},
                                 {x + width, top, u1, v0},  {x + width, top - height, u1, v1}};
    for (const auto& corner : corners) {
        // Laid out like a mesh vertex: position in the plane z = 0, normal (0, 0, -1) toward the
        // viewer, then the texture coordinates.
        const float vertex[kMeshVertexFloats] = {corner[0], corner[1], 0.0f,      0.0f,
                                                 0.0f,      -1.0f,     corner[2], corner[3]};
        std::memcpy(out, vertex, sizeof(vertex));
        out += kMeshVertexFloats;
    }
    return out;
}

// Writes the glyph quads of text into the batch buffer of capacity floats and draws them,
// a full buffer at a time, from the vertex array bound by the caller.
void drawGlyphs(QOpenGLFunctions_3_3_Core& gl, const GlFont& font, const char* text, float left,
                float top, float* begin, std::size_t capacity) {
    const float lineHeight = static_cast<float>(font.glyphHeight) * kTextUnitsPerTexel;
    float* out = begin;
    // Uploads and draws what has gathered, then starts again at the front of the buffer. With
    // nothing gathered it makes no GL call.
    auto flush = [&]() {
        const auto floats = static_cast<GLsizeiptr>(out - begin);
        if (floats > 0) {
            gl.glBufferSubData(GL_ARRAY_BUFFER, 0, floats * static_cast<GLsizeiptr>(sizeof(float)),
                               begin);
            gl.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(floats / kMeshVertexFloats));
        }
        out = begin;
    };
    float x = left;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            x = left;
            top -= lineHeight;
            continue;
        }
        const int code = static_cast<unsigned char>(*c);
        if (code < kFirstGlyph || code > kLastGlyph) {
            continue;
        }
        const GlyphBox& box = font.glyphs[code - kFirstGlyph];
        // The test is for equality, so capacity must be a nonzero multiple of one glyph's 6 *
        // kMeshVertexFloats floats; otherwise a glyph could be written past the end.
        if (out == begin + capacity) {
            flush();
        }
        out = writeGlyph(out, font, box, x, top);
        x += static_cast<float>(box.width) * kTextUnitsPerTexel;
    }
    // Draws the last, partly filled buffer; short text is drawn entirely by this call.
    flush();
}

}  // namespace

int GlDevice::render3DText(const Font& handle, const char* text, unsigned flags) {
    const auto found = state_->fonts.find(handle.id());
    if (!handle || found == state_->fonts.end()) {
        return kDeviceInvalidCall;
    }
    if (text == nullptr || *text == '\0') {
        return kDeviceOk;
    }
    const GlFont& font = found->second;
    const float lineHeight = static_cast<float>(font.glyphHeight) * kTextUnitsPerTexel;
    const TextBlock block = measureText(font, text);
    float left = 0.0f;
    float top = lineHeight;  // the first line sits on y = 0
    // Centres the block as a whole; its lines all start at the same left edge. With a glyph height
    // of 20 texels a line is 2.0 units high, so two lines start at top = 2.0 and end at -2.0. A
    // widest line of 50 texels gives left = -2.5.
    if ((flags & kTextCentered) != 0) {
        left = -static_cast<float>(block.widthTexels) * kTextUnitsPerTexel / 2.0f;
        top = static_cast<float>(block.lines) * lineHeight / 2.0f;
    }

    QOpenGLFunctions_3_3_Core& gl = *state_->gl;
    // The font's texture stands in for the current one while the draw is prepared. Both ways out
    // from here put the saved one back, so the caller's texture survives the text.
    const GLuint savedTexture = state_->boundTexture;
    state_->boundTexture = font.texture;
    if (!state_->prepareDraw(false, true)) {
        state_->boundTexture = savedTexture;
        return kDeviceFailed;
    }
    gl.glBindTexture(GL_TEXTURE_2D, font.texture);
    state_->bindSampler(state_->textSamplers[(flags & kTextFiltered) != 0 ? 1 : 0]);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Text is an overlay: it shows in front of the panels and backdrop planes it is placed behind.
    gl.glDisable(GL_DEPTH_TEST);
    state_->bindArray(state_->textArray);
    gl.glBindBuffer(GL_ARRAY_BUFFER, state_->textBuffer);

    drawGlyphs(gl, font, text, left, top, state_->textVertices.data(), state_->textVertices.size());

    // Blending is switched off again, but the depth test returns only if the State has it on;
    // enabling it regardless would undo a setDepthTest(false).
    gl.glDisable(GL_BLEND);
    if (state_->depthTest) {
        gl.glEnable(GL_DEPTH_TEST);
    }
    state_->boundTexture = savedTexture;
    gl.glBindTexture(GL_TEXTURE_2D, savedTexture);
    return kDeviceOk;
}

// An id that is not in its map is ignored, so nothing is deleted twice. The entry is erased last,
// because the GL names are read from it.
void GlDevice::release(ResourceKind kind, std::uint32_t id) noexcept {
    QOpenGLFunctions_3_3_Core& gl = *state_->gl;
    switch (kind) {
        case ResourceKind::Texture:
            if (const auto found = state_->textures.find(id); found != state_->textures.end()) {
                // Deleting a bound texture makes GL bind 0, and the record has to follow. GL may
                // also give the freed name to a new texture, which a stale record would then bind.
                if (state_->boundTexture == found->second.name) {
                    state_->boundTexture = 0;
                }
                gl.glDeleteTextures(1, &found->second.name);
                state_->textures.erase(found);
            }
            break;
        case ResourceKind::VertexBuffer:
            if (const auto found = state_->vertexBuffers.find(id);
                found != state_->vertexBuffers.end()) {
                // The State drops the array before its name goes back to GL, which may reuse that
                // name for a new array.
                state_->forgetArray(found->second.array);
                gl.glDeleteBuffers(1, &found->second.buffer);
                gl.glDeleteVertexArrays(1, &found->second.array);
                state_->vertexBuffers.erase(found);
            }
            break;
        case ResourceKind::IndexBuffer:
            if (const auto found = state_->indexBuffers.find(id);
                found != state_->indexBuffers.end()) {
                gl.glDeleteBuffers(1, &found->second.buffer);
                state_->indexBuffers.erase(found);
            }
            break;
        case ResourceKind::Mesh:
            if (const auto found = state_->meshes.find(id); found != state_->meshes.end()) {
                gl.glDeleteBuffers(1, &found->second.vertices);
                gl.glDeleteBuffers(1, &found->second.indices);
                // A mesh has two arrays over the same buffers, and either may be the one bound
                // last, so both are forgotten before they are deleted.
                state_->forgetArray(found->second.array);
                state_->forgetArray(found->second.instancedArray);
                gl.glDeleteVertexArrays(1, &found->second.array);
                gl.glDeleteVertexArrays(1, &found->second.instancedArray);
                state_->meshes.erase(found);
            }
            break;
        case ResourceKind::Font:
            if (const auto found = state_->fonts.find(id); found != state_->fonts.end()) {
                // Needs no check against boundTexture: render3DText holds the font's texture there
                // only while it runs.
                gl.glDeleteTextures(1, &found->second.texture);
                state_->fonts.erase(found);
            }
            break;
    }
}
