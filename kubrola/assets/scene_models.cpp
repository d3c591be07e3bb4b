/*
 * Builds the game's 3D objects as meshes and writes them as .x files together with the bitmaps
 * their materials name. Shapes are modelled in convenient coordinates, world space for the well
 * and facing the viewer for the rest, and a final transform carries the finished mesh into the
 * frame the scene expects. That transform has to come after the last shape is added, or later
 * parts would stay in the wrong frame. Texture names in the materials must match the files saved
 * by writeSceneModels.
 */
#include "scene_models.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "bmp_file.h"
#include "files.h"
#include "lettering.h"
#include "painting.h"
#include "x_file.h"

namespace {

// Single precision, since the mesh positions and normals are floats.
constexpr float kPi = 3.14159265358979f;

// The cells fill x -6..6 and y -10..10; the cubes lie between these depths.
constexpr float kWellHalfWidth = 6.0f;
constexpr float kWellHalfHeight = 10.0f;
// One unit of depth, matching the unit width and height of a cell.
constexpr float kCubeNear = 21.5f;
constexpr float kCubeFar = 22.5f;
// Title models are stored divided by this, about 16.7 times their built size, so that drawing them
// at a scale of 0.06 restores it.
constexpr float kTitleScale = 0.06f;

// The scene turns the well by pi about x, then pi/2 about y, then moves it to (-6.6, 5.8, 22):
// world (x, y, z) = (-mz - 6.6, -my + 5.8, -mx + 22). This is its inverse.
QVector3D wellModelFromWorld(QVector3D w) {
    // The world point (-6.6, 5.8, 22) maps to the model origin. The mapping swaps x and z and
    // negates all three axes, which is a pure rotation plus a shift, so triangle winding is kept.
    return QVector3D(22.0f - w.z(), 5.8f - w.y(), -6.6f - w.x());
}

// Signs, titles and bonuses are turned by -pi/2 about x: model z points up and model -y toward
// the viewer. These carry a shape built facing the viewer (x right, y up, z away) into it.
QVector3D uprightModel(QVector3D d, float scale) {
    // With scale 1 the point (1, 2, 3) becomes (1, -3, 2): height turns into model z, and a
    // smaller depth into a larger model y. It is a rotation, not a mirror image, so lettering
    // stays readable.
    return QVector3D(d.x(), -d.z(), d.y()) / scale;
}

Material material(const std::string& name, QVector4D diffuse, QVector3D specular, float power,
                  const std::string& texture = "", QVector3D emissive = QVector3D(0, 0, 0)) {
    Material m;
    m.name = name;
    m.diffuse = diffuse;
    m.specular = specular;
    m.power = power;
    m.texture = texture;
    m.emissive = emissive;
    return m;
}

// A closed tube along points (smooth normals around, flat end caps).
void addTube(Mesh& mesh, int m, const std::vector<QVector3D>& points, float radius, int sides) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const QVector3D axis = (points[i + 1] - points[i]).normalized();
        // Any vector perpendicular to the axis will do as a start for the ring. The cross product
        // with z vanishes when the segment runs along z, so x is used in that case.
        QVector3D side = QVector3D::crossProduct(axis, QVector3D(0, 0, 1));
        if (side.lengthSquared() < 1e-4f) {
            side = QVector3D::crossProduct(axis, QVector3D(1, 0, 0));
        }
        side.normalize();
        // Axis and side are perpendicular unit vectors, so up is a unit vector too and the ring
        // normals below need no normalizing.
        const QVector3D up = QVector3D::crossProduct(axis, side);
        for (int k = 0; k < sides; ++k) {
            const float a0 = 2 * kPi * k / sides, a1 = 2 * kPi * (k + 1) / sides;
            const QVector3D n0 = side * std::cos(a0) + up * std::sin(a0);
            const QVector3D n1 = side * std::cos(a1) + up * std::sin(a1);
            const MeshVertex p00{points[i] + n0 * radius, n0, {0, 0}};
            const MeshVertex p01{points[i] + n1 * radius, n1, {1, 0}};
            const MeshVertex p10{points[i + 1] + n0 * radius, n0, {0, 1}};
            const MeshVertex p11{points[i + 1] + n1 * radius, n1, {1, 1}};
            mesh.addTriangle(m, p00, p01, p11);
            mesh.addTriangle(m, p00, p11, p10);
            // Caps go only on the two ends of the whole tube, with the axis as a flat normal. A
            // tube of two points gets both from its single segment.
            if (i + 2 == points.size()) {
                mesh.addTriangle(m, {points[i + 1], axis, {0.5f, 0.5f}},
                                 {p10.position, axis, {0, 0}}, {p11.position, axis, {1, 0}});
            }
            if (i == 0) {
                mesh.addTriangle(m, {points[0], -axis, {0.5f, 0.5f}}, {p00.position, -axis, {0, 0}},
                                 {p01.position, -axis, {1, 0}});
            }
        }
    }
}

// Rings run from the top pole at j = 0 to the bottom pole at j = stacks, with y as the vertical
// axis.
void addSphere(Mesh& mesh, int m, QVector3D centre, float radius, int slices, int stacks) {
    // Column i = slices lies on top of column 0 but has u = 1 instead of 0, so a texture wraps
    // round once without running backwards in the last slice.
    const auto at = [&](int i, int j) {
        const float theta = kPi * j / stacks;
        const float phi = 2 * kPi * i / slices;
        const QVector3D n(std::sin(theta) * std::cos(phi), std::cos(theta),
                          std::sin(theta) * std::sin(phi));
        return MeshVertex{centre + n * radius,
                          n,
                          {static_cast<float>(i) / slices, static_cast<float>(j) / stacks}};
    };
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            // At the top pole the two upper corners of a quad coincide, and at the bottom pole the
            // two lower ones, so the triangle without area is left out. 20 slices and 14 stacks
            // give 2 * 20 * 13 = 520 triangles.
            if (j > 0) {
                mesh.addTriangle(m, at(i, j), at(i + 1, j), at(i + 1, j + 1));
            }
            if (j + 1 < stacks) {
                mesh.addTriangle(m, at(i, j), at(i + 1, j + 1), at(i, j + 1));
            }
        }
    }
}

// A pointed star with faceted front and back, lying in the x-y plane around centre.
void addStar(Mesh& mesh, int m, QVector3D centre, float outer, float inner, float depth) {
    const int points = 5;
    // The ten rim points alternate between outer tips (even k) and inner notches (odd k), starting
    // with a tip straight up. rim(10) falls on rim(0), which closes the outline.
    for (int i = 0; i < 2 * points; ++i) {
        const auto rim = [&](int k) {
            const float a = kPi / 2 + kPi * k / points;
            const float r = k % 2 == 0 ? outer : inner;
            return centre + QVector3D(r * std::cos(a), r * std::sin(a), 0);
        };
        const QVector3D a = rim(i), b = rim(i + 1);
        for (float side : {-1.0f, 1.0f}) {
            const QVector3D apex = centre + QVector3D(0, 0, side * depth);
            const QVector3D n = QVector3D::crossProduct(b - a, apex - a).normalized();
            // The cross product points into the star on one of the two sides, so the normal is
            // flipped wherever it faces away from the apex. All three corners share it, which
            // gives flat, hard-edged facets.
            const QVector3D facing = QVector3D::dotProduct(n, apex - centre) < 0 ? -n : n;
            mesh.addTriangle(m, {apex, facing, {0.5f, 0.5f}}, {a, facing, {0, 1}},
                             {b, facing, {1, 1}});
        }
    }
}

QImage gradientTexture(const QColor& top, const QColor& bottom, int lines) {
    QImage image(128, 128, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 128);
    g.setColorAt(0, top);
    g.setColorAt(0.5, mix(top, bottom, 0.5));
    // Jumping most of the way to the bottom colour within 2% of the height gives a glossy horizon
    // line.
    g.setColorAt(0.52, mix(top, bottom, 0.8));
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    // The lines are spread over 112 pixels from y = 8: three of them start at 8, 45.3 and 82.7.
    // With lines = 0 the loop is never entered, so the division by it does not happen.
    for (int i = 0; i < lines; ++i) {
        p.fillRect(QRectF(0, 8 + i * (112.0 / lines), 128, 2), QColor(255, 255, 255, 60));
    }
    return image;
}

QImage gridTexture() {  // the back pane: one square per cell of the well
    // 20 pixels per cell for 12 x 20 cells. The size and the line spacing must change together
    // with the well, or the grid drifts away from the cubes.
    QImage image(240, 400, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 400);
    g.setColorAt(0, QColor(40, 60, 120));
    g.setColorAt(1, QColor(20, 28, 70));
    p.fillRect(image.rect(), g);
    p.setPen(QPen(QColor(90, 125, 220), 1));
    for (int x = 0; x <= 240; x += 20) {
        p.drawLine(x, 0, x, 400);
    }
    for (int y = 0; y <= 400; y += 20) {
        p.drawLine(0, y, 240, y);
    }
    return image;
}

// Thick tinted glass: a cool gradient crossed by two bright diagonal reflections.
QImage glassTexture() {
    QImage image(128, 128, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 128, 0);
    body.setColorAt(0, QColor(70, 130, 175));
    body.setColorAt(0.5, QColor(120, 185, 225));
    body.setColorAt(1, QColor(60, 110, 160));
    p.fillRect(image.rect(), body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 250, 255, 110));
    // Both edges run at 45 degrees: x + y is 148 along one and 172 along the other.
    p.drawPolygon(QPolygonF({{20, 128}, {44, 128}, {128, 44}, {128, 20}}));
    p.setBrush(QColor(230, 250, 255, 60));
    p.drawPolygon(QPolygonF({{0, 70}, {0, 82}, {82, 0}, {70, 0}}));
    return image;
}

QImage brushedMetal() {
    QImage image(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // x is stretched 16 times as much as y, which draws the noise out into horizontal
            // streaks. 128 / 64 = 2 units across and 128 / 4 = 32 down are both multiples of the
            // period 2, so the tile joins seamlessly.
            const double streak = tileFractal(x / 64.0, y / 4.0, 2, 5, 3);
            const int v = static_cast<int>(150 + 80 * streak);
            image.setPixelColor(x, y, QColor(v, v, std::min(255, v + 12)));
        }
    }
    return image;
}

QImage goldTexture() {
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // 64 / 16 = 4 units equals the period, so the tile repeats without a seam.
            const double n = tileFractal(x / 16.0, y / 16.0, 4, 9, 3);
            image.setPixelColor(x, y, mix(QColor(200, 130, 20), QColor(255, 240, 150), n));
        }
    }
    return image;
}

}  // namespace

Mesh glassWell() {
    Mesh mesh("GlassWell");
    const int glass = mesh.addMaterial(
        material("Glass", {0.55f, 0.75f, 0.95f, 0.35f}, {0.9f, 0.9f, 1.0f}, 60, "glass.bmp"));
    const int pane = mesh.addMaterial(
        material("BackPane", {0.55f, 0.65f, 0.9f, 0.5f}, {0.3f, 0.3f, 0.4f}, 30, "glass_back.bmp"));
    const int metal =
        mesh.addMaterial(material("Rim", {0.75f, 0.78f, 0.85f, 1}, {1, 1, 1}, 40, "metal.bmp"));
    const float w = kWellHalfWidth, h = kWellHalfHeight, wall = 0.3f;
    // The glass reaches 0.1 beyond the cubes in front and behind, so their faces never coincide
    // with the back pane and flicker against it.
    const float near = kCubeNear - 0.1f, far = kCubeFar + 0.1f;
    // The walls stand just outside the cells, and the floor runs beneath both of them. The top is
    // left open.
    addBox(mesh, glass, {-w - wall, -h, near}, {-w, h, far}, 0.2f);
    addBox(mesh, glass, {w, -h, near}, {w + wall, h, far}, 0.2f);
    addBox(mesh, glass, {-w - wall, -h - wall, near}, {w + wall, -h, far}, 0.2f);
    // The back pane shows one square per cell, so it is mapped exactly onto the 12 x 20 cells.
    mesh.addPolygon(
        pane, {{-w, -h, far}, {w, -h, far}, {w, h, far}, {-w, h, far}}, QVector3D(0, 0, -1),
        [&](QVector3D p) { return QVector2D((p.x() + w) / (2 * w), (h - p.y()) / (2 * h)); });
    // Metal caps on the two walls and a base under the floor. They are slightly larger than the
    // glass in depth, so no metal face lies in the same plane as a glass one.
    addBox(mesh, metal, {-w - wall - 0.1f, h, near - 0.05f}, {-w, h + 0.2f, far + 0.05f});
    addBox(mesh, metal, {w, h, near - 0.05f}, {w + wall + 0.1f, h + 0.2f, far + 0.05f});
    addBox(mesh, metal, {-w - wall - 0.2f, -h - wall - 0.4f, near - 0.1f},
           {w + wall + 0.2f, -h - wall, far + 0.1f});
    mesh.transform(wellModelFromWorld);
    return mesh;
}

namespace {

// The score bonus: a faceted gold star. Built around its cell centre, which the scene puts
// 0.55 below the model's origin.
Mesh scoreBonus() {
    Mesh mesh("StarBonus");
    const int gold = mesh.addMaterial(material("Gold", {1.0f, 0.78f, 0.2f, 1}, {1, 1, 0.8f}, 30,
                                               "gold.bmp", {0.15f, 0.1f, 0.0f}));
    addStar(mesh, gold, {0, 0, 0}, 0.46f, 0.2f, 0.16f);
    // The shift is made while y is still up, so after the turn the star's centre lies at model z =
    // -0.55.
    mesh.transform([](QVector3D d) { return uprightModel(d - QVector3D(0, 0.55f, 0), 1); });
    return mesh;
}

// The clear-all bonus: a round black bomb with a brass cap, a fuse and a burning spark.
Mesh clearAllBonus() {
    Mesh mesh("BombBonus");
    const int shell =
        mesh.addMaterial(material("BombShell", {0.16f, 0.16f, 0.22f, 1}, {0.9f, 0.9f, 1.0f}, 40));
    const int cap = mesh.addMaterial(
        material("BombCap", {0.85f, 0.65f, 0.3f, 1}, {1, 0.9f, 0.6f}, 30, "metal.bmp"));
    const int fuse =
        mesh.addMaterial(material("Fuse", {0.8f, 0.7f, 0.5f, 1}, {0.1f, 0.1f, 0.1f}, 5));
    const int spark = mesh.addMaterial(
        material("Spark", {1.0f, 0.6f, 0.1f, 1}, {1, 1, 1}, 10, "", {1.0f, 0.55f, 0.1f}));
    // The bomb spans y from -0.42 to 0.22 and the spark's tip reaches 0.48, so the whole bonus
    // stays within one unit cell around its centre.
    addSphere(mesh, shell, {0, -0.1f, 0}, 0.32f, 20, 14);
    // The cap starts at 0.14, below the sphere's surface, which is at about 0.2 at that radius, so
    // no gap shows between them.
    addTube(mesh, cap, {{0, 0.14f, 0}, {0, 0.27f, 0}}, 0.1f, 14);
    addTube(mesh, fuse, {{0, 0.27f, 0}, {0.04f, 0.33f, 0}, {0.1f, 0.37f, 0}, {0.16f, 0.38f, 0}},
            0.025f, 8);
    // Centred just past the last fuse point (0.16, 0.38), so the fuse appears to end in the spark.
    addStar(mesh, spark, {0.18f, 0.39f, 0}, 0.09f, 0.035f, 0.04f);
    mesh.transform([](QVector3D d) { return uprightModel(d - QVector3D(0, 0.55f, 0), 1); });
    return mesh;
}

// Extruded lettering, centred at (x, y) with its front toward the viewer.
void addWord(Mesh& mesh, const QString& text, float height, float x, float y, float front,
             float back, int frontMaterial, int sideMaterial, int samples) {
    // The font size only sets the precision of the outline; the finished size comes from the
    // height in the Extrusion.
    QPainterPath path;
    path.addText(0, 0, letteringFont(100), text);
    Extrusion e{height, x, y, front, back, frontMaterial, sideMaterial};
    addExtrudedPath(mesh, path, e, samples);
}

// The height and shift are given at the size the title is built and are enlarged together by the
// transform. A shift of 3 becomes 50 in the stored model.
Mesh titleWord(const std::string& name, const QString& text, float height, QVector2D shift,
               QVector4D colour) {
    Mesh mesh(name);
    const int face =
        mesh.addMaterial(material(name + "Face", colour, {1, 1, 1}, 30, "title_face.bmp"));
    // Sides take 45% of the face colour, so the letter edges stand out against their fronts.
    const int side = mesh.addMaterial(
        material(name + "Side", QVector4D(colour.toVector3D() * 0.45f, 1), {0.5f, 0.5f, 0.5f}, 20));
    addWord(mesh, text, height, shift.x(), shift.y(), -0.4f, 0.4f, face, side, 56);
    mesh.transform([](QVector3D d) { return uprightModel(d, kTitleScale); });
    return mesh;
}

// A sign: raised lettering standing on a plate one letter height wider and taller than it.
Mesh sign(const std::string& name, const QString& text, float letterHeight, QVector4D colour) {
    Mesh mesh(name);
    const int plate = mesh.addMaterial(material(name + "Plate", {0.3f, 0.4f, 0.75f, 0.8f},
                                                {0.6f, 0.6f, 0.8f}, 30, "sign_plate.bmp"));
    const int plateSide = mesh.addMaterial(
        material(name + "Edge", {0.65f, 0.7f, 0.8f, 1}, {1, 1, 1}, 40, "metal.bmp"));
    const int face = mesh.addMaterial(material(name + "Letters", colour, {1, 1, 1}, 30));
    const int side = mesh.addMaterial(material(
        name + "LetterSides", QVector4D(colour.toVector3D() * 0.5f, 1), {0.4f, 0.4f, 0.4f}, 20));
    // The word is measured first because the plate's width depends on its proportions.
    QPainterPath letters;
    letters.addText(0, 0, letteringFont(100), text);
    const QRectF bounds = letters.boundingRect();
    const float plateHeight = 2 * letterHeight;
    // An empty outline, as when no font could be loaded, would give a division by zero; a ratio of
    // 4 stands in for it. At a letter height of 1.8 the plate is then 4 * 1.8 + 1.8 = 9 wide.
    const double aspect = bounds.isEmpty() ? 4.0 : bounds.width() / bounds.height();
    const float plateWidth = static_cast<float>(aspect) * letterHeight + letterHeight;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, plateWidth, plateHeight), 0.6, 0.6);
    // The plate fills depths 0 to 0.3 and the letters -0.45 to 0, so the letters rest on its front
    // face.
    addExtrudedPath(mesh, outline, {plateHeight, 0, 0, 0.0f, 0.3f, plate, plateSide}, 40);
    addWord(mesh, text, letterHeight, 0, 0, -0.45f, 0.0f, face, side, 48);
    mesh.transform([](QVector3D d) { return uprightModel(d, 1); });
    return mesh;
}

// Reports failure through the result, which writeSceneModels combines with the others.
bool writeModel(const std::string& folder, const std::string& file, const Mesh& mesh) {
    return writeFile(folder + "/" + file, xFileText(mesh));
}

}  // namespace

bool writeSceneModels(const std::string& folder) {
    bool ok = saveBmp(folder + "/glass_back.bmp", gridTexture());
    // Each write comes before && ok, so a failure is remembered but the remaining files are still
    // produced.
    ok = saveBmp(folder + "/metal.bmp", brushedMetal()) && ok;
    ok = saveBmp(folder + "/glass.bmp", glassTexture()) && ok;
    ok = saveBmp(folder + "/gold.bmp", goldTexture()) && ok;
    ok = saveBmp(folder + "/title_face.bmp",
                 gradientTexture(QColor(255, 255, 255), QColor(150, 150, 160), 0)) &&
         ok;
    ok = saveBmp(folder + "/sign_plate.bmp",
                 gradientTexture(QColor(120, 150, 230), QColor(30, 40, 90), 3)) &&
         ok;
    ok = writeModel(folder, "glass.x", glassWell()) && ok;
    ok = writeModel(folder, "bonus.x", scoreBonus()) && ok;
    ok = writeModel(folder, "bonus2.x", clearAllBonus()) && ok;
    // The scene puts the first title part 3 units left of centre; shifting it back centres
    // "2001" over the name. The name sits a little above its origin, so that its wobble
    // never reaches the first menu entry.
    ok = writeModel(folder, "gamename1.x",
                    titleWord("TitleYear", QString::fromLatin1("2001"), 2.2f, {3.0f, 0.2f},
                              {0.55f, 0.8f, 1.0f, 1})) &&
         ok;
    ok = writeModel(folder, "gamename2.x",
                    titleWord("TitleName", QString::fromLatin1("KUBROLA"), 2.4f, {0.0f, 0.5f},
                              {0.92f, 0.56f, 0.1f, 1})) &&
         ok;
    ok =
        writeModel(folder, "game_pause.x",
                   sign("PauseSign", QString::fromLatin1("PAUSE"), 1.8f, {1.0f, 0.85f, 0.2f, 1})) &&
        ok;
    ok = writeModel(folder, "game_over.x",
                    sign("GameOverSign", QString::fromLatin1("GAME OVER"), 1.5f,
                         {1.0f, 0.25f, 0.2f, 1})) &&
         ok;
    return ok;
}
