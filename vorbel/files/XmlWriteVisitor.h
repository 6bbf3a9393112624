#pragma once

#include "files/MapSnapshot.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class IProgress;
class QIODevice;
class XmlTextWriter;
class XmlWriteContentVisitor;

namespace Quenmar::Savric {
class Document;
class Node;
} // namespace Quenmar::Savric

// Writes a document as a .vrb file: takes a snapshot of it, then visits the
// snapshot's nodes and writes one node element per node, its content first
// and its children nested inside. A snapshot can also be written on its own,
// on another thread, while the map goes on changing.
class XmlWriteVisitor {
public:
    XmlWriteVisitor();
    ~XmlWriteVisitor();
    XmlWriteVisitor(const XmlWriteVisitor&) = delete;
    XmlWriteVisitor& operator=(const XmlWriteVisitor&) = delete;

    // Writes the whole document to the device; false when not all of it
    // reached the device (a file device is flushed). pProgress (may be null)
    // is told how many of the nodes are written.
    bool Write(QIODevice& out, Quenmar::Savric::Document* pDocument, IProgress* pProgress = nullptr);
    // The same for the snapshot of a map or of some subtrees.
    bool Write(QIODevice& out, const MapSnapshot& snapshot, IProgress* pProgress = nullptr);
    // The whole document as the bytes such a file holds, made in memory (for
    // a copy written elsewhere, on another thread). Empty on failure.
    static QByteArray ToBytes(Quenmar::Savric::Document* pDocument);
    static QByteArray ToBytes(const MapSnapshot& snapshot);
    // The subtrees (nodes of the document, none under another) as a map whose
    // top-level node elements they are: what the clipboard carries. Empty on
    // failure.
    static QByteArray FragmentBytes(Quenmar::Savric::Document* pDocument,
                                    const std::vector<Quenmar::Savric::Node*>& vTops);

private:
    void WriteNode(const MapSnapshot& snapshot, const MapSnapshot::NodeRecord& node, XmlWriteContentVisitor& content);
    // Moves the text written so far into xml_ as UTF-8.
    void EncodeText();

    // Declared in this order so the writer goes before what it writes to.
    // The XML is built in memory and goes to the file a few MiB at a time:
    // writing each small piece through the file device took most of the save
    // time. The writer writes into text_, which is encoded into xml_ a large
    // piece at a time: writing to bytes would encode and copy every small
    // piece through a buffer device.
    QByteArray xml_;
    QString text_;
    std::unique_ptr<XmlTextWriter> pXmlWriter_;
};
