#include "files/XmlWriteContentVisitor.h"

#include "base/Assert.h"
#include "files/FormatAttributes.h"
#include "files/XmlTextWriter.h"
#include "model/Document.h"
#include "model/GlyphContent.h"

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

XmlWriteContentVisitor::XmlWriteContentVisitor(Document* pDocument, std::function<int(Image*)> pictureId)
    : pDocument_(pDocument), pictureId_(std::move(pictureId))
{
}

int XmlWriteContentVisitor::VisitImage(Image* pImage)
{
    if (!SAVRIC_CHECK(pImage))
        return -1;
    Item item;
    item.pImage = pImage;
    items_.push_back(std::move(item));
    return 0;
}

int XmlWriteContentVisitor::VisitCharacter(Character* pChar)
{
    if (!SAVRIC_CHECK(pChar) || !SAVRIC_CHECK(pDocument_))
        return -1;
    // Filtered once the runs are complete: typed text holds each half of a
    // surrogate pair in an element of its own.
    const QString qstrText = QString::fromStdU16String(pChar->Text());
    if (qstrText.isEmpty())
        return 1;
    if (pChar->FontFamily() != nFamilyIndex_) {
        WString strFamily;
        pDocument_->FontFamily(pChar->FontFamily(), strFamily);
        nFamilyIndex_ = pChar->FontFamily();
        qstrFamily_ = QString::fromStdU16String(strFamily);
    }
    RunFormat format{qstrFamily_, pChar->FontHeight(), pChar->Style(), pChar->GetColor(), pChar->BackColor()};
    if (!items_.empty() && !items_.back().pImage && items_.back().format == format) {
        items_.back().qstrText += qstrText;
        return 1;
    }
    Item item;
    item.format = std::move(format);
    item.qstrText = qstrText;
    items_.push_back(std::move(item));
    return 1;
}

void XmlWriteContentVisitor::Clear()
{
    items_.clear();
    qstrText_.clear();
    bFiltered_ = false;
}

const QString& XmlWriteContentVisitor::Text()
{
    if (!bFiltered_) {
        bFiltered_ = true;
        // An image's index counts the characters and images before it, so it
        // does not depend on how the text is split into elements.
        qsizetype nIndex = 0;
        for (Item& item : items_) {
            if (item.pImage) {
                item.nIndex = static_cast<int>(nIndex++);
                continue;
            }
            item.qstrText = XmlAttributeText(item.qstrText);
            qstrText_ += item.qstrText;
            nIndex += CodePoints(item.qstrText);
        }
    }
    return qstrText_;
}

bool XmlWriteContentVisitor::IsOneRun()
{
    Text();
    return items_.size() == 1 && !items_.front().pImage && !items_.front().qstrText.isEmpty();
}

// The first run's format describes a node with runs for information: without
// the family and background, as earlier versions wrote it.
void XmlWriteContentVisitor::WriteTextFormat(XmlTextWriter& writer)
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
        if (Image* pImage = item.pImage) {
            writer.StartElement(QLatin1StringView("image"));
            writer.Attribute(QLatin1StringView("index"), item.nIndex);
            writer.Attribute(QLatin1StringView("width"), pImage->PictureWidth());
            writer.Attribute(QLatin1StringView("height"), pImage->PictureHeight());
            writer.Attribute(QLatin1StringView("path"), XmlAttributeText(QString::fromStdU16String(pImage->Path())));
            if (const int nPicture = pictureId_ ? pictureId_(pImage) : 0)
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
