#pragma once

#include <QOpenGLFunctions_3_3_Core>

// GLSL 330 core sources of the device's programs: Direct3D-style per-vertex lighting
// (emissive + ambient + diffuse N.L per directional light, Blinn specular from the eye),
// texture modulate, and pre-transformed screen vertices.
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

// Links the device's program for lightsOn switched-on lights (0..3, given in the first slots of
// the light uniforms) with or without specular light; 0 when it does not build.
GLuint buildDeviceProgram(QOpenGLFunctions_3_3_Core& gl, int lightsOn, bool specular);
