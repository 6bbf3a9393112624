#include "drivers/ElbowPath.h"

#include "model/Node.h"

std::array<QPoint, 4> ElbowPath(Quenmar::Savric::Node* pParent, Quenmar::Savric::Node* pChild)
{
    int px = 0, py = 0, pw = 0, ph = 0, cx = 0, cy = 0, cw = 0, ch = 0;
    pParent->GetBounds(px, py, pw, ph);
    pChild->GetBounds(cx, cy, cw, ch);
    const int nParentY = py + ph / 2;
    const int nChildY = cy + ch / 2;
    if (px + pw < cx) {
        const int nMiddle = px + pw + (cx - px - pw) / 2;
        return {QPoint(px + pw, nParentY), QPoint(nMiddle, nParentY), QPoint(nMiddle, nChildY), QPoint(cx, nChildY)};
    }
    const int nMiddle = px - (px - cx - cw) / 2;
    return {QPoint(px, nParentY), QPoint(nMiddle, nParentY), QPoint(nMiddle, nChildY), QPoint(cx + cw, nChildY)};
}
