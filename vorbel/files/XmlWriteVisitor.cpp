#include "files/XmlWriteVisitor.h"

#include "base/Assert.h"
#include "files/EmbeddedPictures.h"
#include "files/FormatVersion.h"
#include "files/XmlTextWriter.h"
#include "files/XmlWriteContentVisitor.h"
#include "io/IProgress.h"
#include "model/Document.h"

#include <QBuffer>
#include <QFileDevice>

using namespace Quenmar::Savric;

namespace {

// The text written before it is encoded, in UTF-16 units: large enough to
// encode in few steps, small enough to stay in the processor's caches.
constexpr qsizetype kTextPiece = 256 * 1024;

// The encoded bytes handed to the device at a time: few writes, and a large
// map's file is never held whole beside the map.
constexpr qsizetype kWritePiece = qsizetype(4) << 20;

// How many nodes are written between two reports of the progress.
constexpr qint64 kNodesPerReport = 256;

} // namespace

XmlWriteVisitor::XmlWriteVisitor() = default;

XmlWriteVisitor::~XmlWriteVisitor() = default;

bool XmlWriteVisitor::Write(QIODevice& out, Document* pDocument, IProgress* pProgress)
{
    if (!SAVRIC_CHECK(pDocument))
        return false;
    return Write(out, MapSnapshot::Take(*pDocument), pProgress);
}

QByteArray XmlWriteVisitor::FragmentBytes(Document* pDocument, const std::vector<Node*>& vTops)
{
    if (!SAVRIC_CHECK(pDocument))
        return QByteArray();
    return ToBytes(MapSnapshot::Take(*pDocument, vTops));
}

QByteArray XmlWriteVisitor::ToBytes(Document* pDocument)
{
    if (!SAVRIC_CHECK(pDocument))
        return QByteArray();
    return ToBytes(MapSnapshot::Take(*pDocument));
}

QByteArray XmlWriteVisitor::ToBytes(const MapSnapshot& snapshot)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    XmlWriteVisitor writer;
    return writer.Write(buffer, snapshot) ? bytes : QByteArray();
}

bool XmlWriteVisitor::Write(QIODevice& out, const MapSnapshot& snapshot, IProgress* pProgress)
{
    if (!SAVRIC_CHECK(snapshot.IsJoined()))
        return false;
    const auto nNodes = static_cast<qint64>(snapshot.nodes.size());
    const std::vector<MapSnapshot::Placed> vOrder = snapshot.WritingOrder();
    xml_.clear();
    text_.clear();
    text_.reserve(kTextPiece + kTextPiece / 4);
    pXmlWriter_ = std::make_unique<XmlTextWriter>(text_);
    pXmlWriter_->StartDocument();

    pXmlWriter_->StartElement(QLatin1StringView("map"));
    pXmlWriter_->Attribute(QLatin1StringView("version"), QLatin1StringView(FormatVersion::Current));
    pXmlWriter_->Attribute(QLatin1StringView("background-color"), snapshot.background);
    // The pictures come first, so a reader has them when a node refers to one.
    PictureWriter pictures(snapshot, vOrder);
    pictures.Write(*pXmlWriter_);
    // One content visitor for all nodes: it keeps its room and the family it
    // last looked up.
    XmlWriteContentVisitor content(snapshot, [&pictures](std::size_t nImage) { return pictures.Id(nImage); });
    // The node elements open: a node closes those at its depth and below.
    std::uint32_t nOpen = 0;
    qint64 nWritten = 0;
    // A file device's buffer hides a short write (a full disk, a file size
    // limit) until it is flushed; checking each write's count and flushing
    // at the end finds it.
    bool bWritten = true;
    const auto writeOut = [&] {
        bWritten = out.write(xml_) == xml_.size();
        xml_.resize(0); // keeps its room for the next piece
    };
    for (const auto& [nNode, nDepth] : vOrder) {
        for (; nOpen > nDepth; --nOpen)
            pXmlWriter_->EndElement();
        WriteNode(snapshot, snapshot.nodes[nNode], content);
        nOpen = nDepth + 1;
        if (text_.size() >= kTextPiece)
            EncodeText();
        if (xml_.size() >= kWritePiece && (writeOut(), !bWritten))
            break;
        if (pProgress && ++nWritten % kNodesPerReport == 0)
            pProgress->Advance(nWritten, nNodes);
    }
    if (bWritten) {
        pXmlWriter_->EndDocument(); // closes the nodes and map, ends with a line feed
        EncodeText();
        writeOut();
    }
    auto* pFile = qobject_cast<QFileDevice*>(&out);
    pXmlWriter_.reset();
    xml_.clear();
    text_.clear();
    return bWritten && (!pFile || pFile->flush());
}

void XmlWriteVisitor::WriteNode(const MapSnapshot& snapshot, const MapSnapshot::NodeRecord& node,
                                XmlWriteContentVisitor& content)
{
    content.Visit(node);
    pXmlWriter_->StartElement(QLatin1StringView("node"));
    pXmlWriter_->Attribute(QLatin1StringView("id"), node.nId);
    pXmlWriter_->Attribute(QLatin1StringView("text"), content.Text());
    content.WriteTextFormat(*pXmlWriter_);
    if (node.side != BranchSide::Unset)
        pXmlWriter_->Attribute(QLatin1StringView("side"),
                               node.side == BranchSide::Left ? QLatin1StringView("left") : QLatin1StringView("right"));
    if (node.bFolded)
        pXmlWriter_->Attribute(QLatin1StringView("folded"), QLatin1StringView("true"));
    if (node.link.nLength > 0)
        pXmlWriter_->Attribute(QLatin1StringView("link"), XmlAttributeText(snapshot.Text(node.link).toString()));
    content.Write(*pXmlWriter_);
    for (std::uint32_t i = node.nFirstIcon; i < node.nFirstIcon + node.nIcons; ++i) {
        pXmlWriter_->StartElement(QLatin1StringView("icon"));
        pXmlWriter_->Attribute(QLatin1StringView("name"),
                               XmlAttributeText(snapshot.Text(snapshot.icons[i]).toString()));
        pXmlWriter_->EndElement();
    }
    // An attribute rather than element text: line breaks in it are written as
    // character references, so they survive reading and the indentation cap.
    if (node.bHasNote) {
        pXmlWriter_->StartElement(QLatin1StringView("note"));
        pXmlWriter_->Attribute(QLatin1StringView("html"), XmlAttributeText(snapshot.Text(node.note).toString()));
        pXmlWriter_->EndElement();
    }
}

void XmlWriteVisitor::EncodeText()
{
    xml_ += text_.toUtf8();
    text_.resize(0); // keeps its room for the next piece
}
