#include "files/EmbeddedPictures.h"

#include "files/XmlTextWriter.h"
#include "model/Document.h"
#include "model/GlyphContent.h"
#include "model/Node.h"
#include "model/TreeWalk.h"

#include <QBuffer>
#include <QXmlStreamReader>

using namespace Quenmar::Savric;

namespace {

// The image's pixels as a picture; null when its data does not fill it.
QImage Pixels(const Image* pImage)
{
    const int nWidth = pImage->PictureWidth();
    const int nHeight = pImage->PictureHeight();
    if (nWidth <= 0 || nHeight <= 0 || static_cast<qint64>(pImage->DataSize()) < qint64(nWidth) * nHeight * 4)
        return QImage();
    return QImage(pImage->Data(), nWidth, nHeight, nWidth * 4, QImage::Format_ARGB32);
}

// What makes two pictures equal: their size and pixels.
QByteArray Key(const Image* pImage)
{
    QByteArray key =
        QByteArray::number(pImage->PictureWidth()) + 'x' + QByteArray::number(pImage->PictureHeight()) + ':';
    key.append(reinterpret_cast<const char*>(pImage->Data()), pImage->DataSize());
    return key;
}

} // namespace

PictureWriter::PictureWriter(Document* pDocument)
{
    QHash<QByteArray, int> byPixels;
    for (Node* pRoot : pDocument->Roots()) {
        if (!pRoot)
            continue;
        WalkTree(pRoot, [&](Node* pNode, int) {
            for (GlyphContent* pContent : pNode->Contents()) {
                const auto* pImage = dynamic_cast<const Image*>(pContent);
                if (!pImage || Pixels(pImage).isNull())
                    continue;
                const QByteArray key = Key(pImage);
                int nId = byPixels.value(key);
                if (nId == 0) {
                    pictures_.push_back(pImage);
                    nId = static_cast<int>(pictures_.size());
                    byPixels.insert(key, nId);
                }
                ids_.emplace(pImage, nId);
            }
            return WalkStep::Descend;
        });
    }
}

int PictureWriter::Id(Image* pImage) const
{
    const auto it = ids_.find(pImage);
    return it == ids_.end() ? 0 : it->second;
}

void PictureWriter::Write(XmlTextWriter& writer) const
{
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        Pixels(pictures_[i]).save(&buffer, "PNG");
        writer.StartElement(QLatin1StringView("picture"));
        writer.Attribute(QLatin1StringView("id"), static_cast<qint64>(i + 1));
        writer.Attribute(QLatin1StringView("width"), pictures_[i]->PictureWidth());
        writer.Attribute(QLatin1StringView("height"), pictures_[i]->PictureHeight());
        writer.Characters(QString::fromLatin1(png.toBase64()));
        writer.EndElement();
    }
}

void PictureReader::Read(QXmlStreamReader& reader)
{
    bool bOk = false;
    const int nId = reader.attributes().value(QLatin1String("id")).toInt(&bOk);
    const QString qstrData = reader.readElementText(QXmlStreamReader::SkipChildElements);
    if (bOk && nId > 0 && !encoded_.contains(nId))
        encoded_.insert(nId, qstrData.toLatin1());
}

QImage PictureReader::Picture(int nId)
{
    if (const auto it = decoded_.constFind(nId); it != decoded_.constEnd())
        return *it;
    QImage picture;
    if (const auto it = encoded_.constFind(nId); it != encoded_.constEnd()) {
        picture = QImage::fromData(QByteArray::fromBase64(*it), "PNG");
        if (!picture.isNull())
            picture = picture.convertToFormat(QImage::Format_ARGB32);
        encoded_.erase(it);
    }
    decoded_.insert(nId, picture);
    return picture;
}
