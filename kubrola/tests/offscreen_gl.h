#pragma once

#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QSurfaceFormat>

// The format of the tests' contexts: OpenGL 3.3 core with a depth buffer.
inline QSurfaceFormat testGlFormat() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    return format;
}

// An OpenGL 3.3 core context with a depth buffer, current on an offscreen surface; needs an X
// display (xvfb-run). A QGuiApplication must exist.
struct OffscreenGl {
    QOffscreenSurface surface;
    QOpenGLContext context;

    bool makeCurrent() {
        surface.setFormat(testGlFormat());
        surface.create();
        context.setFormat(testGlFormat());
        return context.create() && context.makeCurrent(&surface);
    }
};
