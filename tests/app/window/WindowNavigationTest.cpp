// How the window shows a map it has just made, opened or imported: at actual
// size around the root, whatever the camera showed before.
#include "WindowTestSupport.h"

#include <QWheelEvent>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

class ShownMapTest : public WindowTest {
protected:
    // Somewhere else, closer in.
    void MoveAway()
    {
        const QPointF pos(50, 50);
        for (QPoint angle : {QPoint(0, 480), QPoint(0, -900)}) {
            QWheelEvent event(pos, View()->mapToGlobal(pos), QPoint(), angle, Qt::NoButton,
                              angle.y() > 0 ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(View(), &event);
        }
        ASSERT_NE(View()->eye().z, Camera::kActualDistance);
    }
    void ExpectRootCentredAtActualSize()
    {
        int x = 0, y = 0, w = 0, h = 0;
        Root()->GetBounds(x, y, w, h);
        EXPECT_FLOAT_EQ(View()->eye().x, x + w / 2.0f);
        EXPECT_FLOAT_EQ(View()->eye().y, y + h / 2.0f);
        EXPECT_EQ(View()->eye().z, Camera::kActualDistance);
    }
};

TEST_F(ShownMapTest, NewAndOpenedMapsAreShownAroundTheirRoot)
{
    ASSERT_TRUE(ModelOf()->Save(Path("small.vrb")));
    MoveAway();
    Trigger({"&File", "&New"});
    ExpectRootCentredAtActualSize();
    MoveAway();
    ASSERT_TRUE(Window()->load(Path("small.vrb")));
    ExpectRootCentredAtActualSize();
}

} // namespace
