// What the painter draws with OpenGL itself: colours, and in map coordinates
// lines, rectangles, the connector ribbon and the folder disc.
#include "drivers/OpenGLPainter.h"

#include <GL/gl.h>

#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Quenmar::Savric;

namespace {

constexpr int kRibbonGrid = 20;
constexpr Color kDiscColor = 0xFFE6E6E6;

// Red, green, blue and alpha of 0xAARRGGBB.
std::array<GLubyte, 4> Channels(Color color)
{
    return {GLubyte(color >> 16), GLubyte(color >> 8), GLubyte(color), GLubyte(color >> 24)};
}

// The rectangle's corners as one primitive of the mode, counter-clockwise
// from (x, y).
void DrawRect(GLenum nMode, int x, int y, int w, int h)
{
    glBegin(nMode);
    glVertex2i(x, y);
    glVertex2i(x + w, y);
    glVertex2i(x + w, y + h);
    glVertex2i(x, y + h);
    glEnd();
}

// A unit vector across the segment from a to b (null: the segment is a point).
QPointF Across(const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double fLength = std::hypot(d.x(), d.y());
    return fLength > 0.0 ? QPointF(-d.y() / fLength, d.x() / fLength) : QPointF();
}

// How far, in widths, the path's edge runs out from point i: a mitre at a bend.
QPointF EdgeDirection(const std::vector<QPointF>& vPoints, std::size_t i, bool bClosed)
{
    const std::size_t n = vPoints.size();
    const bool bFirst = i == 0 && !bClosed;
    const bool bLast = i + 1 == n && !bClosed;
    const QPointF before = bFirst ? QPointF() : Across(vPoints[(i + n - 1) % n], vPoints[i]);
    const QPointF after = bLast ? QPointF() : Across(vPoints[i], vPoints[(i + 1) % n]);
    QPointF sum = before + after;
    const double fLength = std::hypot(sum.x(), sum.y());
    if (fLength <= 0.0)
        return before.isNull() ? after : before;
    sum /= fLength;
    const QPointF side = before.isNull() ? after : before;
    // Sharp bends are cut at four widths.
    const double fCos = std::max(0.25, QPointF::dotProduct(sum, side));
    return sum / fCos;
}

// A path fWidth pixels wide whose outer pixel on each side fades out. This
// smooths its edges without the driver's line smoothing: under a software
// renderer every change of that state cost the driver memory that grew
// with each map shown.
void DrawSmoothPath(const std::vector<QPointF>& vPoints, bool bClosed, Color color, float fWidth, double fUnitsPerPixel)
{
    if (vPoints.size() < 2)
        return;
    const std::array<GLubyte, 4> rgba = Channels(color);
    const double fCore = std::max(0.0, fWidth - 1.0) / 2.0;
    // A path thinner than a pixel shows fainter rather than thinner.
    const auto nCoreAlpha = GLubyte(rgba[3] * std::min(1.0f, fWidth));
    const std::array<double, 4> offsets = {-(fCore + 1.0), -fCore, fCore, fCore + 1.0};
    const std::array<GLubyte, 4> alphas = {0, nCoreAlpha, nCoreAlpha, 0};
    std::vector<QPointF> vEdges(vPoints.size());
    for (std::size_t i = 0; i < vPoints.size(); ++i)
        vEdges[i] = EdgeDirection(vPoints, i, bClosed) * fUnitsPerPixel;
    const std::size_t nEnd = bClosed ? vPoints.size() + 1 : vPoints.size();
    for (std::size_t nBand = 0; nBand + 1 < offsets.size(); ++nBand) {
        glBegin(GL_QUAD_STRIP);
        for (std::size_t j = 0; j < nEnd; ++j) {
            const std::size_t i = j % vPoints.size();
            for (std::size_t nSide = nBand; nSide <= nBand + 1; ++nSide) {
                glColor4ub(rgba[0], rgba[1], rgba[2], alphas[nSide]);
                const QPointF at = vPoints[i] + vEdges[i] * offsets[nSide];
                glVertex2d(at.x(), at.y());
            }
        }
        glEnd();
    }
    glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]);
}

// The cubic Bezier curve of four control points at kRibbonGrid + 1 points.
std::vector<QPointF> CurvePoints(const float control[4][3])
{
    std::vector<QPointF> vPoints;
    vPoints.reserve(kRibbonGrid + 1);
    for (int nStep = 0; nStep <= kRibbonGrid; ++nStep) {
        const double t = double(nStep) / kRibbonGrid;
        const double u = 1.0 - t;
        const std::array<double, 4> weights = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
        QPointF at;
        for (int i = 0; i < 4; ++i)
            at += QPointF(control[i][0], control[i][1]) * weights[i];
        vPoints.push_back(at);
    }
    return vPoints;
}

} // namespace

void OpenGLPainter::SetColor(Color color)
{
    const std::array<GLubyte, 4> rgba = Channels(color);
    glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void OpenGLPainter::SetClearColor(Color color)
{
    const std::array<GLubyte, 4> rgba = Channels(color);
    glClearColor(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
}

void OpenGLPainter::DrawRectOutline(int x, int y, int w, int h, Color color)
{
    FlushFlat();
    SetColor(color);
    DrawRect(GL_LINE_LOOP, x, y, w, h);
}

void OpenGLPainter::FillRect(int x, int y, int w, int h, Color outline, Color fill)
{
    FlushFlat();
    SetColor(fill);
    DrawRect(GL_QUADS, x, y, w, h);
    DrawRectOutline(x, y, w, h, outline);
}

void OpenGLPainter::DrawPath(const std::vector<QPointF>& vPoints, Color color, float fWidth)
{
    DrawSmoothPath(vPoints, false, color, fWidth, UnitsPerPixel());
}

void OpenGLPainter::RibbonControlPoints(int x1, int y1, int x2, int y2, float points[2][4][3])
{
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const float s = ((dx > 0 && dy > 0) || (dx < 0 && dy < 0)) ? 1.0f : -1.0f;
    const float fY03 = float(y2 - 0.7 * dy);
    const float fX03 = float(x2 - 0.7 * dx);
    const float edges[2][4][2] = {
        {{x1 - 10.0f, y1 + s * 10}, {x1 - 10.0f, fY03}, {fX03, y2 + s * 2}, {float(x2), y2 + s * 2}},
        {{x1 + 10.0f, y1 - s * 10}, {x1 + 10.0f, fY03}, {fX03, y2 - s * 2}, {float(x2), y2 - s * 2}},
    };
    for (int nEdge = 0; nEdge < 2; ++nEdge)
        for (int nPoint = 0; nPoint < 4; ++nPoint) {
            points[nEdge][nPoint][0] = edges[nEdge][nPoint][0];
            points[nEdge][nPoint][1] = edges[nEdge][nPoint][1];
            points[nEdge][nPoint][2] = 0.0f;
        }
}

// Each edge is a cubic from P0 through P1 (straight up or down from P0) and
// P2, P3 (level with the end). While every climb from P0 has the sign of the
// ribbon's, the edge climbs at least 3t(1-t)^2 |P1y - P0y| >= 0.75 t |P1y - P0y|
// by t <= 1/2, so it has climbed fReach by t* = fReach / (0.75 |P1y - P0y|);
// its side step up to there is at most t*^2 (3 |P2x - P0x| + t* |P3x - P0x|).
bool OpenGLPainter::IsFarRibbon(int x1, int y1, int x2, int y2, double fReach, double fUnitsPerPixel)
{
    const double fRise = double(y2) - double(y1);
    if (fUnitsPerPixel <= 0.0 || std::abs(fRise) < 4.0 * fReach)
        return false;
    float points[2][4][3];
    RibbonControlPoints(x1, y1, x2, y2, points);
    for (const auto& edge : points) {
        const double fClimb1 = edge[1][1] - edge[0][1];
        const double fClimb2 = edge[2][1] - edge[0][1];
        if (fClimb1 * fRise <= 0.0 || fClimb2 * fRise <= 0.0 || (edge[3][1] - edge[0][1]) * fRise <= 0.0)
            return false;
        const double t = fReach / (0.75 * std::abs(fClimb1));
        const double fStep = t * t * (3.0 * std::abs(edge[2][0] - edge[0][0]) + t * std::abs(edge[3][0] - edge[0][0]));
        if (t > 0.5 || fStep > 0.25 * fUnitsPerPixel)
            return false;
    }
    return true;
}

namespace {
constexpr double kRibbonHalfWidth = 10.0;
} // namespace

bool OpenGLPainter::NeedsRibbon(int x1, int y1, int x2, int y2, Color color)
{
    const double fEyeY = camera_[1];
    // The edges leave 10 units above and below the start.
    const double fReach =
        std::max(std::abs(fEyeY + fHalfHeight_ - y1), std::abs(fEyeY - fHalfHeight_ - y1)) + kRibbonHalfWidth;
    if (!IsFarRibbon(x1, y1, x2, y2, fReach, UnitsPerPixel()))
        return true;
    const FarRibbon ribbon{x1, y1, x2 > x1, y2 > y1, color};
    if (std::find(vFarRibbons_.begin(), vFarRibbons_.end(), ribbon) != vFarRibbons_.end())
        return false;
    vFarRibbons_.push_back(ribbon);
    return true;
}

void OpenGLPainter::DrawRibbon(int x1, int y1, int x2, int y2, Color color)
{
    SetColor(color);
    float points[2][4][3];
    RibbonControlPoints(x1, y1, x2, y2, points);
    glMap2f(GL_MAP2_VERTEX_3, 0.0f, 1.0f, 3, 4, 0.0f, 1.0f, 12, 2, &points[0][0][0]);
    glEnable(GL_MAP2_VERTEX_3);
    glEnable(GL_AUTO_NORMAL);
    glMapGrid2f(kRibbonGrid, 0.0f, 1.0f, kRibbonGrid, 0.0f, 1.0f);
    // Only where no node was rendered anew in this paint.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEvalMesh2(GL_FILL, 0, kRibbonGrid, 0, kRibbonGrid);
    glDisable(GL_AUTO_NORMAL);
    glDisable(GL_MAP2_VERTEX_3);
    // The view is not multisampled (that would cost every frame several
    // passes over the whole view): a smoothed line along each edge hides
    // the fill's stairs.
    for (auto& edge : points)
        DrawSmoothPath(CurvePoints(edge), false, color, 1.0f, UnitsPerPixel());
    glDisable(GL_STENCIL_TEST);
}

void OpenGLPainter::DrawDisc(float fCenterX, float fCenterY, float fRadius)
{
    FlushFlat();
    for (std::size_t i = 0; i < vUnitDisc_.size(); i += 2) {
        vDiscVertices_[i] = fCenterX + fRadius * vUnitDisc_[i];
        vDiscVertices_[i + 1] = fCenterY + fRadius * vUnitDisc_[i + 1];
    }
    glShadeModel(GL_FLAT);
    SetColor(kDiscColor);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vDiscVertices_.data());
    glDrawArrays(GL_TRIANGLE_FAN, 0, GLsizei(vUnitDisc_.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
    glShadeModel(GL_SMOOTH);
    // A smoothed rim, as the ribbon's edges.
    vDiscRim_.clear();
    for (std::size_t i = 0; i < vDiscVertices_.size(); i += 2)
        vDiscRim_.emplace_back(vDiscVertices_[i], vDiscVertices_[i + 1]);
    DrawSmoothPath(vDiscRim_, true, kDiscColor, 1.0f, UnitsPerPixel());
}
