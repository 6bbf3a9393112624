#pragma once

#include "model/IView.h"
#include "view/Camera.h"

#include <QImage>
#include <QRgb>
#include <QSurfaceFormat>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <memory>
#include <vector>

class GLFrame;
class IProgress;
class Model;
class OpenGLPainter;
class QTPainter;
class SceneState;
class MouseInputStrategy;
class MapPicture;
class QOpenGLContext;
class QPaintDevice;
class QTextCharFormat;
class QTimer;
class QVariantAnimation;

namespace Quenmar::Savric {
class Node;
class Preferences;
class Template;
} // namespace Quenmar::Savric

// The one view of the map: a perspective camera looking down at the map
// plane, drawn with OpenGL off screen (GLFrame) and shown as a raster image.
// Turns mouse, wheel, key, input-method and drag-and-drop events into
// operations on the Model; keys and text go to the current scene state, drags
// to a mouse input strategy.
class GLWidget : public QWidget, public Quenmar::Savric::IView {
    Q_OBJECT

public:
    GLWidget(QWidget* pParent, Quenmar::Savric::Preferences* pPreferences, Quenmar::Savric::Template* pTemplate);
    ~GLWidget() override;

    // IView: schedules a repaint.
    void Update() override;

    Model* document() const;
    static void setSceneState(SceneState* pSceneState, Model* pModel);
    static SceneState* sceneState() { return pSceneState_; }
    // Prints or exports the map: draws the picture onto the device, page by
    // page (MapPicture::Draw), keeping the view's textures right.
    void print(MapPicture& picture, QPaintDevice& device, const std::vector<QTransform>& pages,
               const QColor& background = Qt::transparent, IProgress* pProgress = nullptr);
    void setBackgroundColor(QRgb color);
    void mapFromView(int x, int y, int& nMapX, int& nMapY);
    void ensureVisible(const Quenmar::Savric::Node* pGlyph);
    // The node under the view pixel (null: none, or a folder mark).
    Quenmar::Savric::Node* nodeAt(QPoint pos);
    bool applyCharFormat(const QTextCharFormat& format);
    void newMap();

    const Eye& eye() const { return eye_; }
    // The zoom step 0..99 nearest to the camera distance (0 also for every
    // distance farther than step 0's).
    int zoomStep() const { return nZoom_; }
    // Camera distance for a zoom step 0..99 (step 50 is 1200).
    static float zoomDistance(int nStep);
    OpenGLPainter* openGLPainter() const { return pOpenGLPainter_.get(); }
    // The format the view needs: compatibility profile 2.1, 8 stencil bits.
    static QSurfaceFormat surfaceFormat();
    // What the view draws into; its context is null until the view was first shown.
    GLFrame* frame() const { return pFrame_.get(); }
    QOpenGLContext* context() const;
    bool isValid() const;
    // For GL calls outside a paint (texture deletion, picking).
    void makeCurrent();
    void doneCurrent();
    // Draws a frame now and returns it.
    QImage grabFramebuffer();

signals:
    // A frame went to the window system (queued behind the window's flush).
    void frameShown();
    void zoomChanged(int nZoom);
    // The user clicked the node's link marker, or Control-clicked a node
    // with a link: the window follows it.
    void linkClicked(Quenmar::Savric::Node* pNode);
    // A map file was dropped where no node is: the window opens it.
    void mapFileDropped(const QString& qstrFile);

public slots:
    void zoom(int nZoom);
    // About a tenth of the distance closer or farther, about the view centre.
    void zoomIn();
    void zoomOut();
    // The whole map, the selected nodes, the actual size (the distance new
    // maps start at), the active node in the middle of the view.
    void fitMap();
    void fitSelection();
    void actualSize();
    void centreOnActive();
    // How a map that was just made, opened or imported is first shown: at
    // actual size centred on the root when it fits so, else fitted.
    void showMap();
    // How a map read from a file (opened, imported, restored) is first shown:
    // as showMap, with its root selected rather than being edited, so the
    // first keys move about the map instead of changing the root's text.
    void showReadMap();
    bool redo();
    bool undo();
    void cut();
    void copy();
    void paste();
    void createNode();
    void createNodeBefore();
    void createChildNode();
    void deleteNode();
    void foldingNode();
    // Starts editing the active node's text.
    void editNode();
    void determineMouseScrolling();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // The caret follows the focus (GLWidgetEditing.cpp).
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The cursor rectangle is the caret of the edited node, or the active
    // node: input-method windows and the keyboard's context menu open there.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // With the context current: once after it is made, at a new size, and
    // for each frame (into the frame's framebuffer).
    void initializeGL();
    void resizeGL(int w, int h);
    void paintGL();

private:
    enum class Repaint { Never, WhenDone, Always };
    // Camera moves: at once (stopping a running animation) or animated briefly.
    // nStep: the zoom step to report (-1: the one nearest the distance).
    void setEye(const Eye& eye, int nStep = -1);
    void moveCamera(const Eye& target);
    void fitBox(const QRectF& box);
    // Editing with the mouse and the caret's blinking (GLWidgetEditing.cpp).
    void restartCaret();
    void placeCaret(Quenmar::Savric::Node* pNode, QPoint pos, bool bExtend);
    bool pressInEditedNode(QMouseEvent* event);
    bool releaseAfterEditClick();
    // The menu key and Shift+F10 open the context menu at the caret or the
    // active node.
    bool openMenuFromKeyboard(QKeyEvent* event);
    // Up, Down, Home and End while editing: the caret to the row above or
    // below, or to the start or end of its row.
    bool caretByRows(QKeyEvent* event);
    // Middle-button panning.
    void beginPan(QPointF pos);
    bool continuePan(QPointF pos);
    bool endPan(Qt::MouseButton button);
    // Runs a model operation and repaints as asked; the operation's result
    // (false without a model).
    bool runOnModel(bool (Model::*pOperation)(), Repaint repaint);
    // The node the selected nodes would go under when dropped at the view
    // pixel, and in *ppPrevious the sibling they would follow (null: first).
    // Null when no node is there or some selected node may not move there.
    Quenmar::Savric::Node* dropTargetAt(int x, int y, Quenmar::Savric::Node** ppPrevious);
    // Files and addresses dragged over the view (GLWidgetLinkDrop.cpp): onto
    // a node they become its link, elsewhere map files open. False when the
    // drag carries none.
    bool takeUrlDrag(QDropEvent* event, bool bDrop);
    void drawDropMarkers();
    // Makes the context on first use; false when the system gives none.
    bool initialize();
    // Fits the framebuffer to the view's device pixels (context current).
    void fitFrame();
    // Draws and reads back a frame; false when there is no context.
    bool renderFrame();
    // Renders node textures at the pixels a map unit takes on screen now
    // (display scaling times zoom); true when that changed the scale.
    bool updateTextureScale();
    void startNodeDrag(Quenmar::Savric::Node* pNode);
    // Keeps the scene state's keys from the window's shortcuts, and Tab for
    // the map; true when the event was taken.
    bool takeKeyEvent(QEvent* event);
    // Control- or Shift-click at the view pixel: changes the selection by the node there.
    void selectWithModifiers(const QPoint& pos, Qt::KeyboardModifiers modifiers);

    static SceneState* pSceneState_;

    int nViewWidth_ = 0;
    int nViewHeight_ = 0;
    Eye eye_;
    QVariantAnimation* pCameraAnimation_ = nullptr;
    Eye animationStart_;
    Eye animationTarget_;
    bool bShowPending_ = false;
    bool bPanning_ = false;
    QTimer* pCaretTimer_ = nullptr;
    bool bCaretShown_ = true;
    // A press placed the caret: its release leaves the editing alone.
    bool bEditClick_ = false;
    // Up and Down in a row keep to the column the first of them started
    // from, across shorter and empty rows: where that move left the caret.
    struct CaretColumn {
        const Quenmar::Savric::Node* pNode = nullptr;
        std::uint32_t nIndex = 0;
        int x = 0;
    } caretColumn_;
    QPointF panFrom_;
    bool bMousePressed_ = false;
    bool bScrollPending_ = false;
    int nPressX_ = 0;
    int nPressY_ = 0;
    qint16 nZoom_ = 50;
    std::unique_ptr<GLFrame> pFrame_;
    std::unique_ptr<Model> pModel_;
    std::unique_ptr<OpenGLPainter> pOpenGLPainter_;
    std::unique_ptr<QTPainter> pQTPainter_;
    std::unique_ptr<MouseInputStrategy> pMouseInputStrategy_; // while a drag runs
    Quenmar::Savric::Node* pDragNode_ = nullptr;
    Quenmar::Savric::Node* pDropParent_ = nullptr;
    Quenmar::Savric::Node* pDropBefore_ = nullptr;
    QImage image_;
    // While zooming, textures keep their scale; it follows once the zoom rests.
    QTimer textureScaleTimer_;
    // A map was opened or started before the first context: it is kept.
    bool bMapGiven_ = false;
    // A picture of the map (an export, a print) is being drawn.
    bool bPictureDrawing_ = false;
    // Matrices and viewport of the last paint, for mapFromView.
    double modelView_[16] = {};
    double projection_[16] = {};
    int viewport_[4] = {};
};
