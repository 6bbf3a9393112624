// The camera the painter keeps for picking and culling: the view sets it
// through these calls, which also apply it to the current context.
#include "drivers/OpenGLPainter.h"

#include <QOpenGLContext>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

// Keeps a copy of the camera values and derives from them the visible half extents, the map units
// per pixel and the map-to-device mapping that culling, picking and texture placement read. The
// setters store their values even with no current context; only the OpenGL calls are skipped then.
// SetLookAt reads the matrices back, so projection and viewport must be set before it.
void OpenGLPainter::SetPerspective(double fovy, double aspect, double zNear, double zFar)
{
    perspective_[0] = fovy;
    perspective_[1] = aspect;
    perspective_[2] = zNear;
    perspective_[3] = zFar;
    UpdateHalfExtents();
    if (QOpenGLContext::currentContext())
        gluPerspective(fovy, aspect, zNear, zFar);
}

void OpenGLPainter::SetLookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ,
                              double upX, double upY, double upZ)
{
    const double camera[9] = {eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ};
    std::copy(camera, camera + 9, camera_);
    UpdateHalfExtents();
    if (!QOpenGLContext::currentContext())
        return;
    // Multiplies onto the current matrix, which must be the model-view matrix for the read-back
    // below to include the camera.
    gluLookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
    // The camera looks straight down: the map plane reaches the device by
    // a scale and a shift, read off two projected points.
    double modelView[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
    // If projecting fails or both points coincide on an axis, the previous mapping stays, so
    // OnDevicePixel never divides by zero.
    if (gluProject(0, 0, 0, modelView, projection, viewport, &x0, &y0, &z) == GL_TRUE &&
        gluProject(1, 1, 0, modelView, projection, viewport, &x1, &y1, &z) == GL_TRUE && x1 != x0 && y1 != y0) {
        deviceOrigin_ = QPointF(x0, y0);
        devicePerUnit_ = QPointF(x1 - x0, y1 - y0);
    }
}

QPointF OpenGLPainter::OnDevicePixel(int x, int y) const
{
    const double fX = deviceOrigin_.x() + x * devicePerUnit_.x();
    const double fY = deviceOrigin_.y() + y * devicePerUnit_.y();
    // With origin 100.3 and 2 pixels per unit, x = 5 falls on 110.3, rounds to 110 and comes back
    // as 4.85.
    return QPointF(x + (std::round(fX) - fX) / devicePerUnit_.x(), y + (std::round(fY) - fY) / devicePerUnit_.y());
}

void OpenGLPainter::UpdateHalfExtents()
{
    // Eye height serves as the distance to the map plane at z = 0: 45 degrees at 1200 gives
    // 497.06, cut to 497.
    fHalfHeight_ = std::trunc(std::tan(perspective_[0] / 2.0 * M_PI / 180.0) * camera_[2]);
    fHalfWidth_ = std::trunc(fHalfHeight_ * perspective_[1]);
}

double OpenGLPainter::UnitsPerPixel() const
{
    // The top passed to SetOrtho counts as the view's height in pixels; until it is positive the
    // result is 0, which IsFarRibbon answers with false.
    return ortho_[3] > 0 ? 2.0 * fHalfHeight_ / ortho_[3] : 0.0;
}

void OpenGLPainter::SetOrtho(double left, double right, double bottom, double top, double zNear, double zFar)
{
    const double box[6] = {left, right, bottom, top, zNear, zFar};
    std::copy(box, box + 6, ortho_);
    if (QOpenGLContext::currentContext())
        glOrtho(left, right, bottom, top, zNear, zFar);
}

bool OpenGLPainter::IsVisible(int x, int y, int w, int h) const
{
    const double fEyeX = camera_[0];
    const double fEyeY = camera_[1];
    // Boxes that merely touch the edge count as visible.
    return !(x > fEyeX + fHalfWidth_ || x + w < fEyeX - fHalfWidth_ || y > fEyeY + fHalfHeight_ ||
             y + h < fEyeY - fHalfHeight_);
}

namespace {

int ClampedRow(double fY)
{
    // Stays inside the int range, since converting a larger double is undefined.
    constexpr double fLimit = 2e9;
    return static_cast<int>(std::clamp(fY, -fLimit, fLimit));
}

} // namespace

// The rows InCullArea lets through; picks draw every node there and no
// connector.
bool OpenGLPainter::CullBand(Quenmar::Savric::PaintBand& band) const
{
    double fBottom = camera_[1] - fHalfHeight_;
    double fTop = camera_[1] + fHalfHeight_;
    if (bPicking_ && pickArea_[2] > 0.0) {
        fBottom = pickArea_[1];
        fTop = pickArea_[1] + pickArea_[3];
    }
    // Rounds outward, so no partly covered row is lost.
    band.nBottom = ClampedRow(std::floor(fBottom) - kDecorationReach);
    band.nTop = ClampedRow(std::ceil(fTop) + kDecorationReach);
    band.fPixel = bPicking_ ? 0.0 : UnitsPerPixel();
    band.bConnectors = !bPicking_;
    return true;
}
