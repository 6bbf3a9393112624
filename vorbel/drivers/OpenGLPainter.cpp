#include "drivers/OpenGLPainter.h"

#include "base/Assert.h"
#include "drivers/ElbowPath.h"
#include "drivers/GLFrame.h"
#include "drivers/QTPainter.h"
#include "model/Connector.h"
#include "model/Document.h"
#include "model/GlyphDecorator.h"
#include "model/Node.h"
#include "model/TreeWalk.h"
#include "view/Model.h"

#include <QImage>
#include <QOpenGLContext>
#include <QPixmap>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Quenmar::Savric;

namespace {

constexpr int kDiscPoints = 80;
constexpr GLsizei kSelectBufferSize = 64;
constexpr Color kActiveFill = 0x642E8AF4;    // (46, 138, 244, 100)
constexpr Color kSelectionFill = 0x644CA8FF; // (76, 168, 255, 100)
constexpr Color kMarkOutline = 0xFF1652B2;
constexpr int kMarkMargin = 5;
// Selection marks are never smaller than this on screen.
constexpr double kLeastMarkPixels = 6.0;
// Nodes lower than this on screen, or with text lower than kReadablePixels,
// are drawn as boxes: of their fill's darkest colour, or of kTinyNode.
constexpr double kTinyPixels = 2.0;
constexpr double kReadablePixels = 4.0;
constexpr Quenmar::Savric::Color kTinyNode = 0xFFA8B4C8;
constexpr double kTinyCurvePixels = 8.0;
// How many pixels around a picked point are searched for what is under it.
constexpr double kPickSlackPixels = 8.0;

Color BoxColor(const Node* pNode)
{
    const ShapeStyle& border = pNode->Border();
    return border.fillStyle != 0 && !border.StopColors().empty() ? border.StopColors().back() : kTinyNode;
}

UIntPtr Key(const Glyph* pGlyph)
{
    return reinterpret_cast<UIntPtr>(pGlyph);
}

// Widens a span shorter than nLeast to nLeast about its middle.
void Widen(int& nStart, int& nLength, int nLeast)
{
    if (nLength >= nLeast)
        return;
    nStart -= (nLeast - nLength) / 2;
    nLength = nLeast;
}

bool InSubtree(const Node* pNode, const Node* pTop)
{
    for (; pNode; pNode = pNode->Parent())
        if (pNode == pTop)
            return true;
    return false;
}

} // namespace

OpenGLPainter::OpenGLPainter(QTPainter* pPainter, Model* pModel, std::size_t nCacheBudget)
    : pPainter_(pPainter), pModel_(pModel), cache_(nCacheBudget)
{
    vUnitDisc_.reserve(2 * kDiscPoints);
    for (int i = 0; i < kDiscPoints; ++i) {
        const double fAngle = 2.0 * M_PI * i / (kDiscPoints - 1);
        vUnitDisc_.push_back(float(std::cos(fAngle)));
        vUnitDisc_.push_back(float(std::sin(fAngle)));
    }
    vDiscVertices_.resize(vUnitDisc_.size());
    vPickNames_.reserve(256);
    UpdateHalfExtents();
}

OpenGLPainter::~OpenGLPainter() = default;

bool OpenGLPainter::Initialize()
{
    if (!SAVRIC_CHECK(pModel_))
        return false;
    Document* pDocument = pModel_->GetDocument();
    Preferences* pPrefs = pDocument ? pDocument->GetPreferences() : nullptr;
    if (QOpenGLContext::currentContext()) {
        GLint nMaxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &nMaxSize);
        if (nMaxSize > 0)
            nMaxTextureSize_ = nMaxSize;
    }
    return SAVRIC_CHECK(pPrefs);
}

void OpenGLPainter::BeginFrame()
{
    Document* pDocument = pModel_ ? pModel_->GetDocument() : nullptr;
    const void* pStore = pDocument ? pDocument->Factory() : nullptr;
    const void* pRoot = pDocument && !pDocument->Roots().empty() ? pDocument->Roots().front() : nullptr;
    // A new root only comes with a cleared document: the old nodes are never
    // drawn again, so their textures go now rather than by the budget.
    if (pStore != pCachedStore_ || pRoot != pCachedRoot_) {
        cache_.Clear();
        pCachedStore_ = pStore;
        pCachedRoot_ = pRoot;
    }
    for (UIntPtr nKey : vForgotten_)
        cache_.Delete(nKey);
    vForgotten_.clear();
    cache_.NextFrame();
    pActiveCacheData_ = nullptr;
    pVisibleGlyph_ = nullptr;
    flat_.Flush();
    vFarRibbons_.clear();
    selectionAncestors_.clear();
    vActivePath_.clear();
    if (pDocument) {
        for (const Node* pSelected : pDocument->SelectedNodes())
            for (const Node* pNode = pSelected; pNode && selectionAncestors_.insert(pNode).second;)
                pNode = pNode->Parent();
        for (const Node* pNode = pDocument->ActiveNode(); pNode; pNode = pNode->Parent())
            vActivePath_.push_back(pNode);
    }
}

void OpenGLPainter::EndFrame()
{
    FlushFlat();
}

void OpenGLPainter::ForgetNode(Node* pNode)
{
    if (cache_.Find(Key(pNode)))
        vForgotten_.push_back(Key(pNode));
}

void OpenGLPainter::MarkChangedNodes()
{
    Document* pDocument = pModel_ ? pModel_->GetDocument() : nullptr;
    if (!pDocument || cache_.Count() == 0)
        return;
    for (Node* pRoot : pDocument->Roots())
        WalkTree(
            pRoot,
            [this](Node* pNode, int) {
                if (pNode->IsDirty())
                    if (CacheData* pData = cache_.Find(Key(pNode)))
                        pData->bStale = true;
                return WalkStep::Descend;
            },
            [](Node*, int) {});
}

bool OpenGLPainter::IsVisible(Glyph* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    int x = 0, y = 0, w = 0, h = 0;
    pGlyph->GetBounds(x, y, w, h);
    return IsVisible(x, y, w, h);
}

bool OpenGLPainter::NodeVisible(Glyph* pGlyph)
{
    if (pGlyph != pVisibleGlyph_) {
        pVisibleGlyph_ = pGlyph;
        bVisibleGlyph_ = IsVisible(pGlyph);
    }
    return bVisibleGlyph_;
}

Node* OpenGLPainter::PickNode(int nX, int nY, Node* pNode)
{
    if (!SAVRIC_CHECK(pNode))
        return nullptr;
    ISelectable* pHit = PickGlyph(nX, nY);
    if (auto* pFolder = dynamic_cast<Folder*>(pHit)) {
        Node* pOwner = pFolder->Parent();
        if (!InSubtree(pOwner, pNode))
            return nullptr;
        pFolder->Select();
        return pOwner;
    }
    auto* pHitNode = dynamic_cast<Node*>(pHit);
    return InSubtree(pHitNode, pNode) ? pHitNode : nullptr;
}

ISelectable* OpenGLPainter::PickGlyph(int nX, int nY)
{
    if (!SAVRIC_CHECK(pModel_))
        return nullptr;
    // Picks from mouse handlers come outside a paint.
    QOpenGLContext* pContext = pFrame_ ? pFrame_->Context() : nullptr;
    const bool bMakeCurrent = pContext && QOpenGLContext::currentContext() != pContext;
    if (bMakeCurrent)
        pFrame_->MakeCurrent();
    if (!QOpenGLContext::currentContext())
        return nullptr;

    GLuint buffer[kSelectBufferSize] = {};
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glSelectBuffer(kSelectBufferSize, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The viewport counts device pixels, the view's events logical ones.
    const double fRatio = pFrame_ ? pFrame_->DevicePixelRatio() : 1.0;
    gluPickMatrix(nX * fRatio, viewport[3] - nY * fRatio, fRatio, fRatio, viewport);
    gluPerspective(perspective_[0], perspective_[1], perspective_[2], perspective_[3]);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(camera_[0], camera_[1], camera_[2], camera_[3], camera_[4], camera_[5], camera_[6], camera_[7],
              camera_[8]);

    BeginFrame();
    vPickNames_.clear();
    SetPickArea(nX, nY);
    bPicking_ = true;
    pModel_->Paint();
    bPicking_ = false;

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glFlush();
    const GLint nHits = glRenderMode(GL_RENDER);

    // Records: name count, min z, max z, names. An overflow (-1) still leaves
    // the records that fit. Name 0 marks drawing that belongs to no glyph.
    ISelectable* pResult = nullptr;
    GLint nRecord = 0;
    for (GLsizei nPos = 0; nHits != 0 && (nHits < 0 || nRecord < nHits); ++nRecord) {
        if (nPos + 3 >= kSelectBufferSize)
            break;
        const GLuint nNames = buffer[nPos];
        if (nNames == 0 || nPos + 3 + GLsizei(nNames) > kSelectBufferSize)
            break;
        const GLuint nName = buffer[nPos + 3 + nNames - 1];
        if (nName != 0 && nName <= vPickNames_.size()) {
            pResult = vPickNames_[nName - 1];
            break;
        }
        nPos += 3 + GLsizei(nNames);
    }
    vPickNames_.clear();
    if (bMakeCurrent)
        pFrame_->DoneCurrent();
    return pResult;
}

void OpenGLPainter::LoadName(ISelectable* pSelectable)
{
    if (!bPicking_)
        return;
    if (!pSelectable) {
        glLoadName(0);
        return;
    }
    vPickNames_.push_back(pSelectable);
    glLoadName(GLuint(vPickNames_.size()));
}

// The view's scale, finer than a pixel a unit only while the texture stays
// within OpenGL's limit and a sixteenth of the budget.
double OpenGLPainter::ScaleFor(int nWidth, int nHeight) const
{
    const int nLongest = std::max({nWidth, nHeight, 1});
    double fScale = std::min(fTextureScale_, double(nMaxTextureSize_) / nLongest);
    while (fScale > 1.0 &&
           TextureCache::EntryBytes(ScaledExtent(nWidth, fScale), ScaledExtent(nHeight, fScale)) > cache_.Budget() / 16)
        fScale /= 1.25;
    return std::max(fScale, std::min(fTextureScale_, 1.0));
}

bool OpenGLPainter::HasCache(UIntPtr nKey, int nWidth, int nHeight)
{
    CacheData* pData = cache_.Find(nKey);
    const double fScale = ScaleFor(nWidth, nHeight);
    if (!pData || pData->fScale != fScale || pData->nWidth != ScaledExtent(nWidth, fScale) ||
        pData->nHeight != ScaledExtent(nHeight, fScale))
        return false;
    pActiveCacheData_ = pData;
    return true;
}

bool OpenGLPainter::CreateCache(UIntPtr nKey, int nWidth, int nHeight)
{
    const double fScale = ScaleFor(nWidth, nHeight);
    pActiveCacheData_ = cache_.Create(nKey, ScaledExtent(nWidth, fScale), ScaledExtent(nHeight, fScale));
    if (pActiveCacheData_)
        pActiveCacheData_->fScale = fScale;
    return pActiveCacheData_ != nullptr;
}

void OpenGLPainter::DeleteCache(UIntPtr nKey)
{
    if (pActiveCacheData_ && pActiveCacheData_ == cache_.Find(nKey))
        pActiveCacheData_ = nullptr;
    cache_.Delete(nKey);
}

bool OpenGLPainter::BeginSubtree(Node* pTop, int nX, int nY, int nWidth, int nHeight)
{
    if (!InCullArea(nX - kDecorationReach, nY - kDecorationReach, nWidth + 2 * kDecorationReach,
                    nHeight + 2 * kDecorationReach))
        return false;
    const double fTiny = kTinyPixels * UnitsPerPixel();
    if (nWidth >= fTiny || nHeight >= fTiny ||
        std::find(vActivePath_.begin(), vActivePath_.end(), pTop) != vActivePath_.end())
        return true;
    // A click on the box picks the subtree's top.
    LoadName(pTop);
    if (selectionAncestors_.count(pTop) != 0) {
        // One mark for the selected nodes it holds: a rectangle over a large
        // map selects a million nodes, whose marks one by one took a minute.
        DrawTinyMark(nX, nY, nWidth, nHeight);
        return false;
    }
    DrawFlatBox(nX, nY, nWidth, nHeight, BoxColor(pTop));
    return false;
}

void OpenGLPainter::DrawTinyMark(int x, int y, int w, int h)
{
    const int nLeast = int(std::ceil(kLeastMarkPixels * UnitsPerPixel()));
    Widen(x, w, nLeast);
    Widen(y, h, nLeast);
    DrawFlatBox(x, y, w, h, kMarkOutline);
}

bool OpenGLPainter::InCullArea(int x, int y, int w, int h) const
{
    if (bPicking_ && pickArea_[2] > 0.0)
        return !(x > pickArea_[0] + pickArea_[2] || x + w < pickArea_[0] || y > pickArea_[1] + pickArea_[3] ||
                 y + h < pickArea_[1]);
    return IsVisible(x, y, w, h);
}

// The map point under the view pixel, from the kept camera, and some pixels
// around it: the pick matrix selects a pixel, the kept extents are rounded.
void OpenGLPainter::SetPickArea(int nX, int nY)
{
    pickArea_[2] = pickArea_[3] = 0.0;
    const double fUnits = UnitsPerPixel();
    if (fUnits <= 0.0 || ortho_[1] <= 0.0)
        return;
    const double fMapX = camera_[0] + (nX - ortho_[1] / 2.0) * fUnits;
    const double fMapY = camera_[1] + (ortho_[3] / 2.0 - nY) * fUnits;
    const double fReach = kPickSlackPixels * fUnits + 2.0;
    pickArea_[0] = fMapX - fReach;
    pickArea_[1] = fMapY - fReach;
    pickArea_[2] = pickArea_[3] = 2.0 * fReach;
}

void OpenGLPainter::DrawFlatBox(int x, int y, int w, int h, Color color)
{
    if (!bPicking_) {
        // The view is not multisampled: a box under a pixel or two could miss
        // the pixels' centres and vanish, so it is widened to tiny's limit.
        const int nLeast = int(std::ceil(kTinyPixels * UnitsPerPixel()));
        Widen(x, w, nLeast);
        Widen(y, h, nLeast);
        flat_.AddBox(x, y, w, h, color);
        return;
    }
    SetColor(color);
    glRecti(x, y, x + w, y + h);
}

void OpenGLPainter::DrawFlatLine(int x1, int y1, int x2, int y2, Color color)
{
    if (!bPicking_) {
        flat_.AddLine(x1, y1, x2, y2, color);
        return;
    }
    SetColor(color);
    glBegin(GL_LINE_STRIP);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
    glEnd();
}

bool OpenGLPainter::BeginGlyph(Glyph* pGlyph)
{
    if (!SAVRIC_CHECK(pPainter_) || !SAVRIC_CHECK(pGlyph))
        return false;
    pVisibleGlyph_ = pGlyph;
    bVisibleGlyph_ = IsVisible(pGlyph);
    if (!bVisibleGlyph_) {
        // Painting clears the dirty mark even for a culled node: remember
        // that its texture is out of date for when it shows again.
        if (pGlyph->IsDirty())
            if (CacheData* pData = cache_.Find(Key(pGlyph)))
                pData->bStale = true;
        return false;
    }
    // A pixmap still held here was left by a print and belongs to no texture.
    if (pPainter_->NodePixmap())
        pPainter_->EndGlyph(pGlyph);

    int x = 0, y = 0, nWidth = 0, nHeight = 0;
    pGlyph->GetBounds(x, y, nWidth, nHeight);
    LoadName(pGlyph);
    // A node a few pixels high, or with text too small to read, shows as a
    // plain box: far out, a large map needs no node images.
    bTinyGlyph_ = !Readable(pGlyph, nHeight);
    if (bTinyGlyph_) {
        if (pGlyph->IsDirty())
            if (CacheData* pData = cache_.Find(Key(pGlyph)))
                pData->bStale = true;
        return false;
    }
    if (HasCache(Key(pGlyph), nWidth, nHeight) && !pGlyph->IsDirty() && !pActiveCacheData_->bStale) {
        cache_.Touch(pActiveCacheData_);
        return false;
    }
    DeleteCache(Key(pGlyph));
    if (!CreateCache(Key(pGlyph), nWidth, nHeight))
        return false;
    // Gathered marks go down before the stencil starts to record this node.
    FlushFlat();
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    pPainter_->BeginGlyph(pGlyph, pActiveCacheData_->fScale);
    return true;
}

bool OpenGLPainter::Readable(const Glyph* pGlyph, int nHeight) const
{
    const double fUnits = UnitsPerPixel();
    return nHeight >= kTinyPixels * fUnits && nHeight - 2 * pGlyph->PaddingTop() >= kReadablePixels * fUnits;
}

bool OpenGLPainter::ShowsText(Glyph* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    int x = 0, y = 0, nWidth = 0, nHeight = 0;
    pGlyph->GetBounds(x, y, nWidth, nHeight);
    return IsVisible(x, y, nWidth, nHeight) && Readable(pGlyph, nHeight);
}

bool OpenGLPainter::CopyNodeImage()
{
    const QPixmap* pPixmap = pPainter_->NodePixmap();
    CacheData* pData = pActiveCacheData_;
    if (pPixmap->isNull())
        return true;
    const QImage image = pPixmap->toImage().convertToFormat(QImage::Format_RGBA8888);
    const int nRows = std::min(image.height(), pData->nHeight);
    const std::size_t nRowBytes = std::size_t(std::min(image.width(), pData->nWidth)) * 4;
    const std::size_t nStride = std::size_t(pData->nTextureWidth) * 4;
    // Rows bottom-up: the image's last row goes first.
    for (int nRow = 0; nRow < nRows; ++nRow)
        std::memcpy(pData->pTexture.get() + nRow * nStride, image.constScanLine(image.height() - 1 - nRow), nRowBytes);
    pData->bUploaded = false;
    pData->bStale = false;
    return true;
}

void OpenGLPainter::UploadTexture(CacheData* pData)
{
    const unsigned char* pBuffer = pData->pTexture.get();
    if (!SAVRIC_CHECK(pBuffer))
        return;
    cache_.Bind(pData);
}

void OpenGLPainter::EndGlyph(Glyph* pGlyph)
{
    if (!SAVRIC_CHECK(pPainter_) || !SAVRIC_CHECK(pGlyph))
        return;
    if (!NodeVisible(pGlyph))
        return;
    int x = 0, y = 0, nWidth = 0, nHeight = 0;
    pGlyph->GetBounds(x, y, nWidth, nHeight);
    if (bTinyGlyph_ && pGlyph == pVisibleGlyph_) {
        // Gathered: every call and state change costs on a large map.
        const auto* pNode = dynamic_cast<const Node*>(pGlyph);
        DrawFlatBox(x, y, nWidth, nHeight, pNode ? BoxColor(pNode) : kTinyNode);
        return;
    }
    if (!SAVRIC_CHECK(HasCache((UIntPtr)pGlyph, nWidth, nHeight)))
        return;
    if (pPainter_->NodePixmap()) {
        if (!SAVRIC_CHECK(pActiveCacheData_->pTexture))
            return;
        CopyNodeImage();
        pPainter_->EndGlyph(pGlyph);
    }
    FlushFlat();
    UploadTexture(pActiveCacheData_);
    cache_.Touch(pActiveCacheData_);

    // The node covers nWidth times the scale texels, which the texture's
    // whole pixels (rounded up) may exceed by a fraction: a texel a pixel.
    const double fScale = pActiveCacheData_->fScale;
    const float fRight = float(nWidth * fScale / pActiveCacheData_->nTextureWidth);
    const float fTop = float(nHeight * fScale / pActiveCacheData_->nTextureHeight);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4ub(255, 255, 255, 255);
    // A texel a device pixel when the texture's scale is the view's.
    const QPointF corner = OnDevicePixel(x, y);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2d(corner.x(), corner.y());
    glTexCoord2f(fRight, 0.0f);
    glVertex2d(corner.x() + nWidth, corner.y());
    glTexCoord2f(fRight, fTop);
    glVertex2d(corner.x() + nWidth, corner.y() + nHeight);
    glTexCoord2f(0.0f, fTop);
    glVertex2d(corner.x(), corner.y() + nHeight);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_STENCIL_TEST);
}

bool OpenGLPainter::BeginConnector(Connector* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    // A connector belongs to no glyph a click could select: picking needs
    // none of them.
    if (bPicking_)
        return false;
    return IsVisible(pGlyph);
}

void OpenGLPainter::DrawNodeFrame(Node* pGlyph)
{
    if (!SAVRIC_CHECK(pPainter_) || !SAVRIC_CHECK(pGlyph))
        return;
    pPainter_->DrawNodeFrame(pGlyph);
}

void OpenGLPainter::DrawMark(Node* pNode, Color fill, float fLineWidth)
{
    if (!SAVRIC_CHECK(pNode))
        return;
    int x = 0, y = 0, w = 0, h = 0;
    pNode->GetBounds(x, y, w, h);
    x -= kMarkMargin;
    y -= kMarkMargin;
    w += 2 * kMarkMargin;
    h += 2 * kMarkMargin;
    // Far out the selection must still be seen; picks keep the real size.
    const int nLeast = bPicking_ ? 0 : int(std::ceil(kLeastMarkPixels * UnitsPerPixel()));
    Widen(x, w, nLeast);
    Widen(y, h, nLeast);
    if (!IsVisible(x, y, w, h))
        return;
    // The mark is drawn after the folder: a click on it means the node.
    LoadName(pNode);
    if (!bPicking_ && pNode->Height() < kTinyPixels * UnitsPerPixel()) {
        // Gathered like the tiny node under it: many may be selected.
        DrawFlatBox(x, y, w, h, kMarkOutline);
        return;
    }
    glLineWidth(fLineWidth);
    FillRect(x, y, w, h, kMarkOutline, fill);
    glLineWidth(1.0f);
}

void OpenGLPainter::DrawActiveMark(Node* pNode)
{
    if (pNode == pEditedNode_) {
        DrawEditMark(pNode);
        return;
    }
    DrawMark(pNode, kActiveFill, 3.0f);
}

void OpenGLPainter::DrawSelectionMark(Node* pNode)
{
    DrawMark(pNode, kSelectionFill, 1.0f);
}

// A small sheet in the node's corner, inside its frame.
void OpenGLPainter::DrawNoteMark(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode))
        return;
    int x = 0, y = 0, w = 0, h = 0;
    pNode->GetBounds(x, y, w, h);
    // The view's y runs up: the node's top edge is at y + h.
    const QRect box = QTPainter::NoteMarkBox(pNode);
    const int nX = x + box.x();
    const int nY = y + h - box.y() - box.height();
    if (!IsVisible(nX, nY, box.width(), box.height()))
        return;
    LoadName(pNode);
    FillRect(nX, nY, box.width(), box.height(), QTPainter::kNoteMarkOutline, QTPainter::kNoteMarkFill);
}

void OpenGLPainter::DrawElbowConnector(Node*, Connector* pConnector)
{
    if (!SAVRIC_CHECK(pConnector) || !IsVisible(pConnector))
        return;
    Node* pFirst = pConnector->BeginNode();
    Node* pLast = pConnector->EndNode();
    if (!SAVRIC_CHECK(pFirst) || !SAVRIC_CHECK(pLast))
        return;
    const std::array<QPoint, 4> path = ElbowPath(pFirst, pLast);
    FlushFlat();
    DrawPath({path.begin(), path.end()}, pConnector->Style().FirstStopColor(), pConnector->Style().penWidth);
}

void OpenGLPainter::DrawCurveConnector(Node*, Connector* pConnector)
{
    if (!SAVRIC_CHECK(pConnector) || !IsVisible(pConnector))
        return;
    Node* pStart = pConnector->BeginNode();
    Node* pEnd = pConnector->EndNode();
    if (!SAVRIC_CHECK(pStart) || !SAVRIC_CHECK(pEnd))
        return;
    int x = 0, y = 0, w = 0, h = 0;
    pConnector->GetBounds(x, y, w, h);
    // A curve a few pixels long, or one whose band (20 units wide where it
    // starts) spans less than a pixel across, is a line to the eye, and far
    // cheaper.
    const double fUnitsPerPixel = UnitsPerPixel();
    if (std::max(w, h) < kTinyCurvePixels * fUnitsPerPixel || w + 20 < fUnitsPerPixel) {
        DrawFlatLine(pConnector->StartX(), pConnector->StartY(), pConnector->EndX(), pConnector->EndY(),
                     pConnector->Style().FirstStopColor());
        return;
    }
    const Color color = pConnector->Style().FirstStopColor();
    if (!NeedsRibbon(pConnector->StartX(), pConnector->StartY(), pConnector->EndX(), pConnector->EndY(), color))
        return;
    FlushFlat();
    DrawRibbon(pConnector->StartX(), pConnector->StartY(), pConnector->EndX(), pConnector->EndY(), color);
}

void OpenGLPainter::DrawCharacter(Glyph* pParent, Character* pChar)
{
    if (!SAVRIC_CHECK(pPainter_) || !SAVRIC_CHECK(pParent) || !SAVRIC_CHECK(pChar))
        return;
    pPainter_->DrawCharacter(pParent, pChar);
}

void OpenGLPainter::DrawImage(Glyph* pParent, Image* pImage)
{
    if (!SAVRIC_CHECK(pPainter_) || !SAVRIC_CHECK(pParent) || !SAVRIC_CHECK(pImage))
        return;
    pPainter_->DrawImage(pParent, pImage);
}

void OpenGLPainter::DrawMarks(Node* pNode)
{
    if (!SAVRIC_CHECK(pPainter_) || !SAVRIC_CHECK(pNode))
        return;
    pPainter_->DrawMarks(pNode);
}

void OpenGLPainter::DrawFolder(Node* pParent, Folder* pFolder)
{
    if (!SAVRIC_CHECK(pPainter_) || !SAVRIC_CHECK(pModel_) || !SAVRIC_CHECK(pParent) || !SAVRIC_CHECK(pFolder))
        return;
    if (!pParent->Parent())
        return;
    int x = 0, y = 0, w = 0, h = 0;
    pFolder->GetBounds(x, y, w, h, nullptr);
    // A mark too small to see or click is left out.
    if (!IsVisible(x, y, w, h) || w < kTinyPixels * UnitsPerPixel())
        return;
    LoadName(pFolder);
    const int r = w / 2;
    DrawDisc(float(x + r), float(y + r), float(r));
    constexpr Color kSignColor = 0xFF000000;
    DrawPath({QPointF(x + r - 5, y + h / 2), QPointF(x + r + 5, y + r)}, kSignColor, 4.0f);
    if (pParent->IsFolded())
        DrawPath({QPointF(x + r, y + r - 5), QPointF(x + r, y + r + 5)}, kSignColor, 4.0f);
}
