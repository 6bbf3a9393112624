#pragma once

#include <QPointF>

#include "base/Types.h"
#include "drivers/FlatBatch.h"
#include "drivers/TextureCache.h"
#include "painter/Painter.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

class Model;
class QTPainter;
class GLFrame;

// Draws the map in the view's OpenGL context. Node frames and text are
// rendered by the node renderer into an image per node, kept as a texture and
// drawn as one quad; connectors, folder marks and selection marks are drawn
// directly in map coordinates. Off-screen subtrees and glyphs are culled, so a
// frame visits what the view shows and little more, and glyphs under
// a window point are found with OpenGL's selection mode.
class OpenGLPainter : public Quenmar::Savric::PainterDriver {
public:
    using Color = Quenmar::Savric::Color;
    using Glyph = Quenmar::Savric::Glyph;
    using Node = Quenmar::Savric::Node;

    // nCacheBudget bounds the memory of the node textures.
    OpenGLPainter(QTPainter* pPainter, Model* pModel, std::size_t nCacheBudget = TextureCache::kDefaultBudget);
    ~OpenGLPainter() override;
    OpenGLPainter(const OpenGLPainter&) = delete;
    OpenGLPainter& operator=(const OpenGLPainter&) = delete;

    bool Initialize();
    // The frame whose context a pick outside a paint makes current.
    void SetFrame(GLFrame* pFrame) { pFrame_ = pFrame; }
    // Starts a paint: entries drawn from now on belong to it. Empties the
    // texture cache when the document's glyph store was replaced.
    void BeginFrame();
    // Its texture goes at the next paint, when the view's context is current.
    void ForgetNode(Quenmar::Savric::Node* pNode) override;
    // Ends a paint: draws what is still gathered.
    void EndFrame();
    // Another driver's paint is about to clear the nodes' dirty marks: note
    // the changed nodes so their textures are rendered again.
    void MarkChangedNodes();
    // Device pixels per map unit node textures are rendered at, so text is as
    // sharp as the screen can show it at the current zoom; entries rendered
    // at another scale are rendered again when they are drawn.
    void SetTextureScale(double fScale) { fTextureScale_ = fScale; }
    double TextureScale() const { return fTextureScale_; }
    TextureCache& Cache() { return cache_; }
    const TextureCache& Cache() const { return cache_; }

    // Camera keeping: store the values and apply the same GL / GLU call.
    void SetPerspective(double fovy, double aspect, double zNear, double zFar);
    void SetLookAt(double eyeX, double eyeY, double eyeZ, double centerX, double centerY, double centerZ, double upX,
                   double upY, double upZ);
    void SetOrtho(double left, double right, double bottom, double top, double zNear, double zFar);

    // The node being edited (null: none) and whether the caret shows in
    // this phase of its blinking.
    void SetEditing(Node* pNode, bool bCaretShown);

    // The colour (0xAARRGGBB) the view's buffer is cleared to.
    static void SetClearColor(Color color);

    // Drawing helpers in map coordinates.
    void DrawRectOutline(int x, int y, int w, int h, Color color);
    void FillRect(int x, int y, int w, int h, Color outline, Color fill);
    // A path of straight pieces fWidth pixels wide, with smooth edges.
    void DrawPath(const std::vector<QPointF>& vPoints, Color color, float fWidth);

    // Whether the box / glyph lies (partly) inside the camera's view of the map plane.
    bool IsVisible(int x, int y, int w, int h) const;
    bool IsVisible(Glyph* pGlyph);
    // Whether the node's text is drawn: in view and large enough to read
    // (else the node shows as a plain box, and no caret).
    bool ShowsText(Glyph* pGlyph);

    // The control points of a connector ribbon from (x1, y1) to (x2, y2):
    // [edge][point][x, y, z], order 4 along the curve, 2 across.
    static void RibbonControlPoints(int x1, int y1, int x2, int y2, float points[2][4][3]);
    // Whether the ribbon's edges stay within a quarter pixel of where they
    // leave the start while they go fReach map units up or down from it:
    // there, every such ribbon from one start in one direction looks alike.
    static bool IsFarRibbon(int x1, int y1, int x2, int y2, double fReach, double fUnitsPerPixel);

    // PainterDriver; the end of a connector and the caret (which no glyph
    // asks for) keep the driver's defaults.
    Node* PickNode(int nX, int nY, Node* pNode) override;
    Quenmar::Savric::ISelectable* PickGlyph(int nX, int nY) override;
    // Passes over subtrees that lie wholly outside the view (or, while
    // picking, away from the point), and draws a subtree a few pixels wide as
    // one box unless it holds a selected node.
    bool BeginSubtree(Node* pTop, int nX, int nY, int nWidth, int nHeight) override;
    bool CullBand(Quenmar::Savric::PaintBand& band) const override;
    bool BeginGlyph(Glyph* pGlyph) override;
    void EndGlyph(Glyph* pGlyph) override;
    bool BeginConnector(Quenmar::Savric::Connector* pConnector) override;
    void DrawNodeFrame(Node* pNode) override;
    void DrawActiveMark(Node* pNode) override;
    void DrawSelectionMark(Node* pNode) override;
    void DrawNoteMark(Node* pNode) override;
    void DrawElbowConnector(Node* pNode, Quenmar::Savric::Connector* pConnector) override;
    void DrawCurveConnector(Node* pNode, Quenmar::Savric::Connector* pConnector) override;
    void DrawCharacter(Glyph* pGlyph, Quenmar::Savric::Character* pChar) override;
    void DrawImage(Glyph* pGlyph, Quenmar::Savric::Image* pImage) override;
    void DrawFolder(Node* pNode, Quenmar::Savric::Folder* pFolder) override;
    void DrawMarks(Node* pNode) override;

private:
    // The scale a node of that size is rendered at: the texture scale, less
    // where a texture would grow beyond what OpenGL or the budget allow.
    double ScaleFor(int nWidth, int nHeight) const;
    // Whether the glyph's entry exists with exactly this size (in map units,
    // at ScaleFor); makes it the active entry.
    bool HasCache(Quenmar::Savric::UIntPtr nKey, int nWidth, int nHeight);
    bool CreateCache(Quenmar::Savric::UIntPtr nKey, int nWidth, int nHeight);
    void DeleteCache(Quenmar::Savric::UIntPtr nKey);
    // Copies the renderer's node image into the active entry's buffer.
    bool CopyNodeImage();
    void UploadTexture(CacheData* pData);
    // Sends 0xAARRGGBB to OpenGL as the current colour.
    static void SetColor(Color color);
    void DrawMark(Node* pNode, Color fill, float fLineWidth);
    // A selection mark of at least the least size over a tiny subtree or node.
    void DrawTinyMark(int x, int y, int w, int h);
    // The edited node's outline, selected text and caret (OpenGLPainterEditing.cpp).
    void DrawEditMark(Node* pNode);
    void DrawDisc(float fCenterX, float fCenterY, float fRadius);
    void DrawRibbon(int x1, int y1, int x2, int y2, Color color);
    // False for a far ribbon (see IsFarRibbon) that looks like one already
    // drawn in this frame: a node with a million children would otherwise
    // draw a million ribbons over each other where the view shows them.
    bool NeedsRibbon(int x1, int y1, int x2, int y2, Color color);
    // Loads a selection name for the selectable (0: nothing) while picking.
    void LoadName(Quenmar::Savric::ISelectable* pSelectable);
    void UpdateHalfExtents();
    void SetPickArea(int nX, int nY);
    // Map units a pixel of the view spans, from the kept camera.
    double UnitsPerPixel() const;
    // The map point moved by less than a device pixel so that it falls on a
    // whole device pixel: node textures drawn there are not resampled.
    QPointF OnDevicePixel(int x, int y) const;
    // Whether text in a node that high is large enough to read.
    bool Readable(const Glyph* pGlyph, int nHeight) const;
    // Visibility of the node between its BeginGlyph and EndGlyph.
    bool NodeVisible(Glyph* pGlyph);
    // Whether the box can hold something drawn now: inside the view, or
    // while picking near the picked point.
    bool InCullArea(int x, int y, int w, int h) const;
    // A plain box or line too small to tell apart: gathered, or while picking
    // drawn at once under the loaded name.
    void DrawFlatBox(int x, int y, int w, int h, Color color);
    void DrawFlatLine(int x1, int y1, int x2, int y2, Color color);
    // Draws what is gathered; before anything else is drawn over it.
    void FlushFlat() { flat_.Flush(); }

    QTPainter* pPainter_;
    Model* pModel_;
    GLFrame* pFrame_ = nullptr;
    CacheData* pActiveCacheData_ = nullptr;
    TextureCache cache_;
    double fTextureScale_ = 1.0;
    int nMaxTextureSize_ = 2048;
    // The folder disc: unit circle, and the scratch buffer it is scaled into.
    std::vector<float> vUnitDisc_;
    std::vector<float> vDiscVertices_;
    std::vector<QPointF> vDiscRim_;
    double perspective_[4] = {45.0, 1.0, 0.1, 100000.0};
    double camera_[9] = {0.0, 0.0, 1200.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0};
    double ortho_[6] = {0.0, 0.0, 0.0, 0.0, -1.0, 1.0};
    // Half extents of the visible map area, from the kept camera.
    double fHalfWidth_ = 0.0;
    double fHalfHeight_ = 0.0;
    // Where the map's origin and its unit steps fall on the device (window
    // pixels), from the matrices of the last camera set in a context.
    QPointF deviceOrigin_;
    QPointF devicePerUnit_{1.0, 1.0};
    Node* pEditedNode_ = nullptr;
    bool bCaretShown_ = false;
    Glyph* pVisibleGlyph_ = nullptr;
    bool bVisibleGlyph_ = false;
    // The node between BeginGlyph and EndGlyph is drawn as a plain box.
    bool bTinyGlyph_ = false;
    // Selection names stand for indices into this list (GL names are 32 bits,
    // addresses are not).
    bool bPicking_ = false;
    std::vector<Quenmar::Savric::ISelectable*> vPickNames_;
    // While picking: the map area near the picked point (x, y, w, h), or
    // empty (w = 0) to pick from the whole view.
    double pickArea_[4] = {0.0, 0.0, 0.0, 0.0};
    FlatBatch flat_;
    // The far ribbons drawn in this frame: start, directions and colour.
    struct FarRibbon {
        int x1, y1;
        bool bRight, bUp;
        Color color;
        bool operator==(const FarRibbon&) const = default;
    };
    std::vector<FarRibbon> vFarRibbons_;
    // The selected nodes and their ancestors, this frame: a subtree too small
    // to enter that holds any is drawn as one selection mark.
    std::unordered_set<const Node*> selectionAncestors_;
    // The active node and its ancestors, this frame: the path to its mark.
    std::vector<const Node*> vActivePath_;
    // Identifies the glyph store the cached entries belong to.
    const void* pCachedStore_ = nullptr;
    const void* pCachedRoot_ = nullptr;
    // The keys of destroyed nodes whose entries go at the next paint.
    std::vector<Quenmar::Savric::UIntPtr> vForgotten_;
};
