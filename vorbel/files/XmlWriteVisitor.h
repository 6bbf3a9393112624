#pragma once

#include "model/GlyphVisitor.h"

#include <QByteArray>
#include <QString>
#include <memory>

class IProgress;
class PictureWriter;
class XmlWriteContentVisitor;
class QIODevice;
class XmlTextWriter;

namespace Quenmar::Savric {
class Document;
}

// Writes a document as a .vrb file: walks the node tree and writes one node
// element per node, its images first and its children nested inside.
class XmlWriteVisitor : public Quenmar::Savric::GlyphVisitor {
public:
    XmlWriteVisitor();
    ~XmlWriteVisitor() override;
    XmlWriteVisitor(const XmlWriteVisitor&) = delete;
    XmlWriteVisitor& operator=(const XmlWriteVisitor&) = delete;

    // Writes the whole document to the device; false when not all of it
    // reached the device (a file device is flushed). pProgress (may be null)
    // is told how many of the nodes are written.
    bool Write(QIODevice& out, Quenmar::Savric::Document* pDocument, IProgress* pProgress = nullptr);
    // The whole document as the bytes such a file holds, made in memory (for
    // a copy written elsewhere, on another thread). Empty on failure.
    static QByteArray ToBytes(Quenmar::Savric::Document* pDocument);

    int EnterNode(Quenmar::Savric::Node* pNode) override;
    int LeaveNode(Quenmar::Savric::Node* pNode) override;
    int EnterConnector(Quenmar::Savric::Connector* pConnector) override;
    int LeaveConnector(Quenmar::Savric::Connector* pConnector) override;

private:
    // Moves the text written so far into xml_ as UTF-8.
    void EncodeText();

    // Declared in this order so the writer goes before what it writes to.
    // The XML is built in memory and goes to the file in one write: writing
    // each small piece through the file device took most of the save time.
    // The writer writes into text_, which is encoded into xml_ a large piece
    // at a time: writing to bytes would encode and copy every small piece
    // through a buffer device.
    QByteArray xml_;
    QString text_;
    std::unique_ptr<XmlTextWriter> pXmlWriter_;
    Quenmar::Savric::Document* pDocument_ = nullptr; // the one being written
    const PictureWriter* pPictures_ = nullptr;       // its pictures, while written
    IProgress* pProgress_ = nullptr;
    std::unique_ptr<XmlWriteContentVisitor> pContent_; // while written
    qint64 nNodes_ = 0;                                // in the document, when progress is told
    qint64 nWritten_ = 0;                              // of them
};
