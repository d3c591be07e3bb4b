#pragma once

#include <QImage>
#include <QPainterPath>

#include "mesh.h"

// Where an extruded shape goes: its outline is scaled so `height` units span the shape's
// bounding box vertically, centred on (centreX, centreY) in the x-y plane; the front face
// lies at z = front facing -z (toward the viewer) and the sides reach back to z = back.
struct Extrusion {
    float height;
    float centreX = 0, centreY = 0;
    float front = 0, back = 0.5f;
    int frontMaterial = 0;
    int sideMaterial = 0;
};

// Adds the solid of a filled outline: the front face and side walls (flat edge by edge behind a
// rounded rim) traced at half coverage of the anti-aliased outline, at `samples` grid points
// across its height.
// Front uv runs 0..1 over the shape's bounding box. The back is left open: it never faces
// the camera.
void addExtrudedPath(Mesh& mesh, const QPainterPath& outline, const Extrusion& placement,
                     int samples);
