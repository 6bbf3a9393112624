#include "states/MouseInputStrategy.h"

#include "base/Assert.h"
#include "drivers/OpenGLPainter.h"
#include "view/GLWidget.h"
#include "view/Model.h"

namespace {

// Rectangle colours as 0xAARRGGBB: a blue outline over a translucent blue fill.
constexpr Quenmar::Savric::Color kSelectOutline = 0xff020dff;
constexpr Quenmar::Savric::Color kSelectFill = 0x462139e6;

// Map units the camera moves per pixel at distance z is z / kPanFactor.
constexpr float kPanFactor = 1500.0f;

} // namespace

bool MultiSelectStrategy::Begin(int x, int y)
{
    if (!SAVRIC_CHECK(pModel_) || !SAVRIC_CHECK(pGLWidget_))
        return false;
    pGLWidget_->mapFromView(x, y, nX0_, nY0_);
    nX1_ = nX0_;
    nY1_ = nY0_;
    vNodes_.clear();
    return true;
}

bool MultiSelectStrategy::Move(int x, int y)
{
    if (!SAVRIC_CHECK(pModel_) || !SAVRIC_CHECK(pGLWidget_))
        return false;
    pGLWidget_->mapFromView(x, y, nX1_, nY1_);
    const bool bResult = pModel_->SelectInRect(nX0_, nY0_, nX1_, nY1_, vNodes_);
    pModel_->SetSelectedNodes(vNodes_);
    return bResult;
}

bool MultiSelectStrategy::End(int x, int y)
{
    const bool bResult = Move(x, y);
    vNodes_.clear();
    return bResult;
}

bool MultiSelectStrategy::Paint(OpenGLPainter* pPainter)
{
    if (!SAVRIC_CHECK(pModel_) || !SAVRIC_CHECK(pPainter))
        return false;
    pPainter->FillRect(nX0_, nY0_, nX1_ - nX0_, nY1_ - nY0_, kSelectOutline, kSelectFill);
    return true;
}

bool ScrollingStrategy::Begin(int x, int y)
{
    if (!SAVRIC_CHECK(pModel_) || !SAVRIC_CHECK(pGLWidget_))
        return false;
    nLastX_ = nCurrentX_ = x;
    nLastY_ = nCurrentY_ = y;
    return true;
}

// The map follows the mouse: the camera moves against it, faster when it is higher.
bool ScrollingStrategy::Move(int x, int y)
{
    if (!SAVRIC_CHECK(pModel_) || !SAVRIC_CHECK(pGLWidget_))
        return false;
    nCurrentX_ = x;
    nCurrentY_ = y;
    if (pEye_) {
        pEye_->x += static_cast<float>(nLastX_ - x) * pEye_->z / kPanFactor;
        pEye_->y -= static_cast<float>(nLastY_ - y) * pEye_->z / kPanFactor;
    }
    nLastX_ = x;
    nLastY_ = y;
    return true;
}

bool ScrollingStrategy::End(int x, int y)
{
    return Move(x, y);
}

// Panning has no overlay.
bool ScrollingStrategy::Paint(OpenGLPainter* pPainter)
{
    return SAVRIC_CHECK(pModel_) && SAVRIC_CHECK(pPainter);
}
