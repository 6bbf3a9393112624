/*
 * Stores each distinct picture of a map once and turns stored or named pictures back into shared
 * pixels. On writing, the constructor numbers the pictures in node order, so that Id and Write
 * agree on the numbers. On reading, Read keeps the encoded text until Picture first asks for its
 * number, while File loads from disk; both decode through one function that keeps a common count
 * of bytes against the budget.
 */
#include "files/EmbeddedPictures.h"

#include "files/MapSnapshot.h"
#include "files/XmlTag.h"
#include "files/XmlTextWriter.h"
#include "model/GlyphContent.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

using namespace Quenmar::Savric;

namespace {

// The picture's pixels as an image; null when its data does not fill it.
QImage Pixels(const MapSnapshot::Picture& picture)
{
    const int nWidth = picture.nWidth;
    const int nHeight = picture.nHeight;
    // The product is taken in 64 bits, as width times height times 4 can exceed an int.
    if (nWidth <= 0 || nHeight <= 0 || !picture.pixels ||
        static_cast<qint64>(picture.pixels->size()) < qint64(nWidth) * nHeight * 4)
        return QImage();
    // The image wraps the snapshot's memory without copying it, so it must not outlive the
    // picture's pixels.
    return QImage(picture.pixels->data(), nWidth, nHeight, nWidth * 4, QImage::Format_ARGB32);
}

// What makes two pictures equal: their size and pixels.
QByteArray Key(const MapSnapshot::Picture& picture)
{
    // The size is part of the key because 2 x 8 and 4 x 4 pictures can hold the same 64 bytes.
    QByteArray key = QByteArray::number(picture.nWidth) + 'x' + QByteArray::number(picture.nHeight) + ':';
    key.append(reinterpret_cast<const char*>(picture.pixels->data()), static_cast<qsizetype>(picture.pixels->size()));
    return key;
}

} // namespace

PictureWriter::PictureWriter(const MapSnapshot& snapshot,
                             const std::vector<std::pair<std::uint32_t, std::uint32_t>>& vOrder)
    : snapshot_(snapshot), ids_(snapshot.pictures.size(), 0)
{
    if (snapshot.pictures.empty())
        return;
    // Images that no node in vOrder refers to keep the number 0 and are not written.
    for (const auto& placed : vOrder) {
        const MapSnapshot::NodeRecord& node = snapshot.nodes[placed.first];
        for (std::uint32_t nPiece = node.nFirstPiece; nPiece < node.nFirstPiece + node.nPieces; ++nPiece)
            if (const std::int32_t nImage = snapshot.pieces[nPiece].nImage; nImage >= 0)
                Number(static_cast<std::size_t>(nImage));
    }
}

void PictureWriter::Number(std::size_t nImage)
{
    const MapSnapshot::Picture& picture = snapshot_.pictures[nImage];
    if (Pixels(picture).isNull())
        return;
    // Images sharing their pixels are one picture without comparing them.
    int& nShared = byData_[picture.pixels->data()];
    // A new map entry starts at 0, which means not numbered yet, as numbers start at 1. The costly
    // key of all pixels is thus built once per block of data.
    if (nShared == 0) {
        const QByteArray key = Key(picture);
        nShared = byPixels_.value(key);
        if (nShared == 0) {
            firsts_.push_back(nImage);
            // The size after the push is the number: the picture at index 0 gets 1, which Write
            // reproduces as i + 1.
            nShared = static_cast<int>(firsts_.size());
            byPixels_.insert(key, nShared);
        }
    }
    ids_[nImage] = nShared;
}

void PictureWriter::Write(XmlTextWriter& writer) const
{
    for (std::size_t i = 0; i < firsts_.size(); ++i) {
        const MapSnapshot::Picture& picture = snapshot_.pictures[firsts_[i]];
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        Pixels(picture).save(&buffer, "PNG");
        writer.StartElement(QLatin1StringView("picture"));
        writer.Attribute(QLatin1StringView("id"), static_cast<qint64>(i + 1));
        writer.Attribute(QLatin1StringView("width"), picture.nWidth);
        writer.Attribute(QLatin1StringView("height"), picture.nHeight);
        writer.Characters(QString::fromLatin1(png.toBase64()));
        writer.EndElement();
    }
}

void PictureReader::Read(const XmlAttributes& attributes, const QString& qstrData)
{
    bool bOk = false;
    const int nId = attributes.value(QLatin1String("id")).toInt(&bOk);
    // The first element with a number wins; later ones with the same number are ignored while it
    // is waiting to be decoded.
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
        // The encoded text is dropped once it is converted, so it does not stay in memory beside
        // the pixels.
        encoded_.erase(it);
        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "PNG");
        picture = Decode(reader);
    }
    // A null result is stored too, so bad data or an unknown number is not tried again for each
    // image that refers to it.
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
    // The absolute path is the key, so a relative and an absolute name of one file share an entry.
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
    // An unknown size counts as 0 here and is caught by the second check, after decoding. A 10000
    // x 10000 picture needs 400000000 bytes, which fits the budget of 536870912 once but not
    // twice.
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
    // The bytes stay counted even though the picture is dropped, so from here on each further
    // Decode fails at the first check.
    if (nDecodedBytes_ > BudgetBytes) {
        bOverBudget_ = true;
        return SharedPicture();
    }
    const auto* pBits = image.constBits();
    SharedPicture picture;
    // The pixels are copied into a vector of their own because the image's memory goes when this
    // function returns.
    picture.pixels = std::make_shared<const std::vector<unsigned char>>(pBits, pBits + image.sizeInBytes());
    picture.nWidth = image.width();
    picture.nHeight = image.height();
    return picture;
}
