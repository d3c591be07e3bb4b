#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Small text .x models written by the device tests and the benchmark.
namespace device_test_files {

struct XMaterial {
    float r = 1, g = 1, b = 1, a = 1;
    float power = 0;
    std::string texture;  // empty: no TextureFilename
};

inline std::string materialText(const XMaterial& m) {
    std::ostringstream out;
    out << "Material {\n " << m.r << ";" << m.g << ";" << m.b << ";" << m.a << ";;\n " << m.power
        << ";\n 0.0;0.0;0.0;;\n 0.0;0.0;0.0;;\n";
    if (!m.texture.empty()) {
        out << " TextureFilename { \"" << m.texture << "\"; }\n";
    }
    out << "}\n";
    return out.str();
}

// A 2 x 2 square in the plane z = 0 facing -z (toward a viewer on the -z side), made of a left
// and a right half; the halves use materials[0] and materials[1 % size]. reversed winds the
// faces the other way, so they face +z.
inline std::string quadModel(const std::vector<XMaterial>& materials, bool reversed = false) {
    // Columns x = -1, 0, 1; rows y = 1 (top), -1 (bottom).
    const char* positions = "6;\n -1;1;0;, 0;1;0;, 1;1;0;, -1;-1;0;, 0;-1;0;, 1;-1;0;;\n";
    const char* clockwise = "4;\n 3;0,1,3;, 3;3,1,4;, 3;1,2,4;, 3;4,2,5;;\n";
    const char* anticlockwise = "4;\n 3;0,3,1;, 3;3,4,1;, 3;1,4,2;, 3;4,5,2;;\n";
    const int right = materials.size() > 1 ? 1 : 0;
    std::ostringstream out;
    out << "xof 0303txt 0032\nMesh Quad {\n" << positions << (reversed ? anticlockwise : clockwise);
    out << " MeshMaterialList {\n " << materials.size() << ";\n 4;\n 0,0," << right << "," << right
        << ";;\n";
    for (const XMaterial& m : materials) {
        out << materialText(m);
    }
    out << " }\n";
    out << " MeshNormals {\n 1;\n 0;0;" << (reversed ? 1 : -1)
        << ";;\n 4;\n 3;0,0,0;, 3;0,0,0;, 3;0,0,0;, 3;0,0,0;;\n }\n";
    out << " MeshTextureCoords {\n 6;\n 0;0;, 0.5;0;, 1;0;, 0;1;, 0.5;1;, 1;1;;\n }\n}\n";
    return out.str();
}

// A unit cube centred on the origin, one material, clockwise faces seen from outside.
inline std::string cubeModel(const XMaterial& material) {
    std::ostringstream out;
    out << "xof 0303txt 0032\nMesh Cube {\n 24;\n";
    // Each face: corners in the order top left, top right, bottom left, bottom right as seen
    // from outside, and its normal.
    struct Face {
        float corners[4][3];
        float normal[3];
    };
    const float h = 0.5f;
    const Face faces[6] = {
        {{{-h, h, -h}, {h, h, -h}, {-h, -h, -h}, {h, -h, -h}}, {0, 0, -1}},
        {{{h, h, h}, {-h, h, h}, {h, -h, h}, {-h, -h, h}}, {0, 0, 1}},
        {{{-h, h, h}, {-h, h, -h}, {-h, -h, h}, {-h, -h, -h}}, {-1, 0, 0}},
        {{{h, h, -h}, {h, h, h}, {h, -h, -h}, {h, -h, h}}, {1, 0, 0}},
        {{{-h, h, h}, {h, h, h}, {-h, h, -h}, {h, h, -h}}, {0, 1, 0}},
        {{{-h, -h, -h}, {h, -h, -h}, {-h, -h, h}, {h, -h, h}}, {0, -1, 0}},
    };
    for (int f = 0; f < 6; ++f) {
        for (int c = 0; c < 4; ++c) {
            out << " " << faces[f].corners[c][0] << ";" << faces[f].corners[c][1] << ";"
                << faces[f].corners[c][2] << ";" << (f == 5 && c == 3 ? ";" : ",") << "\n";
        }
    }
    out << " 12;\n";
    for (int f = 0; f < 6; ++f) {
        const int b = f * 4;
        out << " 3;" << b << "," << b + 1 << "," << b + 2 << ";, 3;" << b + 2 << "," << b + 1 << ","
            << b + 3 << ";" << (f == 5 ? ";" : ",") << "\n";
    }
    out << " MeshMaterialList {\n 1;\n 12;\n 0,0,0,0,0,0,0,0,0,0,0,0;;\n"
        << materialText(material) << " }\n";
    out << " MeshNormals {\n 6;\n";
    for (int f = 0; f < 6; ++f) {
        out << " " << faces[f].normal[0] << ";" << faces[f].normal[1] << ";" << faces[f].normal[2]
            << ";" << (f == 5 ? ";" : ",") << "\n";
    }
    out << " 12;\n";
    for (int f = 0; f < 6; ++f) {
        out << " 3;" << f << "," << f << "," << f << ";, 3;" << f << "," << f << "," << f << ";"
            << (f == 5 ? ";" : ",") << "\n";
    }
    out << " }\n MeshTextureCoords {\n 24;\n";
    for (int f = 0; f < 6; ++f) {
        out << " 0;0;, 1;0;, 0;1;, 1;1;" << (f == 5 ? ";" : ",") << "\n";
    }
    out << " }\n}\n";
    return out.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace device_test_files
