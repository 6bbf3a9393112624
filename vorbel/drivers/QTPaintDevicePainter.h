#pragma once

#include "painter/Painter.h"

#include <QColor>
#include <QPainter>
#include <QTransform>

class DrawProgress;
class Model;
class QPaintDevice;
class QTPainter;

// Draws the map onto any Qt paint device (a printer, a PDF, an image). Map
// coordinates are device coordinates unless a transformation is set. Connectors are drawn here; each node is drawn by
// the node renderer's code straight onto the device, moved to the node's position and clipped to its box, so it looks
// as on screen while its text stays text (a PDF can be searched and prints sharply). The Qt painter is open from
// construction to destruction, so the output is finished when this ends.
class QTPaintDevicePainter : public Quenmar::Savric::PainterDriver {
public:
    using ISelectable = Quenmar::Savric::ISelectable;
    using Glyph = Quenmar::Savric::Glyph;
    using Node = Quenmar::Savric::Node;
    using Connector = Quenmar::Savric::Connector;
    using Character = Quenmar::Savric::Character;
    using Image = Quenmar::Savric::Image;
    using Folder = Quenmar::Savric::Folder;

    // Curved connectors are stroked in strips of this many device rows: bands
    // of a picture that start at multiples of it draw the same pieces as the
    // picture drawn whole.
    static constexpr int kStripRows = 256;

    QTPaintDevicePainter(QPaintDevice* pPrinter, QTPainter* pPainter, Model* pModel);
    ~QTPaintDevicePainter() override;
    QTPaintDevicePainter(const QTPaintDevicePainter&) = delete;
    QTPaintDevicePainter& operator=(const QTPaintDevicePainter&) = delete;

    // From here on map units go through mapToDevice; an opaque background
    // fills the device first.
    void SetTransform(const QTransform& mapToDevice, const QColor& background);
    // Starts the next page of a paged device (a printer); false for any other
    // device, or when the page cannot be started.
    bool NewPage();
    // Told of each node drawn (may be null).
    void SetProgress(DrawProgress* pProgress) { pProgress_ = pProgress; }

    // Every connector and note mark is drawn; there are no selection marks,
    // folder marks or caret on paper:
    // the other operations keep the driver's defaults.
    Node* PickNode(int nX, int nY, Node* pNode) override;
    ISelectable* PickGlyph(int nX, int nY) override;
    // Passes over subtrees wholly off the page or band.
    bool BeginSubtree(Node* pTop, int nX, int nY, int nWidth, int nHeight) override;
    bool BeginGlyph(Glyph* pGlyph) override;
    bool BeginConnector(Connector* pConnector) override;
    void EndGlyph(Glyph* pGlyph) override;
    void DrawNodeFrame(Node* pNode) override;
    void DrawNoteMark(Node* pNode) override;
    void DrawElbowConnector(Node* pNode, Connector* pConnector) override;
    void DrawCurveConnector(Node* pNode, Connector* pConnector) override;
    void DrawCharacter(Glyph* pGlyph, Character* pChar) override;
    void DrawImage(Glyph* pGlyph, Image* pImage) override;
    void DrawFolder(Node* pNode, Folder* pFolder) override;
    // The icons and link marker; on a PDF the marker is a link to what the
    // node's link leads to.
    void DrawMarks(Node* pNode) override;

private:
    bool OnDevice(const QRect& mapArea) const;

    QPaintDevice* pPrinter_ = nullptr;
    QTPainter* pPainter_ = nullptr;
    // Borrowed like the others: knows where links lead.
    Model* pModel_ = nullptr;
    DrawProgress* pProgress_ = nullptr;
    QPainter painter_;
    // Between BeginGlyph and EndGlyph: the painter is moved into the node.
    bool bInNode_ = false;
};
