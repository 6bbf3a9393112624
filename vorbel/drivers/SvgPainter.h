#pragma once

#include "painter/Painter.h"

#include <QColor>
#include <QRect>
#include <QRectF>
#include <QString>

class DrawProgress;
class Model;
class QIODevice;
class QPainterPath;

// Writes the map as an SVG picture: one group per node holding its frame, its
// texts as real text elements (one per row and format, each character placed
// where the map measured it unless it follows on) and its pictures, clipped to the node's box as
// on paper; connectors are paths. The shapes are the ones the paint-device
// painter draws, so the picture shows what the PDF shows. Map units are SVG
// user units (pixels at the measuring resolution).
class SvgPainter : public Quenmar::Savric::PainterDriver {
public:
    using ISelectable = Quenmar::Savric::ISelectable;
    using Glyph = Quenmar::Savric::Glyph;
    using Node = Quenmar::Savric::Node;
    using Connector = Quenmar::Savric::Connector;
    using Character = Quenmar::Savric::Character;
    using Image = Quenmar::Savric::Image;
    using Folder = Quenmar::Savric::Folder;

    // The picture shows area (map units), filled with an opaque background,
    // and goes to out a piece at a time as it is painted: a large map's
    // picture is far larger than the map, and is never held whole.
    SvgPainter(Model* pModel, QIODevice& out, const QRect& area, const QColor& background);

    // Ends the document once the map has been painted; false when a write
    // failed (the device's error string says why).
    bool Finish();
    // Told of each node drawn (may be null).
    void SetProgress(DrawProgress* pProgress) { pProgress_ = pProgress; }
    // A number as the picture's attributes hold it, with at most eight
    // significant digits.
    static QString Number(qreal rValue);

    Node* PickNode(int nX, int nY, Node* pNode) override;
    ISelectable* PickGlyph(int nX, int nY) override;
    bool BeginGlyph(Glyph* pGlyph) override;
    void EndGlyph(Glyph* pGlyph) override;
    void DrawNodeFrame(Node* pNode) override;
    void DrawElbowConnector(Node* pNode, Connector* pConnector) override;
    void DrawCurveConnector(Node* pNode, Connector* pConnector) override;
    // A text's background is a rectangle under it, one for a row's stretch of
    // one colour.
    void DrawCharacter(Glyph* pGlyph, Character* pChar) override;
    void DrawNoteMark(Node* pNode) override;
    void DrawImage(Glyph* pGlyph, Image* pImage) override;
    // The icons and link marker as a picture; with a link the node's box is
    // a link to where it leads.
    void DrawMarks(Node* pNode) override;

private:
    // A paint attribute's value for the colour, and its opacity when not opaque.
    void AppendPaint(const char* pszName, QColor color);
    void AppendPath(const QPainterPath& path);
    // The start of a rect element (its class unless null) with the box.
    void AppendRect(const char* pszClass, const QRectF& box);
    // Hands what was gathered to the device once it is a piece's size.
    void WriteIfFull();
    void Write();
    // Writes the text element being gathered, after the background under it.
    void FlushText();
    void FlushBackground();

    Model* pModel_ = nullptr;
    DrawProgress* pProgress_ = nullptr;
    QIODevice& out_;
    bool bWriteFailed_ = false;
    // What is gathered until it is written.
    QString strOut_;
    // Ids of the clip paths and gradients.
    int nNextId_ = 0;
    bool bInNode_ = false;
    // Characters of one row and format gather in one text element: its start
    // tag, its spans, where the next character would follow on.
    QString qstrTextStart_;
    QString qstrSpans_;
    int nTextNextX_ = 0;
    // The text background being gathered (invalid colour: none).
    QRect backgroundBox_;
    QColor backgroundColor_;
    // The link over the node being drawn, written as it ends.
    QString qstrNodeLink_;
};
