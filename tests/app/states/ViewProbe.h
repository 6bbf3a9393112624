#pragma once

#include "model/Node.h"
#include "view/GLWidget.h"

#include <QPoint>
#include <QString>

namespace Quenmar::Savric::Support {

// A node's own text.
inline QString NodeText(const Node* pNode)
{
    WString strText;
    if (pNode)
        pNode->CollectText(strText, false, 0);
    return QString::fromStdU16String(strText);
}

// The node's subtree as indented lines, the way Copy writes it.
inline QString NodeTree(const Node* pNode)
{
    WString strText;
    if (pNode)
        pNode->CollectText(strText, true, 0);
    return QString::fromStdU16String(strText);
}

// The view pixel nearest to the map point, found by painting the view and
// scanning its mapping.
inline QPoint PixelAt(GLWidget* pView, int nMapX, int nMapY)
{
    pView->grabFramebuffer();
    QPoint best(-1, -1);
    long long nBest = -1;
    for (int y = 0; y < pView->height(); ++y)
        for (int x = 0; x < pView->width(); ++x) {
            int nX = 0, nY = 0;
            pView->mapFromView(x, y, nX, nY);
            const long long nDistance = 1LL * (nX - nMapX) * (nX - nMapX) + 1LL * (nY - nMapY) * (nY - nMapY);
            if (nBest < 0 || nDistance < nBest) {
                nBest = nDistance;
                best = QPoint(x, y);
            }
        }
    return best;
}

// The view pixel at the centre of the node.
inline QPoint PixelOf(GLWidget* pView, Node* pNode)
{
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pNode->GetBounds(nX, nY, nWidth, nHeight);
    return PixelAt(pView, nX + nWidth / 2, nY + nHeight / 2);
}

} // namespace Quenmar::Savric::Support
