#include "files/XmlWriteContentVisitor.h"

#include "base/Assert.h"
#include "model/GlyphContent.h"

#include <QString>
#include <QXmlStreamWriter>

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

int XmlWriteContentVisitor::VisitImage(Image* pImage)
{
    if (!SAVRIC_CHECK(pXmlWriter_) || !SAVRIC_CHECK(pImage))
        return -1;
    pXmlWriter_->writeStartElement(QStringLiteral("image"));
    pXmlWriter_->writeAttribute(QStringLiteral("index"), QString::number(nIndex_));
    pXmlWriter_->writeAttribute(QStringLiteral("width"), QString::number(pImage->PictureWidth()));
    pXmlWriter_->writeAttribute(QStringLiteral("height"), QString::number(pImage->PictureHeight()));
    pXmlWriter_->writeAttribute(QStringLiteral("path"), XmlAttributeText(QString::fromStdU16String(pImage->Path())));
    pXmlWriter_->writeEndElement();
    ++nIndex_;
    return 0;
}

int XmlWriteContentVisitor::VisitCharacter(Character*)
{
    ++nIndex_;
    return 1;
}
