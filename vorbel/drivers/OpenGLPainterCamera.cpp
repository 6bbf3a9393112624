// The camera the painter keeps for picking and culling: the view sets it
// through these calls, which also apply it to the current context.
#include "drivers/OpenGLPainter.h"

#include <QOpenGLContext>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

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
    if (QOpenGLContext::currentContext())
        gluLookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ);
}

void OpenGLPainter::UpdateHalfExtents()
{
    fHalfHeight_ = std::trunc(std::tan(perspective_[0] / 2.0 * M_PI / 180.0) * camera_[2]);
    fHalfWidth_ = std::trunc(fHalfHeight_ * perspective_[1]);
}

double OpenGLPainter::UnitsPerPixel() const
{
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
    return !(x > fEyeX + fHalfWidth_ || x + w < fEyeX - fHalfWidth_ || y > fEyeY + fHalfHeight_ ||
             y + h < fEyeY - fHalfHeight_);
}
