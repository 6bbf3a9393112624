// The view's camera: zoom steps, zooming about a point, fitting the map or the
// selection, panning with the wheel, the touchpad and the middle button, and
// the brief animation of keyboard and menu moves.
#include "view/GLWidget.h"

#include "base/Assert.h"
#include "model/Node.h"
#include "view/Model.h"

#include <QNativeGestureEvent>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Quenmar::Savric;

namespace {

// Camera distance per zoom step; step 50 is the actual size.
constexpr float kZoomTable[100] = {
    6600, 6400, 6200, 6200, 6200, 6000, 6000, 6000, 5800, 5800, //
    5600, 5600, 5600, 5600, 5400, 5400, 5400, 5200, 5200, 5200, //
    5000, 5000, 4800, 4800, 4600, 4600, 4400, 4400, 4200, 4200, //
    4000, 3800, 3600, 3400, 3200, 3000, 2800, 2600, 2500, 2400, //
    2300, 2200, 2000, 1900, 1800, 1700, 1600, 1500, 1400, 1300, //
    1200, 1120, 1040, 960,  880,  800,  750,  700,  650,  600,  //
    550,  520,  490,  460,  430,  400,  380,  360,  340,  320,  //
    300,  280,  260,  240,  220,  200,  180,  170,  160,  150,  //
    130,  120,  110,  102,  96,   90,   86,   82,   78,   74,   //
    70,   66,   62,   59,   57,   55,   53,   52,   51,   50,   //
};

// One zoom in or out changes the distance by this ratio; a wheel notch too.
constexpr double kZoomRatio = 0.9;
// Pixels one wheel notch pans.
constexpr double kWheelPanPixels = 60.0;
constexpr int kAnimationMs = 160;

// The step whose distance is nearest by ratio; the first of equal ones.
int NearestStep(float fDistance)
{
    int nBest = 0;
    double fBest = std::abs(std::log(double(fDistance) / kZoomTable[0]));
    for (int i = 1; i < 100; ++i) {
        const double f = std::abs(std::log(double(fDistance) / kZoomTable[i]));
        if (f < fBest) {
            fBest = f;
            nBest = i;
        }
    }
    return nBest;
}

QRectF BoundsOf(Node* pNode)
{
    int x = 0, y = 0, w = 0, h = 0;
    pNode->GetBounds(x, y, w, h);
    return QRectF(x, y, w, h);
}

QPointF CentreOf(Node* pNode)
{
    return BoundsOf(pNode).center();
}

} // namespace

float GLWidget::zoomDistance(int nStep)
{
    return kZoomTable[std::clamp(nStep, 0, 99)];
}

// The slider's steps: moving to another step sets that step's distance; the
// step the camera is at already leaves a distance between steps alone.
void GLWidget::zoom(int nZoom)
{
    const int n = std::clamp(nZoom, 0, 99);
    if (n == nZoom_ && NearestStep(eye_.z) == n)
        return;
    setEye(Eye{eye_.x, eye_.y, kZoomTable[n]}, n);
}

void GLWidget::setEye(const Eye& eye, int nStep)
{
    if (pCameraAnimation_ && pCameraAnimation_->state() == QAbstractAnimation::Running && sender() != pCameraAnimation_)
        pCameraAnimation_->stop();
    eye_ = eye;
    eye_.z = Camera::Clamped(eye.z);
    textureScaleTimer_.start();
    update();
    if (nStep < 0)
        nStep = NearestStep(eye_.z);
    if (nStep != nZoom_) {
        nZoom_ = qint16(nStep);
        emit zoomChanged(nStep);
    }
}

void GLWidget::moveCamera(const Eye& target)
{
    if (!pCameraAnimation_) {
        pCameraAnimation_ = new QVariantAnimation(this);
        pCameraAnimation_->setDuration(kAnimationMs);
        pCameraAnimation_->setEasingCurve(QEasingCurve::OutCubic);
        pCameraAnimation_->setStartValue(0.0);
        pCameraAnimation_->setEndValue(1.0);
        connect(pCameraAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            setEye(Camera::Between(animationStart_, animationTarget_, value.toDouble()));
        });
    }
    pCameraAnimation_->stop();
    // A move started while one runs starts where the camera is.
    animationStart_ = eye_;
    animationTarget_ = target;
    animationTarget_.z = Camera::Clamped(target.z);
    pCameraAnimation_->start();
}

void GLWidget::zoomIn()
{
    const Eye& from =
        pCameraAnimation_ && pCameraAnimation_->state() == QAbstractAnimation::Running ? animationTarget_ : eye_;
    moveCamera(Eye{from.x, from.y, float(from.z * kZoomRatio)});
}

void GLWidget::zoomOut()
{
    const Eye& from =
        pCameraAnimation_ && pCameraAnimation_->state() == QAbstractAnimation::Running ? animationTarget_ : eye_;
    moveCamera(Eye{from.x, from.y, float(from.z / kZoomRatio)});
}

void GLWidget::fitBox(const QRectF& box)
{
    const QPointF centre = box.center();
    moveCamera(Eye{float(centre.x()), float(centre.y()), Camera::FitDistance(box, nViewWidth_, nViewHeight_)});
}

void GLWidget::fitMap()
{
    if (!SAVRIC_CHECK(pModel_) || !pModel_->Root())
        return;
    pModel_->UpdateLayout();
    int x = 0, y = 0, w = 0, h = 0;
    pModel_->MapBounds(x, y, w, h);
    fitBox(QRectF(x, y, w, h));
}

// The selected nodes, or the active one; the whole map when none is.
void GLWidget::fitSelection()
{
    if (!SAVRIC_CHECK(pModel_))
        return;
    pModel_->UpdateLayout();
    QRectF box;
    for (Node* pNode : pModel_->SelectedNodes())
        box = box.isNull() ? BoundsOf(pNode) : box.united(BoundsOf(pNode));
    if (box.isNull() && pModel_->ActiveNode())
        box = BoundsOf(pModel_->ActiveNode());
    if (box.isNull())
        fitMap();
    else
        fitBox(box);
}

void GLWidget::actualSize()
{
    moveCamera(Eye{eye_.x, eye_.y, Camera::kActualDistance});
}

void GLWidget::centreOnActive()
{
    if (!SAVRIC_CHECK(pModel_) || !pModel_->ActiveNode())
        return;
    pModel_->UpdateLayout();
    const QPointF centre = CentreOf(pModel_->ActiveNode());
    moveCamera(Eye{float(centre.x()), float(centre.y()), eye_.z});
}

void GLWidget::showMap()
{
    if (!SAVRIC_CHECK(pModel_) || !pModel_->Root())
        return;
    bMapGiven_ = true;
    // Without a size yet, the first resize shows the map.
    bShowPending_ = nViewHeight_ <= 0;
    if (bShowPending_)
        return;
    pModel_->UpdateLayout();
    int x = 0, y = 0, w = 0, h = 0;
    pModel_->MapBounds(x, y, w, h);
    const QRectF box(x, y, w, h);
    const float fFit = Camera::FitDistance(box, nViewWidth_, nViewHeight_);
    const QPointF root = CentreOf(pModel_->Root());
    // At actual size around the root the whole map must still be inside.
    const double fHalfHeight = Camera::UnitsPerPixel(Camera::kActualDistance, nViewHeight_) * nViewHeight_ / 2.0;
    const double fHalfWidth = fHalfHeight * nViewWidth_ / nViewHeight_;
    const QRectF actual(root.x() - fHalfWidth, root.y() - fHalfHeight, 2 * fHalfWidth, 2 * fHalfHeight);
    if (fFit <= Camera::kActualDistance && actual.contains(box))
        setEye(Eye{float(root.x()), float(root.y()), Camera::kActualDistance});
    else
        setEye(Eye{float(box.center().x()), float(box.center().y()), fFit});
}

// Plain wheel and touchpad scrolling pan (Shift turns a vertical wheel
// horizontal); Control with the wheel zooms about the pointer.
void GLWidget::wheelEvent(QWheelEvent* event)
{
    if (!SAVRIC_CHECK(event))
        return;
    const QPoint angle = event->angleDelta();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        const double fNotches = (angle.y() != 0 ? angle.y() : angle.x()) / 120.0;
        if (fNotches != 0)
            setEye(Camera::ZoomedAbout(eye_, float(eye_.z * std::pow(kZoomRatio, fNotches)), event->position(),
                                       nViewWidth_, nViewHeight_));
        event->accept();
        return;
    }
    QPointF delta =
        !event->pixelDelta().isNull() ? QPointF(event->pixelDelta()) : QPointF(angle) * (kWheelPanPixels / 120.0);
    if ((modifiers & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPointF(delta.y(), 0);
    if (!delta.isNull())
        setEye(Camera::Panned(eye_, delta, nViewHeight_));
    event->accept();
}

// Pinching on a touchpad zooms about the fingers.
bool GLWidget::event(QEvent* event)
{
    if (takeKeyEvent(event))
        return true;
    if (event && event->type() == QEvent::NativeGesture) {
        auto* pGesture = static_cast<QNativeGestureEvent*>(event);
        if (pGesture->gestureType() == Qt::ZoomNativeGesture && pGesture->value() > -0.5) {
            const QPointF pos = mapFromGlobal(pGesture->globalPosition());
            setEye(
                Camera::ZoomedAbout(eye_, float(eye_.z / (1.0 + pGesture->value())), pos, nViewWidth_, nViewHeight_));
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void GLWidget::beginPan(QPointF pos)
{
    bPanning_ = true;
    panFrom_ = pos;
    setCursor(Qt::ClosedHandCursor);
}

bool GLWidget::continuePan(QPointF pos)
{
    if (!bPanning_)
        return false;
    setEye(Camera::Panned(eye_, pos - panFrom_, nViewHeight_));
    panFrom_ = pos;
    return true;
}

bool GLWidget::endPan(Qt::MouseButton button)
{
    if (!bPanning_ || button != Qt::MiddleButton)
        return false;
    bPanning_ = false;
    setCursor(Qt::ArrowCursor);
    return true;
}
