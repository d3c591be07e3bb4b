#include "platform/device/gl_shaders.h"

#include <string>

const char* const kDeviceVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aTexCoord;
// Per instance of a batched mesh draw: the same matrices the uniforms hold for single draws.
layout(location = 4) in mat4 aWorld;
layout(location = 8) in mat4 aWorldViewProjection;
layout(location = 12) in mat3 aNormalMatrix;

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
uniform bool uInstanced;
uniform bool uScreenSpace;
uniform vec2 uViewportSize;
uniform bool uLighting;
uniform vec3 uEye;
uniform vec4 uGlobalAmbient;
uniform MaterialData uMaterial;
uniform vec3 uLightToward[3];
uniform vec4 uLightDiffuse[3];
uniform vec4 uLightSpecular[3];
uniform vec4 uLightAmbient[3];

out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTexCoord;

void main() {
    vTexCoord = aTexCoord;
    if (uScreenSpace) {
        // Pixels with y down, depth 0..1.
        vec2 ndc = vec2(aPosition.x / uViewportSize.x * 2.0 - 1.0,
                        1.0 - aPosition.y / uViewportSize.y * 2.0);
        gl_Position = vec4(ndc, aPosition.z * 2.0 - 1.0, 1.0);
        vDiffuse = aColor;
        vSpecular = vec4(0.0);
        return;
    }
    vec4 position = vec4(aPosition.xyz, 1.0);
    mat4 world = uInstanced ? aWorld : uWorld;
    gl_Position = (uInstanced ? aWorldViewProjection : uWorldViewProjection) * position;
    // Depth leaves the projection as 0..w; the clip volume wants -w..w.
    gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;
    if (!uLighting) {
        vDiffuse = aColor;
        vSpecular = vec4(0.0);
        return;
    }
    vec3 normal = (uInstanced ? aNormalMatrix : uNormalMatrix) * aNormal;
    float normalLength = length(normal);
    normal = normalLength > 0.0 ? normal / normalLength : normal;
#if SPECULAR
    vec3 toEye = normalize(uEye - (world * position).xyz);
#endif
    vec3 ambient = uGlobalAmbient.rgb;
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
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
    vSpecular = vec4(clamp(uMaterial.specular.rgb * specular, 0.0, 1.0), 0.0);
}
)";

const char* const kDeviceFragmentShader = R"(#version 330 core
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord;

uniform bool uTextured;
uniform bool uText;
uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    vec4 colour = vDiffuse;
    if (uTextured) {
        vec4 texel = texture(uTexture, vTexCoord);
        // Text keeps the lit colour and takes its coverage from the glyph.
        colour = uText ? vec4(vDiffuse.rgb, vDiffuse.a * texel.a) : vDiffuse * texel;
    }
    fragColor = vec4(min(colour.rgb + vSpecular.rgb, vec3(1.0)), colour.a);
}
)";

namespace {

GLuint compileShader(QOpenGLFunctions_3_3_Core& gl, GLenum type, const char* source,
                     const std::string& defines) {
    // The defines go right after the #version line, which must come first.
    const std::string text(source);
    const std::size_t versionEnd = text.find('\n') + 1;
    const std::string full = text.substr(0, versionEnd) + defines + text.substr(versionEnd);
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

GLuint buildDeviceProgram(QOpenGLFunctions_3_3_Core& gl, int lightsOn, bool specular) {
    // Each build runs only the light loop it needs: the software rasteriser would otherwise
    // work through every light and the highlight for every vertex, switched on or not.
    const std::string defines = "#define LIGHTS " + std::to_string(lightsOn) +
                                "\n#define SPECULAR " + (specular ? "1" : "0") + "\n";
    const GLuint vertex = compileShader(gl, GL_VERTEX_SHADER, kDeviceVertexShader, defines);
    const GLuint fragment = compileShader(gl, GL_FRAGMENT_SHADER, kDeviceFragmentShader, "");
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
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    return program;
}
