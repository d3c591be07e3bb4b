#pragma once

#include <QVector2D>
#include <QVector3D>
#include <QVector4D>
#include <functional>
#include <string>
#include <vector>

// One material of a model, as a .x file stores it; the game sets ambient equal to diffuse.
struct Material {
    std::string name;
    QVector4D diffuse{1, 1, 1, 1};
    float power = 20;
    QVector3D specular{0.3f, 0.3f, 0.3f};
    QVector3D emissive{0, 0, 0};
    std::string texture;  // file name inside "Graphics", empty for none
};

struct MeshVertex {
    QVector3D position;
    QVector3D normal;
    QVector2D uv;
};

struct MeshTriangle {
    int index[3];
    int material;
};

// A triangle mesh with one subset per material, built in the game's left-handed space.
// Every triangle is stored clockwise as seen from the side its normals face, which is the
// front-face convention of the left-handed renderer the game targets.
class Mesh {
public:
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    int addMaterial(const Material& material);
    // Orients the triangle by its vertex normals, so callers may give the corners in either order.
    void addTriangle(int material, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);
    // A convex polygon given in ring order, with one normal and uv taken from uvOf.
    void addPolygon(int material, const std::vector<QVector3D>& ring, QVector3D normal,
                    const std::function<QVector2D(QVector3D)>& uvOf);
    // Maps positions through a similarity transform (rotation, uniform scale, shift); normals
    // follow its linear part. Orientation is re-checked, so mirroring maps are safe too.
    void transform(const std::function<QVector3D(QVector3D)>& map);

    const std::string& name() const { return name_; }
    const std::vector<Material>& materials() const { return materials_; }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<MeshTriangle>& triangles() const { return triangles_; }

private:
    void orient(MeshTriangle& triangle) const;

    std::string name_;
    std::vector<Material> materials_;
    std::vector<MeshVertex> vertices_;
    std::vector<MeshTriangle> triangles_;
};

// An axis-aligned box with flat faces, spanning lo..hi; uv is planar per face, scaled by uvScale.
void addBox(Mesh& mesh, int material, QVector3D lo, QVector3D hi, float uvScale = 1.0f);
