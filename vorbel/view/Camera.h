#pragma once

#include <QPointF>
#include <QRectF>

// The camera position in map units; the camera looks straight down at (x, y, 0).
struct Eye {
    float x = 0.0f;
    float y = 0.0f;
    float z = 1200.0f;
};

// The arithmetic of the view's camera: a perspective camera with a 45 degree
// vertical field of view looking straight down at the map plane, whose y axis
// points up the screen.
namespace Camera {

constexpr double kFieldOfView = 45.0;
// The distance a new map is shown at: the program's actual size.
constexpr float kActualDistance = 1200.0f;
constexpr float kNearestDistance = 50.0f;
// Far enough to show maps of millions of nodes whole.
constexpr float kFarthestDistance = 5.0e7f;

// Map units per view pixel at the distance, for a view nHeight pixels high.
double UnitsPerPixel(double fDistance, int nHeight);
// The distance at which the box fills the view, with a margin around it.
float FitDistance(const QRectF& box, int nWidth, int nHeight);
// The eye at distance fDistance that keeps the map point under the view
// pixel (y down) where it is now.
Eye ZoomedAbout(const Eye& eye, float fDistance, QPointF pixel, int nWidth, int nHeight);
// The eye moved so the map follows a pointer moved by delta pixels (y down).
Eye Panned(const Eye& eye, QPointF delta, int nHeight);
// A point of the way from one eye to another (t in 0..1): the distance
// changes by equal ratios, so zooming looks even.
Eye Between(const Eye& from, const Eye& to, double t);
// The view pixel (y down) showing the map point.
QPointF ToView(const Eye& eye, QPointF point, int nWidth, int nHeight);
// The distance within the camera's limits.
float Clamped(float fDistance);

} // namespace Camera
