#include "view/GLWidget.h"

#include "base/Assert.h"
#include "drivers/GLFrame.h"
#include "drivers/MapPicture.h"
#include "drivers/OpenGLPainter.h"
#include "drivers/QTPainter.h"
#include "model/Document.h"
#include "model/Node.h"
#include "states/MouseInputStrategy.h"
#include "states/SceneState.h"
#include "view/Model.h"

#include <QOpenGLContext>
#include <QPainter>
#include <QResizeEvent>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

using namespace Quenmar::Savric;

namespace {

constexpr double kNearPlane = 0.1;
// Node textures get at most this many pixels a map unit (memory grows with its square).
constexpr double kMaxTextureScale = 16.0;
// Far out node text turns into boxes before textures get this coarse.
constexpr double kLeastTextureScale = 0.125;
constexpr int kZoomRestMilliseconds = 150;
constexpr double kFarPlane = 100000.0;

} // namespace

SceneState* GLWidget::pSceneState_ = EditingSceneState::Instance();

GLWidget::GLWidget(QWidget* pParent, Preferences* pPreferences, Template* pTemplate)
    : QWidget(pParent), pFrame_(std::make_unique<GLFrame>(surfaceFormat()))
{
    SAVRIC_CHECK(pPreferences);
    SAVRIC_CHECK(pTemplate);
    setAttribute(Qt::WA_InputMethodEnabled);
    // The view covers every pixel it has: the window need not paint its
    // background under the view before every frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAcceptDrops(true);

    pModel_ = std::make_unique<Model>(pPreferences, pTemplate);
    pQTPainter_ = std::make_unique<QTPainter>(pModel_.get(), &image_);
    pOpenGLPainter_ = std::make_unique<OpenGLPainter>(pQTPainter_.get(), pModel_.get());
    pOpenGLPainter_->SetFrame(pFrame_.get());
    textureScaleTimer_.setSingleShot(true);
    textureScaleTimer_.setInterval(kZoomRestMilliseconds);
    connect(&textureScaleTimer_, &QTimer::timeout, this, [this] {
        if (updateTextureScale())
            update();
    });
    pModel_->SetPainterDriver(pOpenGLPainter_.get());

    connect(pModel_.get(), &Model::sceneStateChanged, this, &GLWidget::restartCaret);
    // While a picture is drawn the view shows its last frame; enabling
    // updates again repaints it.
    connect(pModel_.get(), &Model::pictureDrawing, this, [this](bool bDrawing) {
        bPictureDrawing_ = bDrawing;
        setUpdatesEnabled(!bDrawing);
    });
    setFocusPolicy(Qt::WheelFocus);
    setFocus();
}

GLWidget::~GLWidget()
{
    // Textures are freed in the view's context.
    makeCurrent();
    // The map outlives the painters by a moment: it must not report to them.
    pModel_->SetPainterDriver(nullptr);
    pQTPainter_.reset();
    pOpenGLPainter_.reset();
    pModel_.reset();
    pMouseInputStrategy_.reset();
    doneCurrent();
    pFrame_.reset();
}

QSurfaceFormat GLWidget::surfaceFormat()
{
    // No multisampling: with a software renderer it doubles what every frame
    // costs; the painter smooths the edges of what it draws itself, and the
    // node images come antialiased.
    QSurfaceFormat format;
    format.setStencilBufferSize(8);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    return format;
}

void GLWidget::Update()
{
    update();
}

QOpenGLContext* GLWidget::context() const
{
    return pFrame_ ? pFrame_->Context() : nullptr;
}

bool GLWidget::isValid() const
{
    return pFrame_ && pFrame_->IsValid();
}

void GLWidget::makeCurrent()
{
    if (pFrame_)
        pFrame_->MakeCurrent();
}

void GLWidget::doneCurrent()
{
    if (pFrame_)
        pFrame_->DoneCurrent();
}

QImage GLWidget::grabFramebuffer()
{
    if (!renderFrame())
        return {};
    return pFrame_->LastFrame();
}

Model* GLWidget::document() const
{
    SAVRIC_CHECK(pModel_);
    return pModel_.get();
}

void GLWidget::setSceneState(SceneState* pSceneState, Model* pModel)
{
    if (!SAVRIC_CHECK(pSceneState) || !SAVRIC_CHECK(pModel))
        return;
    pSceneState_ = pSceneState;
    pSceneState->Enter(pModel->ActiveNode());
    pModel->NotifySceneStateChanged(pSceneState);
}

void GLWidget::print(MapPicture& picture, QPaintDevice& device, const std::vector<QTransform>& pages,
                     const QColor& background, IProgress* pProgress)
{
    if (!SAVRIC_CHECK(pModel_) || !SAVRIC_CHECK(pOpenGLPainter_) || !SAVRIC_CHECK(pQTPainter_))
        return;
    // The print clears the dirty marks the screen textures depend on.
    pOpenGLPainter_->MarkChangedNodes();
    picture.Draw(device, pages, *pQTPainter_, background, pProgress);
}

void GLWidget::setBackgroundColor(QRgb color)
{
    if (!SAVRIC_CHECK(pModel_))
        return;
    if (Document* pDocument = pModel_->GetDocument())
        pDocument->SetBackgroundColor(color);
    if (context()) {
        makeCurrent();
        OpenGLPainter::SetClearColor(color);
        doneCurrent();
    }
    update();
}

bool GLWidget::updateTextureScale()
{
    if (!pOpenGLPainter_ || height() <= 0)
        return false;
    const double fPixelsPerUnit = devicePixelRatioF() / Camera::UnitsPerPixel(eye_.z, height());
    // Exactly the pixels a unit takes, so that a texel is a device pixel: a
    // texture a little finer or coarser is resampled and its text blurred.
    // This runs only once the zoom rests.
    const double fScale = std::clamp(fPixelsPerUnit, kLeastTextureScale, kMaxTextureScale);
    if (std::abs(fScale - pOpenGLPainter_->TextureScale()) < 1e-9)
        return false;
    pOpenGLPainter_->SetTextureScale(fScale);
    return true;
}

void GLWidget::mapFromView(int x, int y, int& nMapX, int& nMapY)
{
    nMapX = 0;
    nMapY = 0;
    GLdouble fNearX = eye_.x, fNearY = eye_.y, fNearZ = eye_.z;
    // The viewport counts device pixels, the view's events logical ones.
    const double fRatio = devicePixelRatioF();
    gluUnProject(x * fRatio, viewport_[3] - y * fRatio - 1, 0.0, modelView_, projection_, viewport_, &fNearX, &fNearY,
                 &fNearZ);
    double dx = eye_.x - fNearX;
    double dy = eye_.y - fNearY;
    double dz = eye_.z - fNearZ;
    const double normal = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!SAVRIC_CHECK(0.0 != normal))
        return;
    dx /= normal;
    dy /= normal;
    dz /= normal;
    const double t = eye_.z / dz;
    nMapX = int(std::trunc(eye_.x - t * dx));
    nMapY = int(std::trunc(eye_.y - t * dy));
}

void GLWidget::ensureVisible(const Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph) || nViewHeight_ <= 0)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    const_cast<Node*>(pGlyph)->GetBounds(x, y, w, h);
    const double H = std::trunc(std::tan(Camera::kFieldOfView / 2.0 * M_PI / 180.0) * eye_.z);
    const double W = H * nViewWidth_ / nViewHeight_;
    if (x + w > eye_.x + W)
        eye_.x += float(x + w - (eye_.x + W));
    else if (x < eye_.x - W)
        eye_.x -= float(eye_.x - W - x);
    if (y + h > eye_.y + H)
        eye_.y += float(y + h - (eye_.y + H));
    else if (y < eye_.y - H)
        eye_.y -= float(eye_.y - H - y);
    update();
}

bool GLWidget::applyCharFormat(const QTextCharFormat& format)
{
    if (!SAVRIC_CHECK(pModel_) || !pModel_->ApplyCharFormat(format))
        return false;
    update();
    return true;
}

void GLWidget::newMap()
{
    if (!SAVRIC_CHECK(pModel_))
        return;
    pModel_->Clear();
    pModel_->NewMap();
    setSceneState(EditingSceneState::Instance(), pModel_.get());
    showMap();
}

void GLWidget::showReadMap()
{
    if (!SAVRIC_CHECK(pModel_))
        return;
    if (pModel_->ActiveNode())
        setSceneState(SelectionSceneState::Instance(), pModel_.get());
    showMap();
}

bool GLWidget::redo()
{
    return runOnModel(&Model::Redo, Repaint::WhenDone);
}

bool GLWidget::undo()
{
    return runOnModel(&Model::Undo, Repaint::WhenDone);
}

void GLWidget::cut()
{
    runOnModel(&Model::Cut, Repaint::Always);
}

void GLWidget::copy()
{
    runOnModel(&Model::Copy, Repaint::Never);
}

void GLWidget::paste()
{
    if (!SAVRIC_CHECK(pModel_))
        return;
    pModel_->Paste(pSceneState_ == EditingSceneState::Instance());
    update();
}

void GLWidget::createNode()
{
    runOnModel(&Model::CreateNode, Repaint::Always);
}

void GLWidget::createNodeBefore()
{
    runOnModel(&Model::CreateNodeBefore, Repaint::Always);
}

void GLWidget::createChildNode()
{
    runOnModel(&Model::CreateChildNode, Repaint::Always);
}

void GLWidget::deleteNode()
{
    runOnModel(&Model::DeleteNode, Repaint::Always);
}

void GLWidget::foldingNode()
{
    runOnModel(&Model::ToggleFolding, Repaint::WhenDone);
}

bool GLWidget::runOnModel(bool (Model::*pOperation)(), Repaint repaint)
{
    if (!SAVRIC_CHECK(pModel_))
        return false;
    const bool bDone = (pModel_.get()->*pOperation)();
    if (repaint == Repaint::Always || (bDone && repaint == Repaint::WhenDone))
        update();
    return bDone;
}

bool GLWidget::initialize()
{
    if (pFrame_->IsValid())
        return true;
    if (!pFrame_->Create() || !pFrame_->MakeCurrent())
        return false;
    initializeGL();
    fitFrame();
    return true;
}

void GLWidget::fitFrame()
{
    const qreal fRatio = devicePixelRatioF();
    const QSize pixels = size() * fRatio;
    pFrame_->SetDevicePixelRatio(fRatio);
    if (pixels == pFrame_->Size() && width() == nViewWidth_ && height() == nViewHeight_)
        return;
    if (pFrame_->Resize(pixels))
        resizeGL(width(), height());
}

bool GLWidget::renderFrame()
{
    if (!initialize() || !pFrame_->MakeCurrent())
        return false;
    fitFrame();
    const QSize pixels = pFrame_->Size();
    glViewport(0, 0, pixels.width(), pixels.height());
    paintGL();
    pFrame_->Read();
    return true;
}

void GLWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!size().isEmpty())
        initialize();
}

void GLWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isHidden() || !initialize() || !pFrame_->MakeCurrent())
        return;
    fitFrame();
}

void GLWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A repaint of the window around the view still reaches it while a
    // picture is drawn; the map is then laid out and painted for paper, and
    // rendering it here would draw into the picture.
    if (bPictureDrawing_ ? pFrame_ && !pFrame_->LastFrame().isNull() : renderFrame())
        painter.drawImage(QPointF(0, 0), pFrame_->LastFrame());
    else
        painter.fillRect(rect(), Qt::white);
    // Behind the flush of the window's backing store, which follows this
    // paint in the same event.
    QMetaObject::invokeMethod(this, &GLWidget::frameShown, Qt::QueuedConnection);
}

void GLWidget::initializeGL()
{
    if (!SAVRIC_CHECK(pModel_) || !SAVRIC_CHECK(pOpenGLPainter_))
        return;
    const Document* pDocument = pModel_->GetDocument();
    OpenGLPainter::SetClearColor(pDocument ? pDocument->BackgroundColor() : 0xFFFFFFFF);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glShadeModel(GL_SMOOTH);
    glClearStencil(1);
    pOpenGLPainter_->Initialize();
    if (!bMapGiven_)
        pModel_->NewMap();
    setSceneState(pSceneState_, pModel_.get());
    // The first map keeps the distance the window chose, around its root.
    pModel_->UpdateLayout();
    if (Node* pRoot = pModel_->Root()) {
        int x = 0, y = 0, w = 0, h = 0;
        pRoot->GetBounds(x, y, w, h);
        setEye(Eye{x + w / 2.0f, y + h / 2.0f, eye_.z});
    }
}

void GLWidget::resizeGL(int w, int h)
{
    nViewWidth_ = w;
    nViewHeight_ = h;
    if (bShowPending_)
        showMap();
    // The viewport counts device pixels; picks outside a paint use it too.
    glViewport(0, 0, pFrame_->Size().width(), pFrame_->Size().height());
    if (pOpenGLPainter_)
        pOpenGLPainter_->SetOrtho(0, w, 0, h, -1, 1);
    // Also when the window moved to a screen of another scale.
    updateTextureScale();
}

void GLWidget::paintGL()
{
    if (!SAVRIC_CHECK(pModel_) || !SAVRIC_CHECK(pOpenGLPainter_) || !SAVRIC_CHECK(pSceneState_))
        return;
    pOpenGLPainter_->BeginFrame();
    if (const Document* pDocument = pModel_->GetDocument())
        OpenGLPainter::SetClearColor(pDocument->BackgroundColor());
    glDisable(GL_DEPTH_TEST);
    glClearStencil(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = nViewHeight_ > 0 ? double(nViewWidth_) / nViewHeight_ : 1.0;
    // The map plane stays inside the far plane however far the camera is.
    pOpenGLPainter_->SetPerspective(Camera::kFieldOfView, aspect, kNearPlane,
                                    std::max(kFarPlane, 2.0 * double(eye_.z)));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    pOpenGLPainter_->SetLookAt(eye_.x, eye_.y, eye_.z, eye_.x, eye_.y, 0.0, 0.0, 1.0, 0.0);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView_);
    glGetDoublev(GL_PROJECTION_MATRIX, projection_);
    glGetIntegerv(GL_VIEWPORT, viewport_);

    pOpenGLPainter_->SetEditing(pSceneState_ == EditingSceneState::Instance() ? pModel_->ActiveNode() : nullptr,
                                bCaretShown_ && hasFocus());
    pSceneState_->Paint(pModel_.get());
    if (pMouseInputStrategy_)
        pMouseInputStrategy_->Paint(pOpenGLPainter_.get());
    drawDropMarkers();
    pOpenGLPainter_->EndFrame();
}
