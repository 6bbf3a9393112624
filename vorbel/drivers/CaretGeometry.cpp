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

// An element that the paint placed on a row.
bool IsPlaced(const GlyphContent* pContent)
{
    return pContent && pContent->IsVisible() && !IsLineBreak(pContent);
}

struct NodeBox {
    int x = 0, y = 0, w = 0, h = 0;
    explicit NodeBox(Node* pNode) { pNode->GetBounds(x, y, w, h); }
    // Element rows count down from the node's top edge.
    int Top() const { return y + h; }
};

} // namespace

Line CaretLine(Node* pNode, std::uint32_t nIndex)
{
    const NodeBox box(pNode);
    const Node::ContentList& contents = pNode->Contents();
    const std::size_t n = contents.size();
    const std::size_t i = std::min<std::size_t>(nIndex, n);
    const GlyphContent* pAt = i < n ? contents[i] : nullptr;
    const GlyphContent* pBefore = i > 0 ? contents[i - 1] : nullptr;
    if (IsPlaced(pAt)) {
        const int nBottom = box.Top() - pAt->Y();
        return Line{box.x + pAt->X(), nBottom, nBottom + pAt->Height()};
    }
    if (IsPlaced(pBefore)) {
        const int nBottom = box.Top() - pBefore->Y();
        return Line{box.x + pBefore->X() + pBefore->Width(), nBottom, nBottom + pBefore->Height()};
    }
    // An empty node or an empty line: at the left, one line high.
    const int nHeight = pNode->EmptyLineHeight();
    int nBottom = box.y + (box.h - nHeight) / 2;
    if (pBefore && IsLineBreak(pBefore)) {
        // The line below the break: under the last placed element before it.
        for (std::size_t k = i; k-- > 0;)
            if (IsPlaced(contents[k])) {
                nBottom = box.Top() - contents[k]->Y() - nHeight - nHeight * pNode->LineSpacing() / 100;
                break;
            }
    }
    return Line{box.x + pNode->ContentLeft(), nBottom, nBottom + nHeight};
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
    for (const GlyphContent* pContent : contents) {
        if (!IsPlaced(pContent))
            continue;
        const int nRowTop = pContent->Y() - pContent->Height();
        const int nDistance = fy > pContent->Y() ? fy - pContent->Y() : (fy < nRowTop ? nRowTop - fy : 0);
        if (nDistance < nBestDistance) {
            nBestDistance = nDistance;
            nBestRow = pContent->Y();
        }
    }
    if (nBestDistance == std::numeric_limits<int>::max())
        return std::uint32_t(contents.size());
    // On that row: before the first element whose middle lies right of the point.
    std::uint32_t nAfterLast = 0;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const GlyphContent* pContent = contents[i];
        if (!IsPlaced(pContent) || pContent->Y() != nBestRow)
            continue;
        if (fx < pContent->X() + pContent->Width() / 2)
            return std::uint32_t(i);
        nAfterLast = std::uint32_t(i + 1);
    }
    return nAfterLast;
}

} // namespace CaretGeometry
