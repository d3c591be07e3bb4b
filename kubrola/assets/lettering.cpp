/*
 * Turns a flat outline into a solid: a front face at one depth and walls running back from its
 * border. addExtrudedPath has rasterise draw the outline as a grid of coverage values, and
 * Extruder then walks the cells between the samples, cutting those that straddle the half-covered
 * level. polygon adds front pieces to the mesh at once but stores the wall segments, which
 * emitSides builds after the last cell. No back face is made.
 */
#include "lettering.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

// Samples at or above this level count as inside. isFull and cell have to use the same test, or a
// cell could be treated as full by one and cut by the other.
constexpr float kIso = 0.5f;
// Empty samples around the shape, so that the outline closes inside the grid. world and the
// texture box take the same margin off again.
constexpr int kPadding = 2;

// Coverage of the outline on a grid: one sample per grid point, 0 outside, 1 inside.
struct CoverageGrid {
    QImage image;
    float at(int x, int y) const {
        // Cells along the border ask for samples outside the image; reading them as empty closes
        // the shape there.
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
            return 0;
        }
        return image.constScanLine(y)[x] / 255.0f;
    }
};

// Also fills bounds and scale, which Extruder needs to get back to the caller's units. An outline
// 200 wide and 50 high with 100 samples gives a scale of 2 and a 404 by 104 image. The height must
// not be zero.
CoverageGrid rasterise(const QPainterPath& outline, int samples, QRectF& bounds, double& scale) {
    bounds = outline.boundingRect();
    scale = samples / bounds.height();
    const int w = static_cast<int>(std::ceil(bounds.width() * scale)) + 2 * kPadding;
    const int h = samples + 2 * kPadding;
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Painter transforms act on a point in reverse order of these calls: it is moved to the
    // origin, then scaled, then shifted by the padding. The outline's top left thus lands on (2,
    // 2).
    p.translate(kPadding, kPadding);
    p.scale(scale, scale);
    p.translate(-bounds.left(), -bounds.top());
    p.fillPath(outline, Qt::white);
    p.end();
    return {image};
}

// A point on the outline where it crosses a grid edge; keyed so neighbouring cells share it.
struct Crossing {
    QVector2D point;
    // -1 marks a plain grid corner instead of a crossing. Real keys are not negative, since the
    // cell coordinates start at -1 and crossing adds 1 to them.
    long key;
};

class Extruder {
public:
    Extruder(Mesh& mesh, const CoverageGrid& grid, const Extrusion& e, QRectF bounds, double scale)
        : mesh_(mesh), grid_(grid), e_(e), bounds_(bounds), scale_(scale) {}

    void run() {
        // Rows and columns start at -1 so that samples on the first row or column also have a cell
        // on their outer side.
        for (int y = -1; y < grid_.image.height(); ++y) {
            int runStart = -1;  // fully covered cells of a row merge into one quad
            for (int x = -1; x <= grid_.image.width(); ++x) {
                const bool full = x < grid_.image.width() && isFull(x, y);
                if (full) {
                    runStart = runStart < 0 ? x : runStart;
                    continue;
                }
                if (runStart >= 0) {
                    // The run ends before the current cell, which is then handled on its own: with
                    // cells 3 to 7 full, x is 8 here and the quad spans 3 to 8.
                    fullRun(runStart, x, y);
                    runStart = -1;
                }
                if (x < grid_.image.width()) {
                    cell(x, y);
                }
            }
        }
        // Has to come after the last cell, because normalSum_ is still growing until then.
        emitSides();
    }

private:
    // World position of a grid point (x right, y up).
    QVector2D world(QVector2D g) const {
        // The padding is left out, so the sampled rows alone span e_.height. With height 1 and 100
        // samples a step is 0.01 and cy is 52, so row 2 lands 0.5 above centreY. The y term is
        // subtracted because image rows grow downwards.
        const double unit = e_.height / (grid_.image.height() - 2 * kPadding);
        const double cx = (bounds_.width() * scale_) / 2 + kPadding;
        const double cy = (grid_.image.height()) / 2.0;
        return QVector2D(static_cast<float>(e_.centreX + (g.x() - cx) * unit),
                         static_cast<float>(e_.centreY - (g.y() - cy) * unit));
    }

    bool isFull(int x, int y) const {
        return grid_.at(x, y) >= kIso && grid_.at(x + 1, y) >= kIso &&
               grid_.at(x + 1, y + 1) >= kIso && grid_.at(x, y + 1) >= kIso;
    }

    // The cells x0 .. x1-1 of row y, all inside: one quad without outline edges.
    void fullRun(int x0, int x1, int y) {
        const float a = static_cast<float>(x0), b = static_cast<float>(x1);
        const float top = static_cast<float>(y), bottom = static_cast<float>(y + 1);
        // Keys of -1 tell polygon that none of these edges needs a wall.
        polygon({{{a, top}, -1}, {{b, top}, -1}, {{b, bottom}, -1}, {{a, bottom}, -1}});
    }

    Crossing crossing(int x0, int y0, int x1, int y1) const {
        const float a = grid_.at(x0, y0);
        const float b = grid_.at(x1, y1);
        // Linear interpolation to the half-covered level: values 0.25 and 1 give t = 1/3. The
        // callers pass one end inside and one outside, so the difference is not zero.
        const float t = (kIso - a) / (b - a);
        const QVector2D p(static_cast<float>(x0 + (x1 - x0) * t),
                          static_cast<float>(y0 + (y1 - y0) * t));
        const long w = grid_.image.width() + 2;
        const long horizontal = y0 == y1 ? 1 : 0;
        return {p, ((static_cast<long>(y0) + 1) * w + (x0 + 1)) * 2 + horizontal};
    }

    void cell(int x, int y) {
        const std::array<std::array<int, 2>, 4> corner{
            {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}}};
        std::array<bool, 4> inside{};
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            inside[i] = grid_.at(corner[i][0], corner[i][1]) >= kIso;
            count += inside[i];
        }
        if (count == 0) {
            return;
        }
        // With two corners inside, 0 and 2 agree just when the pair is diagonal; for two corners
        // on one side they differ.
        const bool saddle = count == 2 && inside[0] == inside[2];
        if (saddle) {
            // Diagonal corners inside: two separate corner pieces keep the outline simple.
            for (int i = 0; i < 4; ++i) {
                if (inside[i]) {
                    const int prev = (i + 3) % 4;
                    const int next = (i + 1) % 4;
                    polygon(
                        {{pointOf(corner[i]), -1},
                         crossing(corner[i][0], corner[i][1], corner[next][0], corner[next][1]),
                         crossing(corner[prev][0], corner[prev][1], corner[i][0], corner[i][1])});
                }
            }
            return;
        }
        // Walks round the cell, taking inside corners and the crossings between unlike corners in
        // order. One inside corner gives a triangle, two side by side a quad and three a pentagon.
        // The two crossings end up next to each other, which polygon relies on to find the outline
        // edge.
        std::vector<Crossing> ring;
        for (int i = 0; i < 4; ++i) {
            const int next = (i + 1) % 4;
            if (inside[i]) {
                ring.push_back({pointOf(corner[i]), -1});
            }
            if (inside[i] != inside[next]) {
                ring.push_back(
                    crossing(corner[i][0], corner[i][1], corner[next][0], corner[next][1]));
            }
        }
        polygon(ring);
    }

    static QVector2D pointOf(const std::array<int, 2>& c) {
        return QVector2D(static_cast<float>(c[0]), static_cast<float>(c[1]));
    }

    void polygon(const std::vector<Crossing>& ring) {
        std::vector<QVector3D> front;
        QVector2D centre(0, 0);
        for (const Crossing& c : ring) {
            const QVector2D w = world(c.point);
            front.emplace_back(w.x(), w.y(), e_.front);
            centre += w;
        }
        centre /= static_cast<float>(ring.size());
        // The box covers the whole lettering, so one texture stretches over it rather than
        // repeating per cell. World y points up, so the box height is negative and v still runs
        // from 0 at the top to 1 at the bottom.
        const QRectF box(world(QVector2D(kPadding, kPadding)).toPointF(),
                         world(QVector2D(static_cast<float>(grid_.image.width() - kPadding),
                                         static_cast<float>(grid_.image.height() - kPadding)))
                             .toPointF());
        mesh_.addPolygon(e_.frontMaterial, front, QVector3D(0, 0, -1), [&](QVector3D p) {
            return QVector2D(static_cast<float>((p.x() - box.left()) / box.width()),
                             static_cast<float>((p.y() - box.top()) / box.height()));
        });
        // An edge between two crossings runs through the cell: it is part of the outline.
        for (size_t i = 0; i < ring.size(); ++i) {
            const Crossing& a = ring[i];
            const Crossing& b = ring[(i + 1) % ring.size()];
            if (a.key < 0 || b.key < 0) {
                continue;
            }
            const QVector2D wa = world(a.point);
            const QVector2D wb = world(b.point);
            // A perpendicular to the edge, turned if needed so that it points away from the middle
            // of the piece and thus out of the solid.
            QVector2D normal(wb.y() - wa.y(), wa.x() - wb.x());
            if (QVector2D::dotProduct(normal, (wa + wb) / 2 - centre) < 0) {
                normal = -normal;
            }
            // The length equals that of the edge, so this drops edges too short to have a usable
            // direction.
            if (normal.lengthSquared() < 1e-12f) {
                continue;
            }
            // Unit length before summing, so that a long edge counts no more than a short one.
            normal.normalize();
            sides_.push_back({a.key, b.key, wa, wb, normal});
            normalSum_[a.key] += normal;
            normalSum_[b.key] += normal;
        }
    }

    // Side walls in two bands: a narrow front band whose normals roll from facing the viewer
    // to facing sideways, which shades like a rounded edge, and the straight wall behind it.
    void emitSides() {
        const float depth = e_.back - e_.front;
        // The rim takes a quarter of the depth but at most 0.12: a depth of 0.4 gives 0.1, and a
        // depth of 1 gives 0.12.
        const float rim = e_.front + std::min(0.25f * depth, 0.12f);
        const QVector3D toViewer(0, 0, -1);
        for (const Side& s : sides_) {
            const QVector2D na = normalSum_[s.keyA].normalized();
            const QVector2D nb = normalSum_[s.keyB].normalized();
            const QVector3D nA(na.x(), na.y(), 0), nB(nb.x(), nb.y(), 0);
            // Adding two unit vectors at right angles gives the direction halfway between them, so
            // the front edge is shaded as if tilted by 45 degrees: (1, 0, 0) becomes about (0.71,
            // 0, -0.71).
            const QVector3D rolledA = (nA + toViewer).normalized();
            const QVector3D rolledB = (nB + toViewer).normalized();
            const auto at = [](QVector2D p, float z) { return QVector3D(p.x(), p.y(), z); };
            wall(at(s.a, e_.front), at(s.b, e_.front), at(s.b, rim), at(s.a, rim), rolledA, rolledB,
                 nB, nA, 0, rim - e_.front);
            // Starts with the normals and the v value the rim ended with, so neither shading nor
            // texture jumps where the bands meet.
            wall(at(s.a, rim), at(s.b, rim), at(s.b, e_.back), at(s.a, e_.back), nA, nB, nB, nA,
                 rim - e_.front, depth);
        }
    }

    // One band of wall as two triangles; v runs with depth.
    void wall(QVector3D a0, QVector3D b0, QVector3D b1, QVector3D a1, QVector3D na0, QVector3D nb0,
              QVector3D nb1, QVector3D na1, float v0, float v1) {
        // Both triangles share the diagonal from a0 to b1. u goes from 0 to 1 across the segment
        // whatever its length, while v is a distance in world units.
        mesh_.addTriangle(e_.sideMaterial, {a0, na0, {0, v0}}, {b0, nb0, {1, v0}},
                          {b1, nb1, {1, v1}});
        mesh_.addTriangle(e_.sideMaterial, {a0, na0, {0, v0}}, {b1, nb1, {1, v1}},
                          {a1, na1, {0, v1}});
    }

    struct Side {
        long keyA, keyB;
        QVector2D a, b;
        QVector2D normal;
    };

    Mesh& mesh_;
    // Held by reference, like the mesh, so both must outlive the extruder; addExtrudedPath runs it
    // as a temporary while its grid is still in scope.
    const CoverageGrid& grid_;
    Extrusion e_;
    QRectF bounds_;
    double scale_;
    std::vector<Side> sides_;
    std::map<long, QVector2D> normalSum_;
};

}  // namespace

void addExtrudedPath(Mesh& mesh, const QPainterPath& outline, const Extrusion& placement,
                     int samples) {
    // Also protects rasterise, which divides by the outline's height.
    if (outline.boundingRect().isEmpty() || samples <= 0) {
        return;  // nothing to extrude (no glyphs were found)
    }
    QRectF bounds;
    double scale = 1;
    // Sets bounds and scale, so it has to run before the extruder is built from them.
    const CoverageGrid grid = rasterise(outline, samples, bounds, scale);
    Extruder(mesh, grid, placement, bounds, scale).run();
}
