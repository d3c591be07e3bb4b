#pragma once

#include <QOpenGLFunctions_3_3_Core>

#include "platform/device/device.h"

// GLSL 330 core sources of the device's programs: Direct3D-style per-vertex lighting
// (emissive + ambient + diffuse N.L per directional light, Blinn specular from the eye),
// texture modulate, and pre-transformed screen vertices. Each build keeps only what its draws
// need, chosen by the defines of its ProgramKey: the software rasteriser runs every
// instruction of a shader for every vertex or pixel, taken or not.
extern const char* const kDeviceVertexShader;
extern const char* const kDeviceFragmentShader;

// Attribute locations shared by every vertex layout.
enum DeviceAttribute : unsigned {
    kAttributePosition = 0,
    kAttributeNormal = 1,
    kAttributeColor = 2,
    kAttributeTexCoord = 3,
    // Instanced mesh draws: world (4 columns), world-view-projection (4), normal matrix (3).
    kAttributeInstanceWorld = 4,
    kAttributeInstanceWorldViewProjection = 8,
    kAttributeInstanceNormalMatrix = 12,
};

// How the fragments of a build take the texture of stage 0: not at all, colour times texel,
// or the texel's alpha as coverage (text).
enum class TextureUse { None, Modulate, Coverage };

// What a build of the programs draws.
struct ProgramKey {
    bool screenSpace = false;  // pre-transformed screen vertices, unlit
    bool instanced = false;    // per-instance matrices
    bool lit = false;
    int lights = 0;         // switched-on lights, 0..kMaxLights, given in the first light slots
    bool specular = false;  // with the specular highlight
    TextureUse texture = TextureUse::None;
};

inline constexpr int kProgramKeys = 2 * 2 * 2 * (kMaxLights + 1) * 2 * 3;

// The slot of a key among all builds, once the parts a build does not use are dropped (an unlit
// build has no lights; a screen-space one neither instances nor lighting); out-of-range light
// counts are clamped.
int programSlot(const ProgramKey& key);

// Links the device's program for key; 0 when it does not build.
GLuint buildDeviceProgram(QOpenGLFunctions_3_3_Core& gl, const ProgramKey& key);
