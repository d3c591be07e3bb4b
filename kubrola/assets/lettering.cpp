#include "lettering.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "polygon_fill.h"

namespace {

constexpr float kIso = 0.5f;
constexpr int kPadding = 2;
// How far, in grid cells, a simplified outline may stray from the traced one: a few hundredths
// of a pixel wherever the models are drawn, so edges land on the same pixels.
constexpr double kOutlineTolerance = 0.03;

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

// A piece of the traced outline inside one grid cell, between two points where the outline
// crosses the cell's edges; each crossing is keyed so neighbouring cells share it. Directed so
// that the inside lies to the right of a to b (grid y runs down).
struct Segment {
    long from, to;
    QPointF a;
};

// The outline at half coverage, traced cell by cell (marching squares) and chained into closed
// loops of grid points.
class OutlineTracer {
public:
    explicit OutlineTracer(const CoverageGrid& grid) : grid_(grid) {}

    std::vector<Loop> trace() {
        for (int y = -1; y < grid_.image.height(); ++y) {
            for (int x = -1; x < grid_.image.width(); ++x) {
                cell(x, y);
            }
        }
        return chain();
    }

private:
    struct Crossing {
        QPointF point;
        long key;  // -1 for a grid corner
    };

    // The same point and key from either cell beside the grid edge.
    Crossing crossing(int x0, int y0, int x1, int y1) const {
        if (x1 < x0 || y1 < y0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const float a = grid_.at(x0, y0);
        const float b = grid_.at(x1, y1);
        const float t = (kIso - a) / (b - a);
        const QPointF p(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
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
        if (count == 0 || count == 4) {
            return;
        }
        const bool saddle = count == 2 && inside[0] == inside[2];
        if (saddle) {
            // Diagonal corners inside: two separate corner pieces keep the outline simple.
            for (int i = 0; i < 4; ++i) {
                if (inside[i]) {
                    const int prev = (i + 3) % 4;
                    const int next = (i + 1) % 4;
                    piece({{pointOf(corner[i]), -1},
                           crossing(corner[i][0], corner[i][1], corner[next][0], corner[next][1]),
                           crossing(corner[prev][0], corner[prev][1], corner[i][0], corner[i][1])});
                }
            }
            return;
        }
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
        piece(ring);
    }

    static QPointF pointOf(const std::array<int, 2>& c) { return QPointF(c[0], c[1]); }

    // The covered part of a cell, its corners in clockwise order on screen (grid y down): the
    // edge between its two crossings is outline, with the inside to its right.
    void piece(const std::vector<Crossing>& ring) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Crossing& a = ring[i];
            const Crossing& b = ring[(i + 1) % ring.size()];
            if (a.key >= 0 && b.key >= 0 && a.key != b.key) {
                segments_.push_back({a.key, b.key, a.point});
            }
        }
    }

    std::vector<Loop> chain() const {
        std::map<long, std::size_t> startingAt;
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            startingAt[segments_[i].from] = i;
        }
        std::vector<bool> used(segments_.size(), false);
        std::vector<Loop> loops;
        for (std::size_t first = 0; first < segments_.size(); ++first) {
            Loop loop;
            for (std::size_t i = first; !used[i];) {
                used[i] = true;
                loop.push_back(segments_[i].a);
                const auto next = startingAt.find(segments_[i].to);
                if (next == startingAt.end()) {
                    break;
                }
                i = next->second;
            }
            if (loop.size() >= 3) {
                loops.push_back(std::move(loop));
            }
        }
        return loops;
    }

    const CoverageGrid& grid_;
    std::vector<Segment> segments_;
};

class Extruder {
public:
    Extruder(Mesh& mesh, const CoverageGrid& grid, const Extrusion& e, QRectF bounds, double scale)
        : mesh_(mesh), grid_(grid), e_(e), bounds_(bounds), scale_(scale) {}

    void run() {
        std::vector<Loop> loops = OutlineTracer(grid_).trace();
        for (Loop& loop : loops) {
            loop = simplifyLoop(loop, kOutlineTolerance);
        }
        emitFront(loops);
        for (const Loop& loop : loops) {
            emitSides(loop);
        }
    }

private:
    // World position of a grid point (x right, y up).
    QVector3D world(QPointF g, float z) const {
        const double unit = e_.height / (grid_.image.height() - 2 * kPadding);
        const double cx = (bounds_.width() * scale_) / 2 + kPadding;
        const double cy = (grid_.image.height()) / 2.0;
        return QVector3D(static_cast<float>(e_.centreX + (g.x() - cx) * unit),
                         static_cast<float>(e_.centreY - (g.y() - cy) * unit), z);
    }

    // The front as a few large triangles over the whole outline: thin ones would cost the
    // renderer a pass over every block of pixels they touch.
    void emitFront(const std::vector<Loop>& loops) {
        const QVector3D lo = world(QPointF(kPadding, kPadding), e_.front);
        const QVector3D hi = world(
            QPointF(grid_.image.width() - kPadding, grid_.image.height() - kPadding), e_.front);
        const QVector3D normal(0, 0, -1);
        const auto vertex = [&](QPointF g) {
            const QVector3D p = world(g, e_.front);
            const QVector2D uv((p.x() - lo.x()) / (hi.x() - lo.x()),
                               (p.y() - lo.y()) / (hi.y() - lo.y()));
            return MeshVertex{p, normal, uv};
        };
        for (const std::array<QPointF, 3>& t : fillLoops(loops)) {
            mesh_.addTriangle(e_.frontMaterial, vertex(t[0]), vertex(t[1]), vertex(t[2]));
        }
    }

    // Side walls in two bands: a narrow front band whose normals roll from facing the viewer
    // to facing sideways, which shades like a rounded edge, and the straight wall behind it.
    // Each edge of the outline is shaded flat by the way it faces; u runs with the length of
    // the outline, one unit a cell.
    void emitSides(const Loop& loop) {
        const float depth = e_.back - e_.front;
        const float rim = e_.front + std::min(0.25f * depth, 0.12f);
        const QVector3D toViewer(0, 0, -1);
        float u = 0;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const QPointF a = loop[i], b = loop[(i + 1) % loop.size()];
            const QVector3D along = world(b, 0) - world(a, 0);
            // The inside lies to the right of each edge, seen from the front.
            const QVector3D outward = QVector3D(-along.y(), along.x(), 0).normalized();
            const QVector3D rolled = (outward + toViewer).normalized();
            const float u1 = u + static_cast<float>(std::hypot(b.x() - a.x(), b.y() - a.y()));
            wall({world(a, e_.front), world(b, e_.front), world(b, rim), world(a, rim)},
                 {rolled, rolled, outward, outward}, u, u1, 0, rim - e_.front);
            wall({world(a, rim), world(b, rim), world(b, e_.back), world(a, e_.back)},
                 {outward, outward, outward, outward}, u, u1, rim - e_.front, depth);
            u = u1;
        }
    }

    // One band of wall as two triangles: corners a0, b0, b1, a1; v runs with depth.
    void wall(const std::array<QVector3D, 4>& p, const std::array<QVector3D, 4>& n, float u0,
              float u1, float v0, float v1) {
        const MeshVertex a0{p[0], n[0], {u0, v0}}, b0{p[1], n[1], {u1, v0}};
        const MeshVertex b1{p[2], n[2], {u1, v1}}, a1{p[3], n[3], {u0, v1}};
        mesh_.addTriangle(e_.sideMaterial, a0, b0, b1);
        mesh_.addTriangle(e_.sideMaterial, a0, b1, a1);
    }

    Mesh& mesh_;
    const CoverageGrid& grid_;
    Extrusion e_;
    QRectF bounds_;
    double scale_;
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
