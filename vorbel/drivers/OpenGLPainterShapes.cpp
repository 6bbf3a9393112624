// What the painter draws with OpenGL itself: colours, and in map coordinates
// lines, rectangles, the connector ribbon and the folder disc.
#include "drivers/OpenGLPainter.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Quenmar::Savric;

namespace {

constexpr int kRibbonGrid = 20;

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

void OpenGLPainter::DrawLine(int x1, int y1, int x2, int y2)
{
    glEnable(GL_LINE_SMOOTH);
    glBegin(GL_LINES);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
    glEnd();
    glDisable(GL_LINE_SMOOTH);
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

void OpenGLPainter::DrawRibbon(int x1, int y1, int x2, int y2)
{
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
    glEnable(GL_MAP1_VERTEX_3);
    glMapGrid1f(kRibbonGrid, 0.0f, 1.0f);
    glEnable(GL_LINE_SMOOTH);
    for (auto& edge : points) {
        glMap1f(GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 4, &edge[0][0]);
        glEvalMesh1(GL_LINE, 0, kRibbonGrid);
    }
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_MAP1_VERTEX_3);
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
    glColor3f(0.9f, 0.9f, 0.9f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vDiscVertices_.data());
    glDrawArrays(GL_TRIANGLE_FAN, 0, GLsizei(vUnitDisc_.size() / 2));
    // A smoothed rim, as the ribbon's edges.
    glEnable(GL_LINE_SMOOTH);
    glDrawArrays(GL_LINE_LOOP, 0, GLsizei(vUnitDisc_.size() / 2));
    glDisable(GL_LINE_SMOOTH);
    glDisableClientState(GL_VERTEX_ARRAY);
    glShadeModel(GL_SMOOTH);
}
