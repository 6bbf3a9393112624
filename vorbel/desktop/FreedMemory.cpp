#include "desktop/FreedMemory.h"

#include "view/GLWidget.h"

#include <QTimer>

// Any C library header says which C library this is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Long enough for the frames that follow the first one, and for the driver's
// threads to finish the work that frame started.
constexpr int nSettleMs = 200;

} // namespace

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

FreedMemoryAfterFrame::FreedMemoryAfterFrame(GLWidget* pView) : QObject(pView), pView_(pView)
{
    connect(pView_, &GLWidget::frameShown, this, [this] {
        if (!bPending_)
            return;
        bPending_ = false;
        QTimer::singleShot(nSettleMs, this, &ReturnFreedMemory);
    });
}

void FreedMemoryAfterFrame::request()
{
    bPending_ = true;
    pView_->update();
}
