/*
 * Carries out fixed-function style drawing calls with OpenGL 3.3 core. Setters for transforms,
 * material, lights and viewport store the value and raise a serial; a draw call checks its
 * handles, picks a shader program for the current state in prepareDraw and uploads the groups
 * whose serial that program has not seen. Program, vertex array, sampler and texture bindings are
 * cached to skip repeated GL calls, so beginScene has to restore them after other code used the
 * context. Resources sit in maps keyed by the id in their handle, and the context must be current
 * for the calls that reach GL, destruction included.
 */
#include "platform/device/gl_device.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLVersionFunctionsFactory>
#include <cmath>

#include "platform/device/gl_device_state.h"
#include "platform/device/gl_shaders.h"

namespace {

// Caps a buffer at 1,048,576 elements, so the largest one, of 32-byte screen vertices, takes 32
// MiB and the byte sizes stay far from overflowing.
constexpr int kMaxBufferElements = 1 << 20;

// A uniform that a shader build does not use gets location -1, and OpenGL ignores uploads to -1.
// The upload methods can therefore set their whole group without asking which build is active.
GlUniforms findUniforms(QOpenGLFunctions_3_3_Core& gl, GLuint program) {
    GlUniforms u;
    auto at = [&](const char* name) { return gl.glGetUniformLocation(program, name); };
    u.world = at("uWorld");
    u.worldViewProjection = at("uWorldViewProjection");
    u.normalMatrix = at("uNormalMatrix");
    u.viewportSize = at("uViewportSize");
    u.eye = at("uEye");
    u.globalAmbient = at("uGlobalAmbient");
    u.materialDiffuse = at("uMaterial.diffuse");
    u.materialAmbient = at("uMaterial.ambient");
    u.materialSpecular = at("uMaterial.specular");
    u.materialEmissive = at("uMaterial.emissive");
    u.materialPower = at("uMaterial.power");
    // These lists have one name per light and the loop runs to kMaxLights, so raising that
    // constant needs longer lists here as well.
    const char* const toward[] = {"uLightToward[0]", "uLightToward[1]", "uLightToward[2]"};
    const char* const diffuse[] = {"uLightDiffuse[0]", "uLightDiffuse[1]", "uLightDiffuse[2]"};
    const char* const specular[] = {"uLightSpecular[0]", "uLightSpecular[1]", "uLightSpecular[2]"};
    const char* const ambient[] = {"uLightAmbient[0]", "uLightAmbient[1]", "uLightAmbient[2]"};
    for (int i = 0; i < kMaxLights; ++i) {
        u.lightToward[i] = at(toward[i]);
        u.lightDiffuse[i] = at(diffuse[i]);
        u.lightSpecular[i] = at(specular[i]);
        u.lightAmbient[i] = at(ambient[i]);
    }
    u.texture = at("uTexture");
    return u;
}

// Camera position of a rigid view transform.
Vector3 eyeOf(const Matrix& view) {
    // The eye is the point the view sends to the origin, p * R + t = 0. For a pure rotation R the
    // inverse is the transpose, which gives p = -(t dot row i). A camera at (0, 0, -5) looking
    // along z has m[3][2] = 5, and eye.z comes out as -5. A view with scaling would break this
    // shortcut.
    const auto& m = view.m;
    Vector3 eye;
    eye.x = -(m[3][0] * m[0][0] + m[3][1] * m[0][1] + m[3][2] * m[0][2]);
    eye.y = -(m[3][0] * m[1][0] + m[3][1] * m[1][1] + m[3][2] * m[1][2]);
    eye.z = -(m[3][0] * m[2][0] + m[3][1] * m[2][1] + m[3][2] * m[2][2]);
    return eye;
}

// OpenGL has one minification setting for what the device keeps as two, Min and Mip. Without mip
// levels the plain filters are chosen, which read the base level alone. A Min filter of None
// counts as nearest.
GLint minFilterOf(TextureFilter min, TextureFilter mip) {
    const bool linear = min == TextureFilter::Linear;
    switch (mip) {
        case TextureFilter::Point:
            return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        case TextureFilter::Linear:
            return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        case TextureFilter::None:
            break;
    }
    return linear ? GL_LINEAR : GL_NEAREST;
}

void setColor(QOpenGLFunctions_3_3_Core& gl, GLint location, const Color& c) {
    gl.glUniform4f(location, c.r, c.g, c.b, c.a);
}

// Records the layout into the vertex array bound at the time, reading from the buffer then bound
// to GL_ARRAY_BUFFER, so the caller binds both first. Screen positions pass all four floats, rhw
// included; the specular field of a ScreenVertex is not handed to the shader.
void describePlaneOrScreenLayout(QOpenGLFunctions_3_3_Core& gl, VertexFormat format) {
    const bool plane = format == VertexFormat::Plane;
    const GLsizei stride = plane ? sizeof(PlaneVertex) : sizeof(ScreenVertex);
    gl.glEnableVertexAttribArray(kAttributePosition);
    gl.glVertexAttribPointer(kAttributePosition, plane ? 3 : 4, GL_FLOAT, GL_FALSE, stride,
                             nullptr);
    // 0xAARRGGBB in little-endian memory is B, G, R, A.
    gl.glEnableVertexAttribArray(kAttributeColor);
    // GL_BGRA as the size puts the bytes back into r, g, b, a order for the shader. OpenGL accepts
    // it only with normalised values, which turn 255 into 1.0.
    gl.glVertexAttribPointer(
        kAttributeColor, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
        reinterpret_cast<const void*>(plane ? offsetof(PlaneVertex, diffuse)
                                            : offsetof(ScreenVertex, diffuse)));
    gl.glEnableVertexAttribArray(kAttributeTexCoord);
    gl.glVertexAttribPointer(kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                             reinterpret_cast<const void*>(plane ? offsetof(PlaneVertex, u)
                                                                 : offsetof(ScreenVertex, u)));
}

}  // namespace

// Writes the inverse of the upper 3x3 part row by row, as cofactors over the determinant. Normals
// need it rather than the world matrix to stay perpendicular under uneven scaling: a scale of (2,
// 1, 1) has determinant 2 and gives 0.5 for x and 1 for y and z.
void normalMatrixOf(const Matrix& world, float out[9]) {
    const auto& m = world.m;
    const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    // A flattened world has no inverse. Its own entries are copied instead, which avoids dividing
    // by nearly zero.
    if (std::fabs(det) < 1e-20f) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                out[i * 3 + j] = m[i][j];
            }
        }
        return;
    }
    const float inv = 1.0f / det;
    out[0] = c00 * inv;
    out[1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    out[2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    out[3] = c01 * inv;
    out[4] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    out[5] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    out[6] = c02 * inv;
    out[7] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    out[8] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
}

// A vertex is position, normal and texture coordinates at floats 0, 3 and 6. Colour is not
// enabled, so the shader reads the constant white that beginScene sets. The text array uses this
// layout too. Vertex array and vertex buffer must be bound before the call.
void GlDevice::State::describeMeshLayout() {
    const GLsizei stride = kMeshVertexFloats * sizeof(float);
    gl->glEnableVertexAttribArray(kAttributePosition);
    gl->glVertexAttribPointer(kAttributePosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl->glEnableVertexAttribArray(kAttributeNormal);
    gl->glVertexAttribPointer(kAttributeNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
    gl->glEnableVertexAttribArray(kAttributeTexCoord);
    gl->glVertexAttribPointer(kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
}

// Adds the per-instance matrices to the bound vertex array: world in floats 0 to 15,
// world-view-projection in 16 to 31, normal matrix in 32 to 40. It rebinds GL_ARRAY_BUFFER to the
// instance buffer, so a mesh layout that reads the vertex buffer has to be described before this
// call.
void GlDevice::State::describeInstanceLayout() {
    const GLsizei stride = kInstanceFloats * sizeof(float);
    gl->glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    auto column = [&](GLuint location, GLint size, int firstFloat) {
        gl->glEnableVertexAttribArray(location);
        gl->glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(firstFloat * sizeof(float)));
        // Divisor 1 moves the attribute on once per instance instead of once per vertex.
        gl->glVertexAttribDivisor(location, 1);
    };
    for (int i = 0; i < 4; ++i) {
        // A matrix attribute occupies one location per column, so each matrix takes a run of
        // consecutive locations.
        column(kAttributeInstanceWorld + i, 4, 4 * i);
        column(kAttributeInstanceWorldViewProjection + i, 4, 16 + 4 * i);
    }
    for (int i = 0; i < 3; ++i) {
        column(kAttributeInstanceNormalMatrix + i, 3, 32 + 3 * i);
    }
}

// The filters live in sampler objects, which override a texture's own parameters while bound. A
// change therefore reaches textures that are already loaded, and text keeps its separate samplers.
void GlDevice::State::applyStageFilters() {
    // Both samplers of stage 0 follow the same filter state; only their wrapping differs.
    for (const GLuint sampler : {stageSampler, screenSampler}) {
        gl->glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilterOf(minFilter, mipFilter));
        gl->glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                                magFilter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST);
    }
}

// The skip is right only while boundArray matches the context. Code that calls glBindVertexArray
// directly has to update boundArray or leave it at a value that forces a bind.
void GlDevice::State::bindArray(GLuint array) {
    if (array != boundArray) {
        gl->glBindVertexArray(array);
        boundArray = array;
    }
}

void GlDevice::State::bindSampler(GLuint sampler) {
    if (sampler != boundSampler) {
        gl->glBindSampler(0, sampler);
        boundSampler = sampler;
    }
}

// Leaves p.name at 0 on failure, so the next draw that needs this build tries again.
bool GlDevice::State::buildProgram(GlProgram& p, const ProgramKey& key) {
    p.name = buildDeviceProgram(*gl, key);
    if (p.name == 0) {
        return false;
    }
    p.uniforms = findUniforms(*gl, p.name);
    gl->glUseProgram(p.name);
    // Points the texture uniform at unit 0, the only unit used. The value is kept in the program,
    // so setting it once is enough, but the program must be in use at that moment.
    gl->glUniform1i(p.uniforms.texture, 0);
    // Puts back the program that the cache in useProgram believes is active; otherwise a later
    // useProgram could skip a switch it needs. During create there is none yet.
    if (program != nullptr) {
        gl->glUseProgram(program->name);
    }
    return true;
}

void GlDevice::State::useProgram(GlProgram& next) {
    if (&next != program) {
        gl->glUseProgram(next.name);
        program = &next;
    }
}

int GlDevice::State::lightsOn() const {
    int count = 0;
    for (const bool on : lightOn) {
        count += on ? 1 : 0;
    }
    return count;
}

void GlDevice::State::uploadTransforms(const GlUniforms& u) {
    const Matrix& world = transforms[static_cast<int>(TransformKind::World)];
    // With row vectors the leftmost matrix acts first: world, then view, then projection.
    const Matrix wvp = world * transforms[static_cast<int>(TransformKind::View)] *
                       transforms[static_cast<int>(TransformKind::Projection)];
    // Row-vector matrices read column-major are the transposes GLSL's M * v needs.
    gl->glUniformMatrix4fv(u.world, 1, GL_FALSE, &world.m[0][0]);
    gl->glUniformMatrix4fv(u.worldViewProjection, 1, GL_FALSE, &wvp.m[0][0]);
    float normals[9];
    normalMatrixOf(world, normals);
    // normalMatrixOf writes rows, hence GL_TRUE, unlike the two uploads above. GLSL then sees the
    // inverse itself, and inverse * n equals the row vector n times the inverse transpose.
    gl->glUniformMatrix3fv(u.normalMatrix, 1, GL_TRUE, normals);
}

void GlDevice::State::uploadMaterial(const GlUniforms& u) {
    setColor(*gl, u.materialDiffuse, material.diffuse);
    setColor(*gl, u.materialAmbient, material.ambient);
    setColor(*gl, u.materialSpecular, material.specular);
    setColor(*gl, u.materialEmissive, material.emissive);
    gl->glUniform1f(u.materialPower, material.power);
}

// The switched-on lights only, in index order: slot k holds the k-th of them.
void GlDevice::State::uploadLights(const GlUniforms& u) {
    // Packing leaves no gaps: with lights 0 and 2 on they fill slots 0 and 1, which agrees with
    // the count of 2 that prepareDraw puts into the program key.
    int slot = 0;
    for (int i = 0; i < kMaxLights; ++i) {
        if (!lightOn[i]) {
            continue;
        }
        // The shader gets the direction toward the light, the reverse of its travel: (0, 0, 1) is
        // sent as (0, 0, -1). A zero direction stays zero.
        const Vector3 toward = normalize(
            Vector3{-lights[i].direction.x, -lights[i].direction.y, -lights[i].direction.z});
        gl->glUniform3f(u.lightToward[slot], toward.x, toward.y, toward.z);
        setColor(*gl, u.lightDiffuse[slot], lights[i].diffuse);
        setColor(*gl, u.lightSpecular[slot], lights[i].specular);
        setColor(*gl, u.lightAmbient[slot], lights[i].ambient);
        ++slot;
    }
    // Global ambient is uploaded with the lights, which is why setAmbient raises the lights
    // serial.
    setColor(*gl, u.globalAmbient, ambient);
}

// Specular light adds nothing unless the material and a switched-on light both have some; a
// build without it then saves its cost.
bool GlDevice::State::specularVisible() const {
    // Alpha is left out, so opaque black counts as no specular colour.
    auto black = [](const Color& c) { return c.r <= 0.0f && c.g <= 0.0f && c.b <= 0.0f; };
    if (!specular || black(material.specular)) {
        return false;
    }
    for (int i = 0; i < kMaxLights; ++i) {
        if (lightOn[i] && !black(lights[i].specular)) {
            return true;
        }
    }
    return false;
}

// Turns the current state into a ProgramKey, builds that program if this is its first use, and
// makes it active with up-to-date uniforms. Callers must not draw when it returns false. Vertex
// array and sampler remain the caller's job.
bool GlDevice::State::prepareDraw(bool screenSpace, bool text, bool instanced) {
    ProgramKey key;
    key.screenSpace = screenSpace;
    key.instanced = instanced;
    key.lit = lighting;
    // Lights and specular enter the key only where they matter. Unlit and screen draws keep the
    // default values, so switching a light does not make them build further programs.
    if (lighting && !screenSpace) {
        key.lights = lightsOn();
        key.specular = specularVisible();
    }
    key.texture =
        boundTexture == 0 ? TextureUse::None : (text ? TextureUse::Coverage : TextureUse::Modulate);
    GlProgram& p = programs[static_cast<std::size_t>(programSlot(key))];
    if (p.name == 0 && !buildProgram(p, key)) {
        return false;
    }
    useProgram(p);
    syncUniforms(p, instanced);
    return true;
}

// Uniform values belong to a program, so each one remembers the serials it last uploaded. If the
// material changes twice while another program draws, this one sees a different serial on its next
// use and uploads just the latest value.
void GlDevice::State::syncUniforms(GlProgram& p, bool instanced) {
    const GlUniforms& u = p.uniforms;
    // Instances bring their own matrices: the uniforms wait for the next single draw.
    if (!instanced && p.seen.transforms != serials.transforms) {
        uploadTransforms(u);
        p.seen.transforms = serials.transforms;
    }
    // The eye has a serial of its own because it depends on the view alone; the frequent world
    // changes raise only the transforms serial.
    if (p.seen.eye != serials.eye) {
        const Vector3 eye = eyeOf(transforms[static_cast<int>(TransformKind::View)]);
        gl->glUniform3f(u.eye, eye.x, eye.y, eye.z);
        p.seen.eye = serials.eye;
    }
    if (p.seen.material != serials.material) {
        uploadMaterial(u);
        p.seen.material = serials.material;
    }
    if (p.seen.lights != serials.lights) {
        uploadLights(u);
        p.seen.lights = serials.lights;
    }
    if (p.seen.viewport != serials.viewport) {
        gl->glUniform2f(u.viewportSize, static_cast<float>(viewport.width),
                        static_cast<float>(viewport.height));
        p.seen.viewport = serials.viewport;
    }
}

// The stage sampler repeats the texture, while the screen and text samplers clamp so that linear
// filtering at a border does not blend in the opposite edge. Of the two text samplers, index 0 is
// nearest and index 1 linear.
void GlDevice::State::createSamplers() {
    gl->glGenSamplers(1, &stageSampler);
    gl->glGenSamplers(1, &screenSampler);
    gl->glGenSamplers(2, textSamplers);
    for (int i = 0; i < 2; ++i) {
        const GLint filter = i == 0 ? GL_NEAREST : GL_LINEAR;
        gl->glSamplerParameteri(textSamplers[i], GL_TEXTURE_MIN_FILTER, filter);
        gl->glSamplerParameteri(textSamplers[i], GL_TEXTURE_MAG_FILTER, filter);
        gl->glSamplerParameteri(textSamplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glSamplerParameteri(textSamplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    gl->glSamplerParameteri(stageSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl->glSamplerParameteri(stageSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl->glSamplerParameteri(screenSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glSamplerParameteri(screenSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needs both stage samplers to exist, so it follows their creation.
    applyStageFilters();
}

void GlDevice::State::createBuffers() {
    gl->glGenVertexArrays(1, &textArray);
    gl->glGenBuffers(1, &textBuffer);
    gl->glBindVertexArray(textArray);
    gl->glBindBuffer(GL_ARRAY_BUFFER, textBuffer);
    // Reserves room for the whole textVertices array without filling it; later text writes have to
    // fit into that size. The buffer is bound before describeMeshLayout, because the attribute
    // pointers remember the buffer bound when they are set.
    gl->glBufferData(GL_ARRAY_BUFFER, sizeof(textVertices), nullptr, GL_DYNAMIC_DRAW);
    describeMeshLayout();
    gl->glBindVertexArray(0);
    gl->glGenBuffers(1, &instanceBuffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    gl->glBufferData(GL_ARRAY_BUFFER, sizeof(instanceData), nullptr, GL_STREAM_DRAW);
}

// Returns null without a current context, without the 3.3 core functions, or when the shaders do
// not build. The device keeps using this context's functions, so the context has to outlive it.
std::unique_ptr<GlDevice> GlDevice::create(int width, int height) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr) {
        return nullptr;
    }
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context);
    if (gl == nullptr || !gl->initializeOpenGLFunctions()) {
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->gl = gl;
    state->common = context->functions();
    if (context->hasExtension(QByteArrayLiteral("GL_ARB_texture_storage"))) {
        state->storage = context->extraFunctions();
    }
    // The fullest build shows whether this driver takes the shaders; the others are built when
    // a draw first needs them.
    ProgramKey fullest;
    fullest.instanced = true;
    fullest.lit = true;
    fullest.lights = kMaxLights;
    fullest.specular = true;
    fullest.texture = TextureUse::Modulate;
    GlProgram& first = state->programs[static_cast<std::size_t>(programSlot(fullest))];
    if (!state->buildProgram(first, fullest)) {
        return nullptr;
    }
    // Has to come before beginScene, which reads the name of the active program through this
    // pointer.
    state->useProgram(first);
    state->createSamplers();
    state->createBuffers();
    std::unique_ptr<GlDevice> device(new GlDevice(std::move(state)));
    // The order matters: resize stores the viewport that beginScene sets again. The depth calls
    // then bring GL, where the depth test starts off, in line with the device's state.
    device->resize(width, height);
    device->beginScene();
    device->setDepthTest(true);
    device->setDepthWrite(true);
    return device;
}

GlDevice::GlDevice(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Frees what the handles have not released yet. The context must be current, since the deletions
// are GL calls.
GlDevice::~GlDevice() {
    QOpenGLFunctions_3_3_Core& gl = *state_->gl;
    for (auto& [id, texture] : state_->textures) {
        gl.glDeleteTextures(1, &texture.name);
    }
    for (auto& [id, buffer] : state_->vertexBuffers) {
        gl.glDeleteBuffers(1, &buffer.buffer);
        gl.glDeleteVertexArrays(1, &buffer.array);
    }
    for (auto& [id, buffer] : state_->indexBuffers) {
        gl.glDeleteBuffers(1, &buffer.buffer);
    }
    for (auto& [id, mesh] : state_->meshes) {
        gl.glDeleteBuffers(1, &mesh.vertices);
        gl.glDeleteBuffers(1, &mesh.indices);
        gl.glDeleteVertexArrays(1, &mesh.array);
        gl.glDeleteVertexArrays(1, &mesh.instancedArray);
    }
    for (auto& [id, font] : state_->fonts) {
        gl.glDeleteTextures(1, &font.texture);
    }
    gl.glDeleteBuffers(1, &state_->instanceBuffer);
    gl.glDeleteBuffers(1, &state_->textBuffer);
    gl.glDeleteVertexArrays(1, &state_->textArray);
    gl.glDeleteSamplers(1, &state_->stageSampler);
    gl.glDeleteSamplers(1, &state_->screenSampler);
    gl.glDeleteSamplers(2, state_->textSamplers);
    // Slots that were never built hold name 0, which glDeleteProgram ignores.
    for (const GlProgram& program : state_->programs) {
        gl.glDeleteProgram(program.name);
    }
}

void GlDevice::resize(int width, int height) {
    // A collapsed window can report size 0. At least one pixel is kept, so the shader never
    // receives a zero viewport size.
    state_->viewport = Viewport{0, 0, width > 0 ? width : 1, height > 0 ? height : 1};
    QOpenGLFunctions_3_3_Core& gl = *state_->gl;
    gl.glViewport(0, 0, state_->viewport.width, state_->viewport.height);
    // Screen rectangles are placed in pixels of this size from the next draw on.
    ++state_->serials.viewport;
}

Viewport GlDevice::viewport() const {
    return state_->viewport;
}

int GlDevice::beginScene() {
    // Another painter may have used the context since the last frame: put our state back.
    QOpenGLFunctions_3_3_Core& gl = *state_->gl;
    // Binds directly instead of through useProgram and bindSampler, which would skip a bind their
    // cache takes for current. The vertex array is marked unknown below, so the next bindArray is
    // sure to bind.
    gl.glUseProgram(state_->program->name);
    gl.glViewport(0, 0, state_->viewport.width, state_->viewport.height);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, state_->boundTexture);
    gl.glBindSampler(0, state_->stageSampler);
    state_->boundSampler = state_->stageSampler;
    state_->boundArray = State::kUnknownArray;
    gl.glDisable(GL_BLEND);
    gl.glEnable(GL_CULL_FACE);
    gl.glCullFace(GL_BACK);
    gl.glFrontFace(GL_CW);
    // Less-or-equal lets a surface drawn again at the same depth show over the first pass.
    gl.glDepthFunc(GL_LEQUAL);
    // Layouts without colours or normals read these constants: white, no normal.
    state_->common->glVertexAttrib4f(kAttributeColor, 1.0f, 1.0f, 1.0f, 1.0f);
    state_->common->glVertexAttrib3f(kAttributeNormal, 0.0f, 0.0f, 0.0f);
    return kDeviceOk;
}

int GlDevice::endScene() {
    // Leave no array of ours bound for other painters' element buffers to land in.
    state_->bindArray(0);
    return kDeviceOk;
}

int GlDevice::clear(std::uint32_t argb, float depth) {
    QOpenGLFunctions_3_3_Core& gl = *state_->gl;
    const Color c = colorFromArgb(argb);
    gl.glDepthMask(GL_TRUE);  // a clear fills the depth buffer whatever the write state
    gl.glClearColor(c.r, c.g, c.b, c.a);
    // Clamps to 0..1; a NaN ends up as 0, because fmax returns its other argument.
    gl.glClearDepth(std::fmin(std::fmax(depth, 0.0f), 1.0f));
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Returns the depth mask to what setDepthWrite last asked for.
    gl.glDepthMask(state_->depthWrite ? GL_TRUE : GL_FALSE);
    return kDeviceOk;
}

// Only stores the matrix; the product is computed at the next draw that is not instanced. Several
// changes between two draws thus cost one upload.
int GlDevice::setTransform(TransformKind kind, const Matrix& matrix) {
    const int index = static_cast<int>(kind);
    if (index < 0 || index > 2) {
        return kDeviceInvalidCall;
    }
    state_->transforms[index] = matrix;
    ++state_->serials.transforms;
    if (kind == TransformKind::View) {
        ++state_->serials.eye;
    }
    return kDeviceOk;
}

Matrix GlDevice::transform(TransformKind kind) const {
    const int index = static_cast<int>(kind);
    return index >= 0 && index <= 2 ? state_->transforms[index] : Matrix{};
}

void GlDevice::setMaterial(const Material& material) {
    // Every cube sets its material again; an unchanged one costs no upload.
    if (!(material == state_->material)) {
        state_->material = material;
        ++state_->serials.material;
    }
}

int GlDevice::setLight(int index, const Light& light) {
    if (index < 0 || index >= kMaxLights) {
        return kDeviceInvalidCall;
    }
    state_->lights[index] = light;
    ++state_->serials.lights;
    return kDeviceOk;
}

int GlDevice::lightEnable(int index, bool on) {
    if (index < 0 || index >= kMaxLights) {
        return kDeviceInvalidCall;
    }
    // The set of lit lights affects both the slot packing in uploadLights and the light count in
    // the program key.
    state_->lightOn[index] = on;
    ++state_->serials.lights;
    return kDeviceOk;
}

void GlDevice::setAmbient(std::uint32_t argb) {
    state_->ambient = colorFromArgb(argb);
    ++state_->serials.lights;
}

void GlDevice::setLighting(bool on) {
    // Takes effect through the key in prepareDraw: the next draw may switch to another program or
    // build it first.
    state_->lighting = on;
    ++state_->serials.lights;
}

void GlDevice::setSpecularEnable(bool on) {
    state_->specular = on;
    ++state_->serials.lights;
}

void GlDevice::setDepthTest(bool on) {
    state_->depthTest = on;
    if (on) {
        state_->gl->glEnable(GL_DEPTH_TEST);
    } else {
        state_->gl->glDisable(GL_DEPTH_TEST);
    }
}

void GlDevice::setDepthWrite(bool on) {
    // Remembered because clear has to open the depth mask for a moment and then restore it.
    state_->depthWrite = on;
    state_->gl->glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlDevice::setTextureFilter(int stage, FilterKind kind, TextureFilter filter) {
    if (stage != 0) {
        return;
    }
    switch (kind) {
        case FilterKind::Min:
            state_->minFilter = filter;
            break;
        case FilterKind::Mag:
            state_->magFilter = filter;
            break;
        case FilterKind::Mip:
            state_->mipFilter = filter;
            break;
    }
    state_->applyStageFilters();
}

void GlDevice::setTexture(int stage, const Texture* texture) {
    if (stage != 0) {
        return;
    }
    GLuint name = 0;
    if (texture != nullptr && *texture) {
        // A null pointer, an empty handle or an id no longer in the map all lead to name 0, which
        // prepareDraw turns into an untextured program.
        const auto found = state_->textures.find(texture->id());
        name = found != state_->textures.end() ? found->second.name : 0;
    }
    if (name != state_->boundTexture) {
        state_->boundTexture = name;
        // Binds to the active texture unit, which beginScene sets to unit 0.
        state_->gl->glBindTexture(GL_TEXTURE_2D, name);
    }
}

VertexBuffer GlDevice::createVertexBuffer(VertexFormat format, int vertexCount) {
    if (vertexCount <= 0 || vertexCount > kMaxBufferElements) {
        return VertexBuffer{};
    }
    QOpenGLFunctions_3_3_Core& gl = *state_->gl;
    GlVertexBuffer buffer;
    buffer.format = format;
    buffer.count = vertexCount;
    gl.glGenVertexArrays(1, &buffer.array);
    gl.glGenBuffers(1, &buffer.buffer);
    // The array is bound first so that it records the layout described below. The storage starts
    // without defined contents until writeVertices fills it.
    gl.glBindVertexArray(buffer.array);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer.buffer);
    const GLsizeiptr size =
        static_cast<GLsizeiptr>(vertexCount) *
        (format == VertexFormat::Plane ? sizeof(PlaneVertex) : sizeof(ScreenVertex));
    gl.glBufferData(GL_ARRAY_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    describePlaneOrScreenLayout(gl, format);
    gl.glBindVertexArray(0);
    // The direct binds above bypassed bindArray, so its cache is set to what is bound now. With a
    // stale value, the next draw from the formerly bound array would skip its bind.
    state_->boundArray = 0;
    const std::uint32_t id = state_->newId();
    state_->vertexBuffers.emplace(id, buffer);
    return VertexBuffer{this, id};
}

IndexBuffer GlDevice::createIndexBuffer(int indexCount) {
    if (indexCount <= 0 || indexCount > kMaxBufferElements) {
        return IndexBuffer{};
    }
    QOpenGLFunctions_3_3_Core& gl = *state_->gl;
    GlIndexBuffer buffer;
    buffer.count = indexCount;
    gl.glGenBuffers(1, &buffer.buffer);
    // Element buffers are bound to a vertex array only at draw time; fill through ARRAY_BUFFER.
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer.buffer);
    // Two bytes for each 16-bit index.
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount) * 2, nullptr,
                    GL_DYNAMIC_DRAW);
    const std::uint32_t id = state_->newId();
    state_->indexBuffers.emplace(id, buffer);
    return IndexBuffer{this, id};
}

namespace {

// Shared by both vertex types; Vertex sets the byte size and format must match the one the buffer
// was created with. The write starts at the first vertex and leaves those past count as they were.
// A count of 0 succeeds, but still needs a non-null pointer.
template <typename Vertex>
int writeBuffer(QOpenGLFunctions_3_3_Core& gl,
                std::unordered_map<std::uint32_t, GlVertexBuffer>& buffers,
                const VertexBuffer& handle, VertexFormat format, const Vertex* vertices,
                int count) {
    const auto found = buffers.find(handle.id());
    if (!handle || found == buffers.end() || found->second.format != format ||
        vertices == nullptr || count < 0 || count > found->second.count) {
        return kDeviceInvalidCall;
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, found->second.buffer);
    gl.glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * sizeof(Vertex),
                       vertices);
    return kDeviceOk;
}

}  // namespace

int GlDevice::writeVertices(const VertexBuffer& buffer, const PlaneVertex* vertices, int count) {
    return writeBuffer(*state_->gl, state_->vertexBuffers, buffer, VertexFormat::Plane, vertices,
                       count);
}

int GlDevice::writeVertices(const VertexBuffer& buffer, const ScreenVertex* vertices, int count) {
    return writeBuffer(*state_->gl, state_->vertexBuffers, buffer, VertexFormat::Screen, vertices,
                       count);
}

// Keeps the count and largest index of the latest write, so draws can check their range without
// reading the buffer back. Writing 0, 1, 2, 2, 1, 3 stores 6 and 3: up to two triangles, from a
// buffer of at least four vertices.
int GlDevice::writeIndices(const IndexBuffer& buffer, const std::uint16_t* indices, int count) {
    const auto found = state_->indexBuffers.find(buffer.id());
    if (!buffer || found == state_->indexBuffers.end() || indices == nullptr || count < 0 ||
        count > found->second.count) {
        return kDeviceInvalidCall;
    }
    GlIndexBuffer& target = found->second;
    std::uint16_t maxIndex = 0;
    for (int i = 0; i < count; ++i) {
        maxIndex = indices[i] > maxIndex ? indices[i] : maxIndex;
    }
    target.written = count;
    target.maxIndex = maxIndex;
    state_->gl->glBindBuffer(GL_ARRAY_BUFFER, target.buffer);
    state_->gl->glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * 2, indices);
    return kDeviceOk;
}

// Checks both ranges before any GL call, so an invalid request leaves the bindings alone. The
// largest index covers everything last written, so a draw can be refused for an index beyond the
// triangles it asks for.
int GlDevice::drawIndexedTriangles(const VertexBuffer& vertices, const IndexBuffer& indices,
                                   int triangleCount) {
    const auto vb = state_->vertexBuffers.find(vertices.id());
    const auto ib = state_->indexBuffers.find(indices.id());
    if (!vertices || !indices || vb == state_->vertexBuffers.end() ||
        ib == state_->indexBuffers.end() || triangleCount < 0 ||
        triangleCount * 3 > ib->second.written || ib->second.maxIndex >= vb->second.count) {
        return kDeviceInvalidCall;
    }
    QOpenGLFunctions_3_3_Core& gl = *state_->gl;
    const bool screen = vb->second.format == VertexFormat::Screen;
    if (!state_->prepareDraw(screen, false)) {
        return kDeviceFailed;
    }
    state_->bindSampler(screen ? state_->screenSampler : state_->stageSampler);
    state_->bindArray(vb->second.array);
    // The element buffer binding is part of the bound vertex array, so it has to follow bindArray;
    // before it, the buffer would be attached to the previous array. It is set on each draw
    // because any index buffer may be paired with any vertex buffer.
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->second.buffer);
    gl.glDrawElements(GL_TRIANGLES, triangleCount * 3, GL_UNSIGNED_SHORT, nullptr);
    return kDeviceOk;
}

// Each triangle after the first adds one vertex, so n triangles need n + 2: a rectangle of two
// takes four. Even a count of 0 requires a buffer of two vertices. The check is against the
// buffer's size, not against how many vertices were written.
int GlDevice::drawTriangleStrip(const VertexBuffer& vertices, int triangleCount) {
    const auto vb = state_->vertexBuffers.find(vertices.id());
    if (!vertices || vb == state_->vertexBuffers.end() || triangleCount < 0 ||
        triangleCount + 2 > vb->second.count) {
        return kDeviceInvalidCall;
    }
    const bool screen = vb->second.format == VertexFormat::Screen;
    if (!state_->prepareDraw(screen, false)) {
        return kDeviceFailed;
    }
    // Screen vertices use the clamping sampler and planes the repeating one, so texture
    // coordinates beyond 0..1 tile on planes only.
    state_->bindSampler(screen ? state_->screenSampler : state_->stageSampler);
    state_->bindArray(vb->second.array);
    state_->gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, triangleCount + 2);
    return kDeviceOk;
}
