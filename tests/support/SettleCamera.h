#pragma once

#include "view/GLWidget.h"

#include <QElapsedTimer>
#include <QTest>

namespace Quenmar::Savric::Support {

// Lets a keyboard or menu move of the view's camera run to its end: the move
// lasts a fixed time, after which the camera stands still (also on a busy
// machine, where the animation's frames come late).
inline void SettleCamera(const GLWidget& view)
{
    QTest::qWait(250);
    QElapsedTimer timer;
    timer.start();
    Eye last = view.eye();
    do {
        last = view.eye();
        QTest::qWait(40);
    } while ((last.x != view.eye().x || last.y != view.eye().y || last.z != view.eye().z) && timer.elapsed() < 5000);
}

} // namespace Quenmar::Savric::Support
