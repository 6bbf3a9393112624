#include "drivers/CaretGeometry.h"

#include "model/GlyphContent.h"
#include "model/Node.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

using Quenmar::Savric::Character;
using Quenmar::Savric::GlyphContent;
using Quenmar::Savric::Node;

namespace CaretGeometry {

namespace {

bool IsLineBreak(const GlyphContent* pContent)
{
    const auto* pChar = dynamic_cast<const Character*>(pContent);
    return pChar && !pChar->Text().empty() && (pChar->Text()[0] == u'\n' || pChar->Text()[0] == u'\r');
}

bool IsSpace(const GlyphContent* pContent)
{
    const auto* pChar = dynamic_cast<const Character*>(pContent);
    return pChar && pChar->Text() == u" ";
}

// The size an element takes on its row: a picture's is its picture's.
struct Size {
    int w = 0, h = 0;
    explicit Size(GlyphContent* pContent)
    {
        int x = 0, y = 0;
        pContent->GetBounds(x, y, w, h, nullptr);
    }
};

struct NodeBox {
    int x = 0, y = 0, w = 0, h = 0;
    int nPadding = 0;
    explicit NodeBox(Node* pNode) : nPadding(pNode->PaddingTop()) { pNode->GetBounds(x, y, w, h); }
    // Element rows count down from the node's top edge.
    int Top() const { return y + h; }
    // The bottom row's bottom edge, counted so.
    int LastRow() const { return h - nPadding; }
};

// A text that ends in a line break ends with an empty row at the bottom.
bool EndsInEmptyRow(const Node::ContentList& contents)
{
    return !contents.empty() && IsLineBreak(contents.back());
}

// Every element has its row's place from the paint, line breaks too (at the
// end of their row). On the row: before the first element whose middle lies
// right of fx (from the node's left edge), else before the break ending the
// row, else after its last element.
std::uint32_t IndexOnRow(const Node::ContentList& contents, int nRow, int fx)
{
    std::uint32_t nAfterLast = 0;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        GlyphContent* pContent = contents[i];
        if (pContent->Y() != nRow)
            continue;
        if (IsLineBreak(pContent) || fx < pContent->X() + Size(pContent).w / 2)
            return std::uint32_t(i);
        nAfterLast = std::uint32_t(i + 1);
    }
    return nAfterLast;
}

// Calls visit(row, top) for each element's row and the empty last row,
// rows counted by their bottom edge down from the node's top; a row can come
// once for each of its elements.
template <typename Visit> void ForEachRow(const NodeBox& box, const Node::ContentList& contents, Visit visit)
{
    for (GlyphContent* pContent : contents)
        visit(pContent->Y(), pContent->Y() - Size(pContent).h);
    if (EndsInEmptyRow(contents))
        visit(box.LastRow(), box.LastRow() - Size(contents.back()).h);
}

} // namespace

Line CaretLine(Node* pNode, std::uint32_t nIndex)
{
    const NodeBox box(pNode);
    const Node::ContentList& contents = pNode->Contents();
    const std::size_t n = contents.size();
    const std::size_t i = std::min<std::size_t>(nIndex, n);
    GlyphContent* pAt = i < n ? contents[i] : nullptr;
    GlyphContent* pBefore = i > 0 ? contents[i - 1] : nullptr;
    const auto At = [&](GlyphContent* pContent, int x) {
        const int nBottom = box.Top() - pContent->Y();
        return Line{box.x + x, nBottom, nBottom + Size(pContent).h};
    };
    // Before an element; at the end of a row, after the element before.
    if (pAt && !IsLineBreak(pAt))
        return At(pAt, pAt->X());
    if (pBefore && !IsLineBreak(pBefore))
        return At(pBefore, pBefore->X() + Size(pBefore).w);
    // An empty row between two breaks stands where its own break does.
    if (pAt)
        return At(pAt, pAt->X());
    const int nBottom = box.y + box.nPadding;
    const int nLeft = box.x + pNode->ContentLeft();
    // The empty last row after a break is a line as high as the break.
    if (pBefore)
        return Line{nLeft, nBottom, nBottom + Size(pBefore).h};
    // An empty node: its whole inside.
    return Line{nLeft, nBottom, box.y + box.h - box.nPadding};
}

std::uint32_t IndexAt(Node* pNode, int nMapX, int nMapY)
{
    const NodeBox box(pNode);
    const int fx = nMapX - box.x;
    const int fy = box.Top() - nMapY;
    const Node::ContentList& contents = pNode->Contents();
    // The row nearest the point: the one whose band holds it, else the closest.
    int nBestRow = 0;
    int nBestDistance = std::numeric_limits<int>::max();
    ForEachRow(box, contents, [&](int nRow, int nRowTop) {
        const int nDistance = fy > nRow ? fy - nRow : (fy < nRowTop ? nRowTop - fy : 0);
        if (nDistance < nBestDistance) {
            nBestDistance = nDistance;
            nBestRow = nRow;
        }
    });
    if (nBestDistance == std::numeric_limits<int>::max() || (EndsInEmptyRow(contents) && nBestRow == box.LastRow()))
        return std::uint32_t(contents.size());
    return IndexOnRow(contents, nBestRow, fx);
}

std::uint32_t IndexInNextRow(Node* pNode, std::uint32_t nIndex, int nMapX, bool bUp)
{
    const NodeBox box(pNode);
    const Node::ContentList& contents = pNode->Contents();
    const std::uint32_t nEnd = std::uint32_t(contents.size());
    // Every element of a row shares its bottom edge, however tall each is.
    const int nFrom = box.Top() - CaretLine(pNode, nIndex).nBottom;
    bool bFound = false;
    int nNext = 0;
    ForEachRow(box, contents, [&](int nRow, int) {
        const bool bBeyond = bUp ? nRow < nFrom : nRow > nFrom;
        if (bBeyond && (!bFound || (bUp ? nRow > nNext : nRow < nNext))) {
            bFound = true;
            nNext = nRow;
        }
    });
    if (!bFound)
        return bUp ? 0 : nEnd;
    if (EndsInEmptyRow(contents) && nNext == box.LastRow())
        return nEnd;
    return IndexOnRow(contents, nNext, nMapX - box.x);
}

std::uint32_t RowEdge(Node* pNode, std::uint32_t nIndex, bool bStart)
{
    const NodeBox box(pNode);
    const Node::ContentList& contents = pNode->Contents();
    const std::uint32_t nEnd = std::uint32_t(contents.size());
    const int nRow = box.Top() - CaretLine(pNode, nIndex).nBottom;
    if (EndsInEmptyRow(contents) && nRow == box.LastRow())
        return nEnd;
    std::uint32_t nFirst = nEnd;
    std::uint32_t nLast = nEnd;
    for (std::uint32_t i = 0; i < nEnd; ++i) {
        if (contents[i]->Y() != nRow)
            continue;
        if (nFirst == nEnd)
            nFirst = i;
        nLast = i;
        if (IsLineBreak(contents[i]))
            break;
    }
    if (nFirst == nEnd)
        return bStart ? 0 : nEnd;
    if (bStart)
        return nFirst;
    if (IsLineBreak(contents[nLast]) || (nLast + 1 < nEnd && IsSpace(contents[nLast])))
        return nLast;
    return nLast + 1;
}

} // namespace CaretGeometry
