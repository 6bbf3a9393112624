// How the painter shows the node being edited: a thin outline instead of the
// active mark's tint, its selected text highlighted, and the caret.
#include "drivers/CaretGeometry.h"
#include "drivers/OpenGLPainter.h"

#include "base/Assert.h"
#include "model/GlyphContent.h"
#include "model/Node.h"

#include <GL/gl.h>

#include <algorithm>

using namespace Quenmar::Savric;

namespace {

constexpr Color kEditOutline = 0xFFE07B00;
constexpr Color kNoFill = 0x00000000;
constexpr Color kTextSelection = 0x663399FF;
constexpr Color kCaret = 0xFF000000;
constexpr int kEditMargin = 3;

} // namespace

void OpenGLPainter::SetEditing(Node* pNode, bool bCaretShown)
{
    pEditedNode_ = pNode;
    bCaretShown_ = bCaretShown;
}

void OpenGLPainter::DrawEditMark(Node* pNode)
{
    int x = 0, y = 0, w = 0, h = 0;
    pNode->GetBounds(x, y, w, h);
    if (!IsVisible(x - kEditMargin, y - kEditMargin, w + 2 * kEditMargin, h + 2 * kEditMargin))
        return;
    // Clear but pickable, like the other marks.
    LoadName(pNode);
    glLineWidth(2.0f);
    FillRect(x - kEditMargin, y - kEditMargin, w + 2 * kEditMargin, h + 2 * kEditMargin, kEditOutline, kNoFill);
    glLineWidth(1.0f);
    if (bPicking_)
        return;

    const Node::ContentList& contents = pNode->Contents();
    const std::size_t nFrom =
        std::min<std::size_t>(std::min(pNode->SelectionStart(), pNode->SelectionEnd()), contents.size());
    const std::size_t nTo =
        std::min<std::size_t>(std::max(pNode->SelectionStart(), pNode->SelectionEnd()), contents.size());
    for (std::size_t i = nFrom; i < nTo; ++i) {
        const CaretGeometry::Line left = CaretGeometry::CaretLine(pNode, std::uint32_t(i));
        // A picture's size is its picture's.
        int ex = 0, ey = 0, nWidth = 0, nHeight = 0;
        contents[i]->GetBounds(ex, ey, nWidth, nHeight, nullptr);
        if (contents[i]->IsVisible() && nWidth > 0)
            FillRect(left.x, left.nBottom, nWidth, left.nTop - left.nBottom, kTextSelection, kTextSelection);
    }
    // Text too small to read has no place for a caret.
    if (!bCaretShown_ || !Readable(pNode, h))
        return;
    const CaretGeometry::Line caret = CaretGeometry::CaretLine(pNode, pNode->SelectionEnd());
    SetColor(kCaret);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    glVertex2i(caret.x, caret.nBottom);
    glVertex2i(caret.x, caret.nTop);
    glEnd();
    glLineWidth(1.0f);
}
