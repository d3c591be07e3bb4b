/*
 * Turns a mesh into text by appending to one string from top to bottom. Materials are defined
 * first, and the mesh's material list later refers to them by name. Positions, normals and texture
 * coordinates are all written per vertex in the same order, so one index fits all three. The lists
 * go through writeList, which sets the separators.
 */
#include "x_file.h"

#include <cstdio>

namespace {

// Appends the pieces in order. Appending keeps clear of "literal" + std::string temporaries,
// whose insertion at the front GCC 12 misreports as overlapping (-Wrestrict) at -O3.
template <typename... Pieces>
void put(std::string& out, const Pieces&... pieces) {
    (out += ... += pieces);
}

// Formats that use fewer than four values ignore the rest, so callers pass 0 as filler. Whole
// numbers arrive as doubles too and need %.0f, not %d. Text beyond 159 characters is cut off.
void append(std::string& out, const char* format, double a, double b, double c, double d = 0) {
    char line[160];
    std::snprintf(line, sizeof line, format, a, b, c, d);
    out += line;
}

// Negative zero reads the same but differs byte-wise between platforms; print it as zero.
double clean(float value) {
    return value == 0.0f ? 0.0 : static_cast<double>(value);
}

void writeMaterial(std::string& out, const Material& m) {
    put(out, "Material ", m.name, " {\n");
    append(out, " %.6f;%.6f;%.6f;%.6f;;\n", m.diffuse.x(), m.diffuse.y(), m.diffuse.z(),
           m.diffuse.w());
    append(out, " %.6f;\n", m.power, 0, 0);
    append(out, " %.6f;%.6f;%.6f;;\n", m.specular.x(), m.specular.y(), m.specular.z());
    append(out, " %.6f;%.6f;%.6f;;\n", m.emissive.x(), m.emissive.y(), m.emissive.z());
    if (!m.texture.empty()) {
        put(out, " TextureFilename {\n  \"", m.texture, "\";\n }\n");
    }
    out += "}\n\n";
}

// A list of n items written by item(i), separated by ",\n"; closing ends the list (items that
// end in ';' themselves need one more ';').
template <typename Item>
void writeList(std::string& out, size_t n, const char* closing, Item item) {
    // Three items give two commas and then closing. With n = 0 nothing is written, not even
    // closing.
    for (size_t i = 0; i < n; ++i) {
        item(i);
        out += i + 1 < n ? ",\n" : closing;
    }
}

void writeFaces(std::string& out, const Mesh& mesh) {
    const auto& triangles = mesh.triangles();
    put(out, "  ", std::to_string(triangles.size()), ";\n");
    writeList(out, triangles.size(), ";\n", [&](size_t i) {
        const MeshTriangle& t = triangles[i];
        // The leading 3 is the corner count: corners 0, 1 and 2 become "3;0,1,2;".
        append(out, "  3;%.0f,%.0f,%.0f;", t.index[0], t.index[1], t.index[2]);
    });
}

}  // namespace

std::string xFileText(const Mesh& mesh) {
    std::string out = "xof 0303txt 0032\n\n";
    for (const Material& m : mesh.materials()) {
        writeMaterial(out, m);
    }
    const auto& vertices = mesh.vertices();
    const auto& triangles = mesh.triangles();
    put(out, "Mesh ", mesh.name(), " {\n");
    put(out, " ", std::to_string(vertices.size()), ";\n");
    writeList(out, vertices.size(), ";\n", [&](size_t i) {
        const QVector3D& p = vertices[i].position;
        append(out, " %.6f;%.6f;%.6f;", clean(p.x()), clean(p.y()), clean(p.z()));
    });
    writeFaces(out, mesh);

    put(out, " MeshNormals {\n  ", std::to_string(vertices.size()), ";\n");
    writeList(out, vertices.size(), ";\n", [&](size_t i) {
        const QVector3D& n = vertices[i].normal;
        append(out, "  %.6f;%.6f;%.6f;", clean(n.x()), clean(n.y()), clean(n.z()));
    });
    // Normals are stored per vertex, so the triangles' position indices serve for them unchanged.
    writeFaces(out, mesh);
    out += " }\n";

    put(out, " MeshTextureCoords {\n  ", std::to_string(vertices.size()), ";\n");
    writeList(out, vertices.size(), ";\n", [&](size_t i) {
        const QVector2D& uv = vertices[i].uv;
        append(out, "  %.6f;%.6f;", clean(uv.x()), clean(uv.y()), 0);
    });
    out += " }\n";

    put(out, " MeshMaterialList {\n  ", std::to_string(mesh.materials().size()), ";\n  ",
        std::to_string(triangles.size()), ";\n");
    // A bare index has no ';' of its own, so closing brings both. The indices count through
    // mesh.materials(), so the names below must keep that order.
    writeList(out, triangles.size(), ";;\n",
              [&](size_t i) { put(out, "  ", std::to_string(triangles[i].material)); });
    for (const Material& m : mesh.materials()) {
        put(out, "  {", m.name, "}\n");
    }
    out += " }\n}\n";
    return out;
}
