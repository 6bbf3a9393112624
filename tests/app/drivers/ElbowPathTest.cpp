// The elbow connector's corners, which the screen and the paint-device
// painters both draw.
#include "support/ModelTestSupport.h"

#include "drivers/ElbowPath.h"

#include <array>

using namespace Quenmar::Savric;

namespace {

class ElbowPathTest : public Support::ModelTest {};

TEST_F(ElbowPathTest, JoinsTheFacingSidesThroughTheMiddleOfTheGap)
{
    Node* pChild = AddChild(Root(), u"child");
    model().UpdateLayout();
    Root()->SetPosition(300, 200);
    int px, py, pw, ph, cx, cy, cw, ch;
    Root()->GetBounds(px, py, pw, ph);
    pChild->GetBounds(cx, cy, cw, ch);
    const int nParentY = py + ph / 2;
    const int nChildY = py + 60 + ch / 2;

    struct Case {
        const char* pszName;
        int nChildX;
        // Where the line leaves the parent, turns, and meets the child.
        int nParentSide, nMiddle, nChildSide;
    };
    const Case cases[] = {
        {"right", px + pw + 100, px + pw, px + pw + 50, px + pw + 100},
        {"right, odd gap", px + pw + 101, px + pw, px + pw + 50, px + pw + 101},
        {"left", px - 100 - cw, px, px - 50, px - 100},
        // Not right of the parent's right edge: joined on the parent's left,
        // the halving of the negative gap truncated toward zero.
        {"inside the parent's width", px + 10, px, px + (10 + cw) / 2, px + 10 + cw},
    };
    for (const Case& c : cases) {
        pChild->SetPosition(c.nChildX, py + 60);
        const std::array<QPoint, 4> expected = {QPoint(c.nParentSide, nParentY), QPoint(c.nMiddle, nParentY),
                                                QPoint(c.nMiddle, nChildY), QPoint(c.nChildSide, nChildY)};
        EXPECT_EQ(expected, ElbowPath(Root(), pChild)) << c.pszName;
    }
}

} // namespace
