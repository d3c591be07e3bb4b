/*
 * Produces seven textured cube models, writing a bitmap and a model file for each. writeCubeModels
 * walks kLooks: cubeTexture paints the look's colour and pattern, and bevelledCube builds the
 * geometry that refers to the bitmap by name. The shape is the same for the seven cubes, so they
 * differ in texture and names alone. faceUv ties the two halves together by projecting mesh points
 * onto the square texture.
 */
#include "cube_models.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

#include "bmp_file.h"
#include "files.h"
#include "painting.h"
#include "x_file.h"

namespace {

constexpr int kTextureSize = 128;
constexpr float kBevel = 0.09f;

struct Look {
    QColor colour;
    int pattern;  // 0 sheen, 1 rings, 2 dots, 3 stripes, 4 grid, 5 diamond, 6 star
};

// The position decides the file number: entry 0 becomes cell_1. The loop in writeCubeModels counts
// to 7 and relies on this table having as many entries.
const Look kLooks[] = {
    {QColor(205, 15, 30), 0},  {QColor(255, 125, 0), 1},  {QColor(240, 222, 40), 2},
    {QColor(50, 190, 60), 3},  {QColor(30, 200, 215), 4}, {QColor(45, 80, 230), 5},
    {QColor(170, 55, 215), 6},
};

void paintPattern(QPainter& p, int pattern, const QColor& light, const QColor& dark) {
    const double s = kTextureSize;
    const QPointF c(s / 2, s / 2);
    p.setPen(Qt::NoPen);
    switch (pattern) {
        case 0: {
            QLinearGradient sheen(0, 0, s, s);
            sheen.setColorAt(0.3, QColor(255, 255, 255, 0));
            sheen.setColorAt(0.45, QColor(255, 255, 255, 60));
            sheen.setColorAt(0.6, QColor(255, 255, 255, 0));
            p.fillRect(QRectF(0, 0, s, s), sheen);
            break;
        }
        case 1:
            p.setBrush(Qt::NoBrush);
            for (int i = 1; i <= 3; ++i) {
                // Odd squares are light and even ones dark, with sides of 28, 56 and 84 pixels
                // around the centre.
                p.setPen(QPen(i % 2 ? light : dark, 5));
                p.drawRect(QRectF(c.x() - 14 * i, c.y() - 14 * i, 28 * i, 28 * i));
            }
            break;
        case 2:
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 3; ++x) {
                    // The larger dark dot lies 2 pixels further right and down, so it shows as a
                    // shadow under the light one; it has to be drawn first.
                    p.setBrush(dark);
                    p.drawEllipse(QPointF(34 + 30 * x, 34 + 30 * y), 9, 9);
                    p.setBrush(light);
                    p.drawEllipse(QPointF(32 + 30 * x, 32 + 30 * y), 6, 6);
                }
            }
            break;
        case 3:
            p.setPen(QPen(light, 9));
            // The stripes rise to the right, 32 pixels apart. Starting at -4 and ending at 4 puts
            // the outermost ones on the top left and bottom right corners, so no corner stays
            // bare.
            for (int i = -4; i <= 4; ++i) {
                p.drawLine(QPointF(i * 32, s), QPointF(i * 32 + s, 0));
            }
            break;
        case 4:
            p.setPen(QPen(dark, 4));
            for (int i = 1; i < 4; ++i) {
                // The 16 pixel margin keeps the grid clear of the rim, which takes up the outer 6
                // pixels.
                p.drawLine(QPointF(i * 32, 16), QPointF(i * 32, s - 16));
                p.drawLine(QPointF(16, i * 32), QPointF(s - 16, i * 32));
            }
            break;
        case 5:
            p.setBrush(light);
            p.drawPolygon(QPolygonF({c + QPointF(0, -40), c + QPointF(40, 0), c + QPointF(0, 40),
                                     c + QPointF(-40, 0)}));
            p.setBrush(dark);
            p.drawPolygon(QPolygonF({c + QPointF(0, -20), c + QPointF(20, 0), c + QPointF(0, 20),
                                     c + QPointF(-20, 0)}));
            break;
        default: {
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                // Ten points, 36 degrees apart, alternate between the outer and the inner radius.
                // The quarter turn taken off puts the first tip straight up, since y grows
                // downwards in the image.
                const double a = i * 3.14159265358979 / 5 - 3.14159265358979 / 2;
                const double r = i % 2 == 0 ? 42 : 18;
                star << c + QPointF(r * std::cos(a), r * std::sin(a));
            }
            p.setBrush(light);
            p.drawPolygon(star);
            break;
        }
    }
}

// A face texture: a glossy tile with a raised rim and the look's own pattern.
QImage cubeTexture(const Look& look) {
    QImage image(kTextureSize, kTextureSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = kTextureSize;
    const QColor light = mix(look.colour, Qt::white, 0.45);
    const QColor dark = mix(look.colour, Qt::black, 0.45);
    QRadialGradient body(QPointF(s * 0.35, s * 0.3), s * 0.9);
    body.setColorAt(0, mix(look.colour, Qt::white, 0.25));
    body.setColorAt(1, mix(look.colour, Qt::black, 0.2));
    p.fillRect(QRectF(0, 0, s, s), body);
    // Painted between body and rim: the body fill would cover the pattern, and the rim has to
    // cover stripes that run to the edge.
    paintPattern(p, look.pattern, light, dark);
    // Rim: light on the upper left, dark on the lower right, like a pressed tile.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(light, 6));
    p.drawLine(QPointF(3, s - 3), QPointF(3, 3));
    p.drawLine(QPointF(3, 3), QPointF(s - 3, 3));
    p.setPen(QPen(dark, 6));
    p.drawLine(QPointF(s - 3, 3), QPointF(s - 3, s - 3));
    p.drawLine(QPointF(s - 3, s - 3), QPointF(3, s - 3));
    return image;
}

// The texture coordinate of a point: projected on the face the normal mostly points along.
QVector2D faceUv(QVector3D p, QVector3D n) {
    // The position is turned into 0 to 1 across the cube. Opposite faces flip one axis so the
    // picture is not mirrored on one of them. For a normal of (0, 0, -1), the point (-0.5, 0.5,
    // -0.5) maps to (0, 0), the top left of the texture. On a tie x wins over y, and y over z.
    const float ax = std::abs(n.x()), ay = std::abs(n.y()), az = std::abs(n.z());
    const float h = kCubeSize / 2;
    if (ax >= ay && ax >= az) {
        return QVector2D((n.x() > 0 ? p.z() : -p.z()) / kCubeSize + 0.5f, (h - p.y()) / kCubeSize);
    }
    if (ay >= az) {
        return QVector2D(p.x() / kCubeSize + 0.5f, (n.y() > 0 ? p.z() : -p.z()) / kCubeSize + 0.5f);
    }
    return QVector2D((n.z() < 0 ? p.x() : -p.x()) / kCubeSize + 0.5f, (h - p.y()) / kCubeSize);
}

}  // namespace

Mesh bevelledCube(const std::string& name, const Material& material, float bevel) {
    // Builds 26 polygons: 6 faces, 12 edge strips and 8 corner triangles. The bevel has to lie
    // between 0 and half of kCubeSize: at 0 the strips and corners have no area, and at 0.5 the
    // faces shrink to points.
    Mesh mesh(name);
    const int m = mesh.addMaterial(material);
    const float h = kCubeSize / 2;
    const float in = h - bevel;
    // Binds a projection direction and returns the function that addPolygon takes for texture
    // coordinates. The normal is captured by value, so the result does not depend on the caller's
    // variable.
    const auto uv = [](QVector3D n) { return [n](QVector3D p) { return faceUv(p, n); }; };
    for (int axis = 0; axis < 3; ++axis) {
        // Pairing an axis with just the next one, u, reaches x-y, y-z and z-x once each, so no
        // edge strip is built twice.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float sign : {-1.0f, 1.0f}) {
            // Main face, inset by the bevel on every side.
            QVector3D n(0, 0, 0);
            n[axis] = sign;
            std::vector<QVector3D> face;
            // The corner order is the same for both signs, so it does not show by itself which way
            // the face looks; the normal passed along does.
            for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                QVector3D p;
                p[axis] = sign * h;
                p[u] = a * in;
                p[v] = b * in;
                face.push_back(p);
            }
            mesh.addPolygon(m, face, n, uv(n));
            // The bevel strip between this face and the next axis's face of either sign.
            for (float sign2 : {-1.0f, 1.0f}) {
                QVector3D n2(0, 0, 0);
                n2[axis] = sign;
                n2[u] = sign2;
                std::vector<QVector3D> strip;
                for (auto [onFace, along] : {std::pair{1, -1}, {1, 1}, {0, 1}, {0, -1}}) {
                    QVector3D p;
                    // With a bevel of 0.09, the edge on this face is at 0.5 along the axis and
                    // 0.41 along u; the edge on the neighbour swaps the two.
                    p[axis] = sign * (onFace ? h : in);
                    p[u] = sign2 * (onFace ? in : h);
                    p[v] = along * in;
                    strip.push_back(p);
                }
                // The strip keeps this face's projection, so the texture runs on from 0.91 at the
                // face's border to 1 at the strip's far edge.
                mesh.addPolygon(m, strip, n2.normalized(), uv(n));
            }
        }
    }
    // Corner triangles.
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                // The corner looks along the cube's diagonal, where the three axes tie, so the
                // texture projection is given an explicit x direction below.
                const QVector3D n = QVector3D(sx, sy, sz).normalized();
                mesh.addPolygon(m,
                                {{sx * h, sy * in, sz * in},
                                 {sx * in, sy * h, sz * in},
                                 {sx * in, sy * in, sz * h}},
                                n, uv(QVector3D(sx, 0, 0)));
            }
        }
    }
    return mesh;
}

bool writeCubeModels(const std::string& folder) {
    bool ok = true;
    for (int i = 0; i < 7; ++i) {
        const std::string n = std::to_string(i + 1);
        ok = saveBmp(folder + "/cell_" + n + ".bmp", cubeTexture(kLooks[i])) && ok;
        Material material;
        material.name = "CubeLook" + n;
        material.diffuse = QVector4D(1, 1, 1, 1);
        material.specular = QVector3D(0.55f, 0.55f, 0.55f);
        material.power = 24;
        // No folder in the name, because the bitmap is saved beside the model; the two files have
        // to stay together.
        material.texture = "cell_" + n + ".bmp";
        const Mesh cube = bevelledCube("Cube" + n, material, kBevel);
        ok = writeFile(folder + "/cell_" + n + ".x", xFileText(cube)) && ok;
    }
    return ok;
}
