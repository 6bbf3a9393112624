/*
 * Boxes and lines gather in two pairs of parallel vectors, points and colours, which must stay in
 * step until Flush hands each pair to OpenGL as client-side arrays.
 */
#include "drivers/FlatBatch.h"

void FlatBatch::AddBox(int x, int y, int w, int h, Color color)
{
    vBoxPoints_.insert(vBoxPoints_.end(), {x, y, x + w, y, x + w, y + h, x, y + h});
    // The colour array is read per vertex, so a box repeats its colour for each corner: 8
    // coordinates go with 16 colour bytes.
    AddColor(vBoxColors_, color, 4);
}

void FlatBatch::AddLine(int x1, int y1, int x2, int y2, Color color)
{
    vLinePoints_.insert(vLinePoints_.end(), {x1, y1, x2, y2});
    AddColor(vLineColors_, color, 2);
}

// 0xAARRGGBB as R, G, B, A bytes for each point.
void FlatBatch::AddColor(std::vector<GLubyte>& vColors, Color color, int nPoints)
{
    for (int i = 0; i < nPoints; ++i)
        vColors.insert(vColors.end(),
                       {GLubyte(color >> 16), GLubyte(color >> 8), GLubyte(color), GLubyte(color >> 24)});
}

void FlatBatch::Draw(GLenum nMode, const std::vector<GLint>& vPoints, const std::vector<GLubyte>& vColors)
{
    if (vPoints.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // OpenGL reads through these pointers when glDrawArrays runs, so the vectors must not change
    // before then.
    glVertexPointer(2, GL_INT, 0, vPoints.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, vColors.data());
    // Two coordinates make a vertex: 3 boxes hold 24, drawn as 12 vertices.
    glDrawArrays(nMode, 0, GLsizei(vPoints.size() / 2));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void FlatBatch::Flush()
{
    if (IsEmpty())
        return;
    Draw(GL_LINES, vLinePoints_, vLineColors_);
    Draw(GL_QUADS, vBoxPoints_, vBoxColors_);
    // The memory stays for the next frame.
    vLinePoints_.clear();
    vLineColors_.clear();
    vBoxPoints_.clear();
    vBoxColors_.clear();
}
