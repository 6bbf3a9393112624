#include "files/EmbeddedPictures.h"

#include "files/XmlTextWriter.h"
#include "model/Document.h"
#include "model/GlyphContent.h"
#include "model/Node.h"
#include "model/TreeWalk.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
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
    std::unordered_map<const unsigned char*, int> byData;
    for (Node* pRoot : pDocument->Roots()) {
        if (!pRoot)
            continue;
        WalkTree(pRoot, [&](Node* pNode, int) {
            for (GlyphContent* pContent : pNode->Contents()) {
                const auto* pImage = dynamic_cast<const Image*>(pContent);
                if (!pImage || Pixels(pImage).isNull())
                    continue;
                // Images sharing their pixels are one picture without comparing them.
                int& nShared = byData[pImage->Data()];
                if (nShared != 0) {
                    ids_.emplace(pImage, nShared);
                    continue;
                }
                const QByteArray key = Key(pImage);
                int nId = byPixels.value(key);
                nShared = nId;
                if (nId == 0) {
                    pictures_.push_back(pImage);
                    nId = static_cast<int>(pictures_.size());
                    byPixels.insert(key, nId);
                    nShared = nId;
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

SharedPicture PictureReader::Picture(int nId)
{
    if (const auto it = decoded_.constFind(nId); it != decoded_.constEnd())
        return *it;
    SharedPicture picture;
    if (const auto it = encoded_.constFind(nId); it != encoded_.constEnd()) {
        QByteArray png = QByteArray::fromBase64(*it);
        encoded_.erase(it);
        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "PNG");
        picture = Decode(reader);
    }
    decoded_.insert(nId, picture);
    return picture;
}

SharedPicture PictureReader::File(const QString& qstrPath)
{
    const QFileInfo info(qstrPath);
    // Only regular files: reading a named pipe or a device named by a hostile
    // file would block the program or never end.
    if (!info.isFile())
        return SharedPicture();
    const QString qstrKey = info.absoluteFilePath();
    if (const auto it = files_.constFind(qstrKey); it != files_.constEnd())
        return *it;
    QImageReader reader(qstrKey);
    const SharedPicture picture = Decode(reader);
    files_.insert(qstrKey, picture);
    return picture;
}

// The size is read from the picture's header first, so a picture that would
// break the budget is never decoded.
SharedPicture PictureReader::Decode(QImageReader& reader)
{
    const QSize size = reader.size();
    const qint64 nBytes = size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
    if (nDecodedBytes_ + nBytes > BudgetBytes) {
        bOverBudget_ = true;
        return SharedPicture();
    }
    QImage image = reader.read();
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return SharedPicture();
    // Counted as decoded, whatever the header said.
    nDecodedBytes_ += image.sizeInBytes();
    if (nDecodedBytes_ > BudgetBytes) {
        bOverBudget_ = true;
        return SharedPicture();
    }
    const auto* pBits = image.constBits();
    SharedPicture picture;
    picture.pixels = std::make_shared<const std::vector<unsigned char>>(pBits, pBits + image.sizeInBytes());
    picture.nWidth = image.width();
    picture.nHeight = image.height();
    return picture;
}
