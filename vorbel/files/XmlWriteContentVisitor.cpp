#include "files/XmlWriteContentVisitor.h"

#include "files/FormatAttributes.h"
#include "files/XmlTextWriter.h"

#include <QString>

#include <algorithm>
#include <utility>

using namespace Quenmar::Savric;

namespace {

bool IsXmlCharacter(char16_t nCode)
{
    return nCode >= 0x20 ? nCode < 0xFFFE : (nCode == 0x09 || nCode == 0x0A || nCode == 0x0D);
}

// Whether the unit at nPos can be written: a plain character or one half of a
// surrogate pair.
bool IsWritableAt(const QString& qstrValue, qsizetype nPos)
{
    const QChar ch = qstrValue.at(nPos);
    if (ch.isHighSurrogate())
        return nPos + 1 < qstrValue.size() && qstrValue.at(nPos + 1).isLowSurrogate();
    if (ch.isLowSurrogate())
        return nPos > 0 && qstrValue.at(nPos - 1).isHighSurrogate();
    return IsXmlCharacter(ch.unicode());
}

// Characters, not UTF-16 units: a surrogate pair counts once.
qsizetype CodePoints(const QString& qstrText)
{
    qsizetype nCount = qstrText.size();
    for (const QChar ch : qstrText)
        nCount -= ch.isLowSurrogate() ? 1 : 0;
    return nCount;
}

// Writes the format under the names given; an empty name leaves its part out.
// Plain style, opaque black text and an opaque white background are left out.
void WriteFormat(XmlTextWriter& writer, const RunFormat& format, const FormatAttributes& names)
{
    if (!names.family.isEmpty())
        writer.Attribute(names.family, XmlAttributeText(format.family));
    writer.Attribute(names.height, format.height);
    if (format.style != 0)
        writer.Attribute(names.style, format.style);
    if (format.color != RunFormat().color)
        writer.Attribute(names.color, format.color);
    if (!names.background.isEmpty() && format.backColor != RunFormat().backColor)
        writer.Attribute(names.background, format.backColor);
}

} // namespace

QString XmlAttributeText(const QString& qstrValue)
{
    qsizetype nPos = 0;
    while (nPos < qstrValue.size() && IsWritableAt(qstrValue, nPos))
        ++nPos;
    if (nPos == qstrValue.size())
        return qstrValue; // the usual case: nothing to leave out
    QString qstrResult = qstrValue.left(nPos);
    for (++nPos; nPos < qstrValue.size(); ++nPos)
        if (IsWritableAt(qstrValue, nPos))
            qstrResult.append(qstrValue.at(nPos));
    return qstrResult;
}

XmlWriteContentVisitor::XmlWriteContentVisitor(const MapSnapshot& snapshot, std::function<int(std::size_t)> pictureId)
    : snapshot_(snapshot), pictureId_(std::move(pictureId))
{
}

void XmlWriteContentVisitor::Visit(const MapSnapshot::NodeRecord& node)
{
    items_.clear();
    qstrText_.clear();
    // An image's index counts the characters and images before it, so it
    // does not depend on how the text is split into elements.
    qsizetype nIndex = 0;
    for (std::uint32_t i = node.nFirstPiece; i < node.nFirstPiece + node.nPieces; ++i) {
        const MapSnapshot::Piece& piece = snapshot_.pieces[i];
        Item& item = items_.emplace_back();
        if (piece.nImage >= 0) {
            item.nImage = static_cast<std::size_t>(piece.nImage);
            item.pImage = &snapshot_.pictures[item.nImage];
            item.nIndex = static_cast<int>(nIndex++);
            continue;
        }
        if (piece.nFamily != nFamilyIndex_) {
            nFamilyIndex_ = piece.nFamily;
            qstrFamily_ = QString::fromStdU16String(snapshot_.Family(piece.nFamily));
        }
        item.format = RunFormat{qstrFamily_, piece.nHeight, piece.nStyle, piece.color, piece.backColor};
        // Filtered as a whole run: typed text holds each half of a surrogate
        // pair in an element of its own.
        item.qstrText = XmlAttributeText(snapshot_.Text(piece.text).toString());
        qstrText_ += item.qstrText;
        nIndex += CodePoints(item.qstrText);
    }
}

bool XmlWriteContentVisitor::IsOneRun() const
{
    return items_.size() == 1 && !items_.front().pImage && !items_.front().qstrText.isEmpty();
}

// The first run's format describes a node with runs for information: without
// the family and background, as earlier versions wrote it.
void XmlWriteContentVisitor::WriteTextFormat(XmlTextWriter& writer) const
{
    const auto firstRun = std::find_if(items_.begin(), items_.end(), [](const Item& item) { return !item.pImage; });
    if (firstRun == items_.end())
        return;
    FormatAttributes names = kNodeFormat;
    if (!IsOneRun())
        names.family = names.background = QLatin1StringView();
    WriteFormat(writer, firstRun->format, names);
}

void XmlWriteContentVisitor::Write(XmlTextWriter& writer)
{
    if (IsOneRun())
        return;
    for (const Item& item : items_) {
        if (!item.pImage && item.qstrText.isEmpty())
            continue;
        if (const MapSnapshot::Picture* pImage = item.pImage) {
            writer.StartElement(QLatin1StringView("image"));
            writer.Attribute(QLatin1StringView("index"), item.nIndex);
            writer.Attribute(QLatin1StringView("width"), pImage->nWidth);
            writer.Attribute(QLatin1StringView("height"), pImage->nHeight);
            writer.Attribute(QLatin1StringView("path"), XmlAttributeText(snapshot_.Text(pImage->path).toString()));
            if (const int nPicture = pictureId_ ? pictureId_(item.nImage) : 0)
                writer.Attribute(QLatin1StringView("picture"), nPicture);
            writer.EndElement();
            continue;
        }
        const RunFormat& format = item.format;
        writer.StartElement(QLatin1StringView("run"));
        writer.Attribute(QLatin1StringView("length"), static_cast<qint64>(CodePoints(item.qstrText)));
        WriteFormat(writer, format, kRunFormat);
        writer.EndElement();
    }
}
