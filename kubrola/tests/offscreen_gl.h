#pragma once

#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QSurfaceFormat>

// An OpenGL 3.3 core context with a depth buffer, current on an offscreen surface; needs an X
// display (xvfb-run). A QGuiApplication must exist.
struct OffscreenGl {
    QOffscreenSurface surface;
    QOpenGLContext context;

    bool makeCurrent() {
        QSurfaceFormat format;
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setDepthBufferSize(24);
        surface.setFormat(format);
        surface.create();
        context.setFormat(format);
        return context.create() && context.makeCurrent(&surface);
    }
};
