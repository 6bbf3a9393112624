#include "files/XmlWriteVisitor.h"

#include "base/Assert.h"
#include "files/EmbeddedPictures.h"
#include "files/FormatVersion.h"
#include "files/XmlWriteContentVisitor.h"
#include "model/Document.h"
#include "model/GlyphContent.h"
#include "model/Node.h"

#include <QBuffer>
#include <QFileDevice>
#include <QXmlStreamWriter>

#include <algorithm>

using namespace Quenmar::Savric;

namespace {

// Colour of a first character that the writer leaves out.
constexpr Color kOpaqueBlack = 0xFF000000;

// Lines are indented by four spaces a level, but by no more than this many
// levels: a deep map's file then grows with its nodes, not with the square
// of its depth.
constexpr int kMaxIndentLevels = 32;

// Shortens every line's indentation to the most kMaxIndentLevels allow. Only
// indentation starts a line: values hold no raw line breaks and picture data
// none at all.
void CapIndentation(QByteArray& xml)
{
    constexpr qsizetype nMaxSpaces = 4 * kMaxIndentLevels;
    char* pData = xml.data();
    qsizetype nOut = 0;
    qsizetype nSpaces = 0;
    bool bLineStart = true;
    for (qsizetype i = 0; i < xml.size(); ++i) {
        const char c = pData[i];
        if (bLineStart && c == ' ') {
            if (nSpaces++ < nMaxSpaces)
                pData[nOut++] = c;
            continue;
        }
        bLineStart = c == '\n';
        nSpaces = 0;
        pData[nOut++] = c;
    }
    xml.truncate(nOut);
}

} // namespace

XmlWriteVisitor::XmlWriteVisitor() = default;

XmlWriteVisitor::~XmlWriteVisitor() = default;

bool XmlWriteVisitor::Write(QIODevice& out, Document* pDocument)
{
    if (!SAVRIC_CHECK(pDocument))
        return false;
    pDocument_ = pDocument;
    nDepth_ = 0;
    nDeepest_ = 0;
    xml_.clear();
    pXmlWriter_ = std::make_unique<QXmlStreamWriter>(&xml_);
    pXmlWriter_->setAutoFormatting(true);
    pXmlWriter_->writeStartDocument(QStringLiteral("1.0"));

    pXmlWriter_->writeStartElement(QStringLiteral("map"));
    pXmlWriter_->writeAttribute(QStringLiteral("version"), QString::fromLatin1(FormatVersion::Current));
    pXmlWriter_->writeAttribute(QStringLiteral("background-color"), QString::number(pDocument->BackgroundColor()));
    // The pictures come first, so a reader has them when a node refers to one.
    PictureWriter pictures(pDocument);
    pictures.Write(*pXmlWriter_);
    pPictures_ = &pictures;
    for (Node* pRoot : pDocument->Roots())
        if (pRoot)
            pRoot->Traverse(this, true);
    pXmlWriter_->writeEndDocument();   // closes map, ends with a line feed
    if (nDeepest_ >= kMaxIndentLevels) // a node's runs are one level deeper
        CapIndentation(xml_);
    pPictures_ = nullptr;

    // A file device's buffer hides a short write (a full disk, a file size
    // limit) until it is flushed; checking the write's count and flushing
    // here finds it.
    const bool bWritten = !pXmlWriter_->hasError() && out.write(xml_) == xml_.size();
    auto* pFile = qobject_cast<QFileDevice*>(&out);
    pXmlWriter_.reset();
    xml_.clear();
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

    const PictureWriter* pPictures = pPictures_;
    XmlWriteContentVisitor contentVisitor(pDocument_,
                                          [pPictures](Image* pImage) { return pPictures ? pPictures->Id(pImage) : 0; });
    for (GlyphContent* pContent : pNode->Contents())
        if (pContent)
            pContent->Accept(&contentVisitor);

    nDeepest_ = std::max(nDeepest_, ++nDepth_);
    pXmlWriter_->writeStartElement(QStringLiteral("node"));
    pXmlWriter_->writeAttribute(QStringLiteral("id"), QString::number(static_cast<unsigned>(pNode->Id())));
    pXmlWriter_->writeAttribute(QStringLiteral("text"), contentVisitor.Text());
    // The first character's format, for readers of 0.8 that show it; the
    // runs below hold the format of every character.
    if (const Character* pChar = pNode->FirstCharacter()) {
        pXmlWriter_->writeAttribute(QStringLiteral("text-height"), QString::number(pChar->FontHeight()));
        if (pChar->Style() != 0)
            pXmlWriter_->writeAttribute(QStringLiteral("text-style"), QString::number(pChar->Style()));
        if (pChar->GetColor() != kOpaqueBlack)
            pXmlWriter_->writeAttribute(QStringLiteral("text-color"), QString::number(pChar->GetColor()));
    }
    if (const Node* pParent = pNode->Parent(); pParent && !pParent->Parent())
        pXmlWriter_->writeAttribute(QStringLiteral("side"), pNode->PlacedSide() == BranchSide::Left
                                                                ? QStringLiteral("left")
                                                                : QStringLiteral("right"));
    if (pNode->IsFolded())
        pXmlWriter_->writeAttribute(QStringLiteral("folded"), QStringLiteral("true"));
    if (!pNode->Link().empty())
        pXmlWriter_->writeAttribute(QStringLiteral("link"), XmlAttributeText(QString::fromStdU16String(pNode->Link())));
    contentVisitor.Write(*pXmlWriter_);
    for (const WString& strIcon : pNode->Icons()) {
        pXmlWriter_->writeEmptyElement(QStringLiteral("icon"));
        pXmlWriter_->writeAttribute(QStringLiteral("name"), XmlAttributeText(QString::fromStdU16String(strIcon)));
    }
    return 1;
}

int XmlWriteVisitor::LeaveNode(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode) || !SAVRIC_CHECK(pXmlWriter_))
        return -1;
    pXmlWriter_->writeEndElement();
    --nDepth_;
    return 1;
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
