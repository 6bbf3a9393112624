/*
 * Converts between map units and view pixels and computes eyes for fitting, zooming, panning and
 * gradual moves. UnitsPerPixel supplies the scale for zooming, panning and ToView, while Clamped
 * bounds what FitDistance and ZoomedAbout return. No state is kept, so callers must store the
 * returned eye.
 */
#include "view/Camera.h"

#include <algorithm>
#include <cmath>

namespace Camera {

namespace {

// A twentieth of the view stays free around a fitted box.
constexpr double kFitMargin = 1.1;

double HalfHeightPerDistance()
{
    return std::tan(kFieldOfView / 2.0 * M_PI / 180.0);
}

} // namespace

double UnitsPerPixel(double fDistance, int nHeight)
{
    return nHeight > 0 ? 2.0 * HalfHeightPerDistance() * fDistance / nHeight : 0.0;
}

float FitDistance(const QRectF& box, int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return kActualDistance;
    const double fAspect = double(nWidth) / nHeight;
    // The tighter side decides: a 400 by 100 box in a 200 by 100 view needs max(50, 200 / 2) =
    // 100, or 110 with the margin.
    const double fHalfHeight = std::max(box.height() / 2.0, box.width() / 2.0 / fAspect) * kFitMargin;
    return Clamped(float(fHalfHeight / HalfHeightPerDistance()));
}

Eye ZoomedAbout(const Eye& eye, float fDistance, QPointF pixel, int nWidth, int nHeight)
{
    const float fNew = Clamped(fDistance);
    const double dx = pixel.x() - nWidth / 2.0;
    const double dy = nHeight / 2.0 - pixel.y();
    // Uses the clamped distance, so the eye does not slide sideways once zooming hits a limit.
    const double fChange = UnitsPerPixel(eye.z, nHeight) - UnitsPerPixel(fNew, nHeight);
    return Eye{float(eye.x + dx * fChange), float(eye.y + dy * fChange), fNew};
}

Eye Panned(const Eye& eye, QPointF delta, int nHeight)
{
    const double fScale = UnitsPerPixel(eye.z, nHeight);
    return Eye{float(eye.x - delta.x() * fScale), float(eye.y + delta.y() * fScale), eye.z};
}

Eye Between(const Eye& from, const Eye& to, double t)
{
    const double s = std::clamp(t, 0.0, 1.0);
    const double fDistance = from.z * std::pow(double(to.z) / from.z, s);
    return Eye{float(from.x + (to.x - from.x) * s), float(from.y + (to.y - from.y) * s), float(fDistance)};
}

QPointF ToView(const Eye& eye, QPointF point, int nWidth, int nHeight)
{
    const double fScale = UnitsPerPixel(eye.z, nHeight);
    if (fScale <= 0)
        return QPointF(nWidth / 2.0, nHeight / 2.0);
    return QPointF(nWidth / 2.0 + (point.x() - eye.x) / fScale, nHeight / 2.0 - (point.y() - eye.y) / fScale);
}

float Clamped(float fDistance)
{
    // Tested first because std::clamp would let NaN through.
    if (!std::isfinite(fDistance))
        return kFarthestDistance;
    return std::clamp(fDistance, kNearestDistance, kFarthestDistance);
}

} // namespace Camera
