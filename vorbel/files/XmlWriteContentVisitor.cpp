#include "files/XmlWriteContentVisitor.h"

#include "base/Assert.h"
#include "model/GlyphContent.h"

#include <QString>
#include <QXmlStreamWriter>

using namespace Quenmar::Savric;

int XmlWriteContentVisitor::VisitImage(Image* pImage)
{
    if (!SAVRIC_CHECK(pXmlWriter_) || !SAVRIC_CHECK(pImage))
        return -1;
    pXmlWriter_->writeStartElement(QStringLiteral("image"));
    pXmlWriter_->writeAttribute(QStringLiteral("index"), QString::number(nIndex_));
    pXmlWriter_->writeAttribute(QStringLiteral("width"), QString::number(pImage->PictureWidth()));
    pXmlWriter_->writeAttribute(QStringLiteral("height"), QString::number(pImage->PictureHeight()));
    pXmlWriter_->writeAttribute(QStringLiteral("path"), QString::fromStdU16String(pImage->Path()));
    pXmlWriter_->writeEndElement();
    ++nIndex_;
    return 0;
}

int XmlWriteContentVisitor::VisitCharacter(Character*)
{
    ++nIndex_;
    return 1;
}
