/*
 * Turns a ProgramKey into a linked GL program by compiling one vertex and one fragment source with
 * different preprocessor defines. The key is normalised, then written as #define lines placed in
 * both sources, so the two stages agree on which varyings exist. programSlot normalises in the
 * same way before numbering a key, so keys that share a slot describe the same program and builds
 * can be cached by slot. Nothing is kept between calls, and building needs a current GL context.
 */
#include "platform/device/gl_shaders.h"

#include <string>

// Screen-space pixels map to -1..1 with y flipped: in an 800x600 viewport, (200, 150) becomes
// (-0.5, 0.5). In lit builds a zero-length normal is left as it is to avoid dividing by zero, so
// such a vertex gets just emissive and ambient colour. A light facing away still adds its ambient
// part, but the continue skips both its diffuse and its specular.
const char* const kDeviceVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aTexCoord;
#if INSTANCED
// Per instance of a batched mesh draw: the same matrices the uniforms hold for single draws.
layout(location = 4) in mat4 aWorld;
layout(location = 8) in mat4 aWorldViewProjection;
layout(location = 12) in mat3 aNormalMatrix;
#endif

struct MaterialData {
    vec4 diffuse;
    vec4 ambient;
    vec4 specular;
    vec4 emissive;
    float power;
};

uniform mat4 uWorld;
uniform mat4 uWorldViewProjection;
uniform mat3 uNormalMatrix;
uniform vec2 uViewportSize;
uniform vec3 uEye;
uniform vec4 uGlobalAmbient;
uniform MaterialData uMaterial;
uniform vec3 uLightToward[3];
uniform vec4 uLightDiffuse[3];
uniform vec4 uLightSpecular[3];
uniform vec4 uLightAmbient[3];

out vec4 vDiffuse;
#if SPECULAR
out vec3 vSpecular;
#endif
#if TEXTURED
out vec2 vTexCoord;
#endif

void main() {
#if TEXTURED
    vTexCoord = aTexCoord;
#endif
#if SCREEN_SPACE
    // Pixels with y down, depth 0..1.
    vec2 ndc = vec2(aPosition.x / uViewportSize.x * 2.0 - 1.0,
                    1.0 - aPosition.y / uViewportSize.y * 2.0);
    gl_Position = vec4(ndc, aPosition.z * 2.0 - 1.0, 1.0);
    vDiffuse = aColor;
#else
    vec4 position = vec4(aPosition.xyz, 1.0);
#if INSTANCED
    mat4 world = aWorld;
    gl_Position = aWorldViewProjection * position;
#else
    mat4 world = uWorld;
    gl_Position = uWorldViewProjection * position;
#endif
    // Depth leaves the projection as 0..w; the clip volume wants -w..w.
    gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;
#if LIGHTING
#if INSTANCED
    vec3 normal = aNormalMatrix * aNormal;
#else
    vec3 normal = uNormalMatrix * aNormal;
#endif
    float normalLength = length(normal);
    normal = normalLength > 0.0 ? normal / normalLength : normal;
#if SPECULAR
    vec3 toEye = normalize(uEye - (world * position).xyz);
    vec3 specular = vec3(0.0);
#endif
    vec3 ambient = uGlobalAmbient.rgb;
    vec3 diffuse = vec3(0.0);
    for (int i = 0; i < LIGHTS; ++i) {
        ambient += uLightAmbient[i].rgb;
        float nDotL = dot(normal, uLightToward[i]);
        if (nDotL <= 0.0) {
            continue;
        }
        diffuse += uLightDiffuse[i].rgb * nDotL;
#if SPECULAR
        float nDotH = dot(normal, normalize(toEye + uLightToward[i]));
        if (nDotH > 0.0) {
            specular += uLightSpecular[i].rgb * pow(nDotH, uMaterial.power);
        }
#endif
    }
    vec3 colour = uMaterial.emissive.rgb + uMaterial.ambient.rgb * ambient +
                  uMaterial.diffuse.rgb * diffuse;
    vDiffuse = vec4(clamp(colour, 0.0, 1.0), clamp(uMaterial.diffuse.a, 0.0, 1.0));
#if SPECULAR
    vSpecular = clamp(uMaterial.specular.rgb * specular, 0.0, 1.0);
#endif
#else
    vDiffuse = aColor;
#endif
#endif
}
)";

// The conditions around the inputs must match those around the vertex outputs, or the stages do
// not link. The highlight is added after the texture, so the texel does not tint it: 0.5 * 0.4 +
// 0.9 gives 1.1, cut to 1.0.
const char* const kDeviceFragmentShader = R"(#version 330 core
in vec4 vDiffuse;
#if SPECULAR
in vec3 vSpecular;
#endif
#if TEXTURED
in vec2 vTexCoord;
uniform sampler2D uTexture;
#endif

out vec4 fragColor;

void main() {
#if TEXTURE_USE == 2
    // Text keeps the lit colour and takes its coverage from the glyph.
    fragColor = vec4(vDiffuse.rgb, vDiffuse.a * texture(uTexture, vTexCoord).a);
#elif TEXTURE_USE == 1
    fragColor = vDiffuse * texture(uTexture, vTexCoord);
#else
    fragColor = vDiffuse;
#endif
#if SPECULAR
    fragColor.rgb = min(fragColor.rgb + vSpecular, vec3(1.0));
#endif
}
)";

namespace {

// The key with the parts its build does not use dropped.
ProgramKey normalised(ProgramKey key) {
    // This must come before the test of lit below: clearing lit here also drops the lights and
    // specular of a screen-space key.
    if (key.screenSpace) {
        key.instanced = false;
        key.lit = false;
    }
    key.lights = key.lights < 0 ? 0 : (key.lights > kMaxLights ? kMaxLights : key.lights);
    if (!key.lit) {
        key.lights = 0;
        key.specular = false;
    }
    return key;
}

std::string definesOf(const ProgramKey& key) {
    // Off flags are written as 0 rather than left out, because the shaders test them with #if and
    // GLSL rejects an undefined name there.
    auto flag = [](const char* name, bool on) {
        return std::string("#define ") + name + (on ? " 1\n" : " 0\n");
    };
    // TEXTURE_USE is the enumerator's number, and the fragment shader compares it with 1 and 2, so
    // the order of TextureUse must not change.
    return flag("SCREEN_SPACE", key.screenSpace) + flag("INSTANCED", key.instanced) +
           flag("LIGHTING", key.lit) + "#define LIGHTS " + std::to_string(key.lights) + "\n" +
           flag("SPECULAR", key.specular) + flag("TEXTURED", key.texture != TextureUse::None) +
           "#define TEXTURE_USE " + std::to_string(static_cast<int>(key.texture)) + "\n";
}

GLuint compileShader(QOpenGLFunctions_3_3_Core& gl, GLenum type, const char* source,
                     const std::string& defines) {
    // The defines go right after the #version line, which must come first.
    const std::string text(source);
    const std::size_t versionEnd = text.find('\n') + 1;
    const std::string full = text.substr(0, versionEnd) + defines + text.substr(versionEnd);
    // Points into full, which has to live until glShaderSource has copied the text.
    const char* pointer = full.c_str();
    const GLuint shader = gl.glCreateShader(type);
    gl.glShaderSource(shader, 1, &pointer, nullptr);
    gl.glCompileShader(shader);
    GLint ok = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

int programSlot(const ProgramKey& key) {
    const ProgramKey k = normalised(key);
    // Mixed-radix number with texture as the highest digit and screenSpace as the lowest. With
    // kMaxLights at 3, a lit, modulated key with two lights and nothing else goes 1, 2, 10, 21,
    // 42, 84. A new key field needs a digit here and a factor in kProgramKeys.
    int slot = static_cast<int>(k.texture);
    slot = slot * 2 + (k.specular ? 1 : 0);
    slot = slot * (kMaxLights + 1) + k.lights;
    slot = slot * 2 + (k.lit ? 1 : 0);
    slot = slot * 2 + (k.instanced ? 1 : 0);
    return slot * 2 + (k.screenSpace ? 1 : 0);
}

GLuint buildDeviceProgram(QOpenGLFunctions_3_3_Core& gl, const ProgramKey& key) {
    const std::string defines = definesOf(normalised(key));
    const GLuint vertex = compileShader(gl, GL_VERTEX_SHADER, kDeviceVertexShader, defines);
    const GLuint fragment = compileShader(gl, GL_FRAGMENT_SHADER, kDeviceFragmentShader, defines);
    GLuint program = 0;
    if (vertex != 0 && fragment != 0) {
        program = gl.glCreateProgram();
        gl.glAttachShader(program, vertex);
        gl.glAttachShader(program, fragment);
        gl.glLinkProgram(program);
        GLint ok = GL_FALSE;
        gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            gl.glDeleteProgram(program);
            program = 0;
        }
    }
    // Runs on success and failure alike: GL ignores the name 0, and a shader still attached to a
    // program lives until that program is deleted.
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    return program;
}
