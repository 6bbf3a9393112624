#pragma once

#include "base/Types.h"

#include <GL/gl.h>

#include <cstddef>
#include <vector>

// Plain boxes and lines in map coordinates, each with a colour, gathered and
// sent to OpenGL with one call per kind. Far out a map is thousands of such
// marks, and a call of their own each costs more than drawing them.
class FlatBatch {
public:
    using Color = Quenmar::Savric::Color;

    void AddBox(int x, int y, int w, int h, Color color);
    void AddLine(int x1, int y1, int x2, int y2, Color color);
    bool IsEmpty() const { return vBoxPoints_.empty() && vLinePoints_.empty(); }
    std::size_t BoxCount() const { return vBoxPoints_.size() / 8; }
    std::size_t LineCount() const { return vLinePoints_.size() / 4; }
    // Draws the lines, then the boxes over them, and empties the batch.
    void Flush();

private:
    static void AddColor(std::vector<GLubyte>& vColors, Color color, int nPoints);
    static void Draw(GLenum nMode, const std::vector<GLint>& vPoints, const std::vector<GLubyte>& vColors);

    std::vector<GLint> vBoxPoints_; // four corners a box, counter-clockwise
    std::vector<GLubyte> vBoxColors_;
    std::vector<GLint> vLinePoints_;
    std::vector<GLubyte> vLineColors_;
};
