#pragma once

// GLSL 330 core sources of the device's one program: Direct3D-style per-vertex lighting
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
