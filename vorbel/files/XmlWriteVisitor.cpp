#include "files/XmlWriteVisitor.h"

#include "base/Assert.h"
#include "files/EmbeddedPictures.h"
#include "files/FormatVersion.h"
#include "files/XmlTextWriter.h"
#include "files/XmlWriteContentVisitor.h"
#include "io/IProgress.h"
#include "model/Document.h"
#include "model/GlyphContent.h"
#include "model/Node.h"
#include "model/TreeWalk.h"

#include <QBuffer>
#include <QFileDevice>

using namespace Quenmar::Savric;

namespace {

// The text written before it is encoded, in UTF-16 units: large enough to
// encode in few steps, small enough to stay in the processor's caches.
constexpr qsizetype kTextPiece = 256 * 1024;

// How many nodes are written between two reports of the progress.
constexpr qint64 kNodesPerReport = 256;

} // namespace

XmlWriteVisitor::XmlWriteVisitor() = default;

XmlWriteVisitor::~XmlWriteVisitor() = default;

bool XmlWriteVisitor::Write(QIODevice& out, Document* pDocument, IProgress* pProgress)
{
    if (!SAVRIC_CHECK(pDocument))
        return false;
    return WriteTrees(out, pDocument, pDocument->Roots(), pProgress);
}

QByteArray XmlWriteVisitor::FragmentBytes(Document* pDocument, const std::vector<Node*>& vTops)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    XmlWriteVisitor writer;
    return writer.WriteTrees(buffer, pDocument, vTops, nullptr) ? bytes : QByteArray();
}

bool XmlWriteVisitor::WriteTrees(QIODevice& out, Document* pDocument, const std::vector<Node*>& vTops,
                                 IProgress* pProgress)
{
    pDocument_ = pDocument;
    pProgress_ = pProgress;
    nNodes_ = 0;
    nWritten_ = 0;
    if (pProgress_)
        for (Node* pRoot : vTops)
            if (pRoot)
                WalkTree(pRoot, [this](Node*, int) {
                    ++nNodes_;
                    return WalkStep::Descend;
                });
    xml_.clear();
    text_.clear();
    text_.reserve(kTextPiece + kTextPiece / 4);
    pXmlWriter_ = std::make_unique<XmlTextWriter>(text_);
    pXmlWriter_->StartDocument();

    pXmlWriter_->StartElement(QLatin1StringView("map"));
    pXmlWriter_->Attribute(QLatin1StringView("version"), QLatin1StringView(FormatVersion::Current));
    pXmlWriter_->Attribute(QLatin1StringView("background-color"), pDocument->BackgroundColor());
    // The pictures come first, so a reader has them when a node refers to one.
    PictureWriter pictures(vTops);
    pictures.Write(*pXmlWriter_);
    pPictures_ = &pictures;
    pContent_ =
        std::make_unique<XmlWriteContentVisitor>(pDocument, [&pictures](Image* pImage) { return pictures.Id(pImage); });
    for (Node* pRoot : vTops)
        if (pRoot)
            pRoot->Traverse(this, true);
    pXmlWriter_->EndDocument(); // closes map, ends with a line feed
    EncodeText();
    pPictures_ = nullptr;
    pProgress_ = nullptr;
    pContent_.reset();

    // A file device's buffer hides a short write (a full disk, a file size
    // limit) until it is flushed; checking the write's count and flushing
    // here finds it.
    const bool bWritten = out.write(xml_) == xml_.size();
    auto* pFile = qobject_cast<QFileDevice*>(&out);
    pXmlWriter_.reset();
    xml_.clear();
    text_.clear();
    return bWritten && (!pFile || pFile->flush());
}

QByteArray XmlWriteVisitor::ToBytes(Document* pDocument)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    XmlWriteVisitor writer;
    return writer.Write(buffer, pDocument) ? bytes : QByteArray();
}

int XmlWriteVisitor::EnterNode(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode) || !SAVRIC_CHECK(pXmlWriter_))
        return -1;

    // One content visitor for all nodes: it keeps its room and the family
    // it last looked up.
    XmlWriteContentVisitor& contentVisitor = *pContent_;
    contentVisitor.Clear();
    for (GlyphContent* pContent : pNode->Contents())
        if (pContent)
            pContent->Accept(&contentVisitor);

    if (pProgress_ && ++nWritten_ % kNodesPerReport == 0)
        pProgress_->Advance(nWritten_, nNodes_);
    pXmlWriter_->StartElement(QLatin1StringView("node"));
    pXmlWriter_->Attribute(QLatin1StringView("id"), static_cast<unsigned>(pNode->Id()));
    pXmlWriter_->Attribute(QLatin1StringView("text"), contentVisitor.Text());
    contentVisitor.WriteTextFormat(*pXmlWriter_);
    if (const Node* pParent = pNode->Parent(); pParent && !pParent->Parent())
        pXmlWriter_->Attribute(QLatin1StringView("side"), pNode->PlacedSide() == BranchSide::Left
                                                              ? QLatin1StringView("left")
                                                              : QLatin1StringView("right"));
    if (pNode->IsFolded())
        pXmlWriter_->Attribute(QLatin1StringView("folded"), QLatin1StringView("true"));
    if (!pNode->Link().empty())
        pXmlWriter_->Attribute(QLatin1StringView("link"), XmlAttributeText(QString::fromStdU16String(pNode->Link())));
    contentVisitor.Write(*pXmlWriter_);
    for (const WString& strIcon : pNode->Icons()) {
        pXmlWriter_->StartElement(QLatin1StringView("icon"));
        pXmlWriter_->Attribute(QLatin1StringView("name"), XmlAttributeText(QString::fromStdU16String(strIcon)));
        pXmlWriter_->EndElement();
    }
    // An attribute rather than element text: line breaks in it are written as
    // character references, so they survive reading and the indentation cap.
    if (pNode->HasNote()) {
        pXmlWriter_->StartElement(QLatin1StringView("note"));
        pXmlWriter_->Attribute(QLatin1StringView("html"), XmlAttributeText(QString::fromStdU16String(pNode->Note())));
        pXmlWriter_->EndElement();
    }
    return 1;
}

int XmlWriteVisitor::LeaveNode(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode) || !SAVRIC_CHECK(pXmlWriter_))
        return -1;
    pXmlWriter_->EndElement();
    if (text_.size() >= kTextPiece)
        EncodeText();
    return 1;
}

void XmlWriteVisitor::EncodeText()
{
    xml_ += text_.toUtf8();
    text_.resize(0); // keeps its room for the next piece
}

int XmlWriteVisitor::EnterConnector(Connector* pConnector)
{
    if (!SAVRIC_CHECK(pConnector) || !SAVRIC_CHECK(pXmlWriter_))
        return -1;
    return 0;
}

int XmlWriteVisitor::LeaveConnector(Connector* pConnector)
{
    if (!SAVRIC_CHECK(pConnector) || !SAVRIC_CHECK(pXmlWriter_))
        return -1;
    return 0;
}
