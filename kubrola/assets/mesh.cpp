/*
 * Builds triangle meshes as flat vertex and index lists. The add functions append vertices first
 * and then triangles that refer to them by index, and orient() settles the winding of a triangle
 * before it is stored. transform() moves the finished vertices and then settles the windings
 * again. addBox() is layered on addPolygon(), so it needs no winding logic of its own.
 */
#include "mesh.h"

#include <array>

int Mesh::addMaterial(const Material& material) {
    materials_.push_back(material);
    return static_cast<int>(materials_.size()) - 1;
}

// Sums the corner normals, so a smooth-shaded triangle is judged by their average direction.
// Corners (0,0,0), (1,0,0), (0,1,0) with normals (0,0,-1) give cross product (0,0,1) and a
// negative dot product, so the last two corners swap.
void Mesh::orient(MeshTriangle& triangle) const {
    const QVector3D& a = vertices_[triangle.index[0]].position;
    const QVector3D& b = vertices_[triangle.index[1]].position;
    const QVector3D& c = vertices_[triangle.index[2]].position;
    const QVector3D normal = vertices_[triangle.index[0]].normal +
                             vertices_[triangle.index[1]].normal +
                             vertices_[triangle.index[2]].normal;
    // In a left-handed space a clockwise front face has its edge cross product along the normal.
    if (QVector3D::dotProduct(QVector3D::crossProduct(b - a, c - a), normal) < 0) {
        std::swap(triangle.index[1], triangle.index[2]);
    }
}

void Mesh::addTriangle(int material, const MeshVertex& a, const MeshVertex& b,
                       const MeshVertex& c) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
    MeshTriangle triangle{{base, base + 1, base + 2}, material};
    orient(triangle);
    triangles_.push_back(triangle);
}

void Mesh::addPolygon(int material, const std::vector<QVector3D>& ring, QVector3D normal,
                      const std::function<QVector2D(QVector3D)>& uvOf) {
    if (ring.size() < 3) {
        return;
    }
    const int base = static_cast<int>(vertices_.size());
    for (const QVector3D& p : ring) {
        vertices_.push_back({p, normal, uvOf(p)});
    }
    // Fans out from the first corner: n corners give n - 2 triangles, which cover the shape only
    // if it is convex.
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        MeshTriangle triangle{{base, base + static_cast<int>(i), base + static_cast<int>(i) + 1},
                              material};
        orient(triangle);
        triangles_.push_back(triangle);
    }
}

void Mesh::transform(const std::function<QVector3D(QVector3D)>& map) {
    const QVector3D origin = map(QVector3D(0, 0, 0));
    for (MeshVertex& v : vertices_) {
        v.position = map(v.position);
        // Subtracting the mapped origin removes the shift, which must not affect a direction;
        // normalizing removes the scale.
        v.normal = (map(v.normal) - origin).normalized();
    }
    // Runs after all vertices have moved, because orient() reads three of them at once.
    for (MeshTriangle& t : triangles_) {
        orient(t);
    }
}

void addBox(Mesh& mesh, int material, QVector3D lo, QVector3D hi, float uvScale) {
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            QVector3D normal(0, 0, 0);
            normal[axis] = side == 0 ? -1.0f : 1.0f;
            std::vector<QVector3D> ring;
            const std::array<std::array<int, 2>, 4> corners{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
            // Walks around the face's edge. Both sides use the same walk, and orient() turns the
            // triangles to match the outward normal.
            for (const auto& corner : corners) {
                QVector3D p;
                p[axis] = side == 0 ? lo[axis] : hi[axis];
                p[u] = corner[0] == 0 ? lo[u] : hi[u];
                p[v] = corner[1] == 0 ? lo[v] : hi[v];
                ring.push_back(p);
            }
            mesh.addPolygon(material, ring, normal, [&](QVector3D p) {
                return QVector2D(p[u] * uvScale, -p[v] * uvScale);
            });
        }
    }
}
