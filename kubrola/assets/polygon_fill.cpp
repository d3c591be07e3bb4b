#include "polygon_fill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double cross(QPointF o, QPointF a, QPointF b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

double distanceToLine(QPointF p, QPointF a, QPointF b) {
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (length == 0) {
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    }
    return std::abs(cross(a, b, p)) / length;
}

// Keeps the points of chain[first..last] (both ends kept) that Douglas-Peucker needs.
void simplifyChain(const Loop& chain, std::size_t first, std::size_t last, double tolerance,
                   std::vector<bool>& keep) {
    double farthest = 0;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double d = distanceToLine(chain[i], chain[first], chain[last]);
        if (d > farthest) {
            farthest = d;
            at = i;
        }
    }
    if (farthest > tolerance) {
        keep[at] = true;
        simplifyChain(chain, first, at, tolerance, keep);
        simplifyChain(chain, at, last, tolerance, keep);
    }
}

bool containsPoint(const Loop& loop, QPointF p) {
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const QPointF a = loop[i], b = loop[j];
        if ((a.y() > p.y()) != (b.y() > p.y()) &&
            p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x()) {
            inside = !inside;
        }
    }
    return inside;
}

// Inside or on the edges of triangle abc, which turns the positive way.
bool inTriangle(QPointF a, QPointF b, QPointF c, QPointF p) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Joins hole (turning the other way) into outer along a bridge from the hole's rightmost point
// to a point of outer it sees; both bridge ends appear twice in the result.
void bridge(Loop& outer, const Loop& hole) {
    std::size_t m = 0;
    for (std::size_t i = 1; i < hole.size(); ++i) {
        if (hole[i].x() > hole[m].x()) {
            m = i;
        }
    }
    const QPointF mp = hole[m];
    // The nearest edge of outer that a ray from mp toward +x meets.
    double nearest = std::numeric_limits<double>::infinity();
    std::size_t p = 0;
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const QPointF a = outer[i], b = outer[(i + 1) % outer.size()];
        if ((a.y() > mp.y()) == (b.y() > mp.y())) {
            continue;
        }
        const double x = a.x() + (mp.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
        if (x >= mp.x() && x < nearest) {
            nearest = x;
            p = a.x() > b.x() ? i : (i + 1) % outer.size();
        }
    }
    // A corner of outer inside the triangle between the ray and that end would block the view:
    // take the one closest in angle to the ray instead.
    const QPointF hit(nearest, mp.y());
    const QPointF candidate = outer[p];
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const QPointF r = outer[i];
        const QPointF prev = outer[(i + outer.size() - 1) % outer.size()];
        const QPointF next = outer[(i + 1) % outer.size()];
        const bool reflex = cross(prev, r, next) <= 0;
        if (i == p || !reflex || r == candidate) {
            continue;
        }
        const bool inside = inTriangle(mp, hit, candidate, r) || inTriangle(mp, candidate, hit, r);
        if (!inside || r.x() < mp.x()) {
            continue;
        }
        const double angle = std::atan2(std::abs(r.y() - mp.y()), r.x() - mp.x());
        if (angle < best) {
            best = angle;
            p = i;
        }
    }
    Loop joined(outer.begin(), outer.begin() + static_cast<long>(p) + 1);
    for (std::size_t k = 0; k <= hole.size(); ++k) {
        joined.push_back(hole[(m + k) % hole.size()]);
    }
    joined.push_back(outer[p]);
    joined.insert(joined.end(), outer.begin() + static_cast<long>(p) + 1, outer.end());
    outer = std::move(joined);
}

bool isEar(const Loop& ring, const std::vector<std::size_t>& next,
           const std::vector<std::size_t>& prev, std::size_t i) {
    const QPointF a = ring[prev[i]], b = ring[i], c = ring[next[i]];
    if (cross(a, b, c) <= 0) {
        return false;
    }
    for (std::size_t k = next[next[i]]; k != prev[i]; k = next[k]) {
        const QPointF p = ring[k];
        if (p != a && p != b && p != c && inTriangle(a, b, c, p)) {
            return false;
        }
    }
    return true;
}

void earClip(const Loop& ring, std::vector<std::array<QPointF, 3>>& out) {
    const std::size_t n = ring.size();
    std::vector<std::size_t> next(n), prev(n);
    for (std::size_t i = 0; i < n; ++i) {
        next[i] = (i + 1) % n;
        prev[i] = (i + n - 1) % n;
    }
    std::size_t left = n;
    std::size_t i = 0;
    std::size_t tried = 0;
    while (left > 3) {
        const bool flat = cross(ring[prev[i]], ring[i], ring[next[i]]) == 0;
        // After a full round without an ear (a ring that touches itself), the most convex
        // corner goes, so the fill always ends.
        const bool stuck = tried > left;
        // A flat corner still gets its (empty) triangle: its edges keep the fill joined to
        // whatever else meets that corner.
        if (flat || stuck || isEar(ring, next, prev, i)) {
            out.push_back({ring[prev[i]], ring[i], ring[next[i]]});
            next[prev[i]] = next[i];
            prev[next[i]] = prev[i];
            --left;
            i = prev[i];
            tried = 0;
            continue;
        }
        i = next[i];
        ++tried;
    }
    out.push_back({ring[prev[i]], ring[i], ring[next[i]]});
}

}  // namespace

double signedArea2(const Loop& loop) {
    double sum = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const QPointF a = loop[i], b = loop[(i + 1) % loop.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum;
}

Loop simplifyLoop(const Loop& loop, double tolerance) {
    if (loop.size() < 4) {
        return loop;
    }
    // Split the ring at its first point and the point farthest from it.
    std::size_t far = 0;
    double farthest = -1;
    for (std::size_t i = 1; i < loop.size(); ++i) {
        const double d = std::hypot(loop[i].x() - loop[0].x(), loop[i].y() - loop[0].y());
        if (d > farthest) {
            farthest = d;
            far = i;
        }
    }
    Loop chain(loop);
    chain.push_back(loop[0]);
    std::vector<bool> keep(chain.size(), false);
    keep[0] = keep[far] = keep[chain.size() - 1] = true;
    simplifyChain(chain, 0, far, tolerance, keep);
    simplifyChain(chain, far, chain.size() - 1, tolerance, keep);
    Loop kept;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        if (keep[i]) {
            kept.push_back(chain[i]);
        }
    }
    // The two split points stay even where they lie on a straight run; drop them there.
    Loop straight;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const QPointF prev = straight.empty() ? kept.back() : straight.back();
        if (distanceToLine(kept[i], prev, kept[(i + 1) % kept.size()]) > tolerance) {
            straight.push_back(kept[i]);
        }
    }
    return straight.size() >= 3 ? straight : loop;
}

std::vector<std::array<QPointF, 3>> fillLoops(const std::vector<Loop>& loops) {
    std::vector<const Loop*> outers;
    std::vector<const Loop*> holes;
    for (const Loop& loop : loops) {
        if (loop.size() >= 3) {
            (signedArea2(loop) > 0 ? outers : holes).push_back(&loop);
        }
    }
    // Each hole belongs to the smallest outline around it.
    std::vector<std::vector<const Loop*>> holesOf(outers.size());
    for (const Loop* hole : holes) {
        std::size_t owner = outers.size();
        for (std::size_t o = 0; o < outers.size(); ++o) {
            if (containsPoint(*outers[o], hole->front()) &&
                (owner == outers.size() || signedArea2(*outers[o]) < signedArea2(*outers[owner]))) {
                owner = o;
            }
        }
        if (owner < outers.size()) {
            holesOf[owner].push_back(hole);
        }
    }
    std::vector<std::array<QPointF, 3>> triangles;
    for (std::size_t o = 0; o < outers.size(); ++o) {
        // Rightmost holes first, so each bridge runs to the outline or an earlier hole.
        std::sort(holesOf[o].begin(), holesOf[o].end(), [](const Loop* a, const Loop* b) {
            const auto right = [](const Loop* l) {
                return std::max_element(l->begin(), l->end(),
                                        [](QPointF p, QPointF q) { return p.x() < q.x(); })
                    ->x();
            };
            return right(a) > right(b);
        });
        Loop ring = *outers[o];
        for (const Loop* hole : holesOf[o]) {
            bridge(ring, *hole);
        }
        earClip(ring, triangles);
    }
    return triangles;
}
