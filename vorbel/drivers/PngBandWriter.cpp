#include "drivers/PngBandWriter.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QtEndian>

#include <array>
#include <cmath>

namespace {

// IDAT chunks of this size keep the compressed stream's buffer small.
constexpr qsizetype kChunkBytes = 1 << 18;
// Each row is filtered by its left neighbour ("Sub"): the long runs of one
// colour a map leaves between its nodes become runs of zeros, which the
// fastest compression level packs nearly as well as the slow ones.
constexpr uchar kSubFilter = 1;

QByteArray BigEndian32(quint32 nValue)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(nValue, bytes.data());
    return bytes;
}

QString Tr(const char* pszText)
{
    return QCoreApplication::translate("MapFormats", pszText);
}

} // namespace

PngBandWriter::PngBandWriter(QIODevice& out, int nWidth, int nHeight, bool bAlpha, double rDotsPerInch)
    : out_(out), nWidth_(nWidth), nHeight_(nHeight), bAlpha_(bAlpha)
{
    if (deflateInit(&stream_, Z_BEST_SPEED) != Z_OK) {
        Fail(Tr("the image could not be compressed"));
        return;
    }
    bStreamOpen_ = true;
    static constexpr std::array<char, 8> kSignature{'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    if (out_.write(kSignature.data(), kSignature.size()) != qint64(kSignature.size())) {
        Fail(out_.errorString());
        return;
    }
    QByteArray header = BigEndian32(quint32(nWidth_)) + BigEndian32(quint32(nHeight_));
    // 8 bits per sample; colour type 6 is RGBA, 2 is RGB; deflate, adaptive filters, no interlace.
    header.append(char(8)).append(char(bAlpha_ ? 6 : 2)).append(char(0)).append(char(0)).append(char(0));
    const quint32 nPerMetre = quint32(std::lround(rDotsPerInch / 0.0254));
    const QByteArray physical = BigEndian32(nPerMetre) + BigEndian32(nPerMetre) + QByteArray(1, char(1));
    if (WriteChunk("IHDR", header))
        WriteChunk("pHYs", physical);
}

PngBandWriter::~PngBandWriter()
{
    if (bStreamOpen_)
        deflateEnd(&stream_);
}

bool PngBandWriter::Fail(const QString& qstrReason)
{
    if (qstrError_.isEmpty())
        qstrError_ = qstrReason;
    return false;
}

bool PngBandWriter::WriteChunk(const char* pszType, const QByteArray& data)
{
    if (!qstrError_.isEmpty())
        return false;
    QByteArray chunk = BigEndian32(quint32(data.size()));
    chunk.append(pszType, 4).append(data);
    const uLong nCrc = crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()) + 4, uInt(chunk.size() - 4));
    chunk.append(BigEndian32(quint32(nCrc)));
    if (out_.write(chunk) != chunk.size())
        return Fail(out_.errorString());
    return true;
}

bool PngBandWriter::Deflate(const uchar* pData, qsizetype nSize, int nFlush)
{
    stream_.next_in = const_cast<Bytef*>(pData);
    stream_.avail_in = uInt(nSize);
    do {
        const qsizetype nHad = compressed_.size();
        compressed_.resize(kChunkBytes);
        stream_.next_out = reinterpret_cast<Bytef*>(compressed_.data()) + nHad;
        stream_.avail_out = uInt(kChunkBytes - nHad);
        const int nResult = deflate(&stream_, nFlush);
        if (nResult == Z_STREAM_ERROR)
            return Fail(Tr("the image could not be compressed"));
        compressed_.resize(kChunkBytes - stream_.avail_out);
        const bool bDone = nFlush == Z_FINISH ? nResult == Z_STREAM_END : stream_.avail_in == 0;
        if (compressed_.size() == kChunkBytes || (bDone && nFlush == Z_FINISH && !compressed_.isEmpty())) {
            if (!WriteChunk("IDAT", compressed_))
                return false;
            compressed_.clear();
        }
        if (bDone && stream_.avail_out != 0)
            return true;
    } while (true);
}

bool PngBandWriter::AddRows(const QImage& band)
{
    if (!qstrError_.isEmpty())
        return false;
    if (band.width() != nWidth_ || nRowsWritten_ + band.height() > nHeight_)
        return Fail(Tr("the image could not be written"));
    const QImage rows = band.convertToFormat(bAlpha_ ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int nBytesPerPixel = bAlpha_ ? 4 : 3;
    const qsizetype nRowBytes = qsizetype(nWidth_) * nBytesPerPixel;
    row_.resize(nRowBytes + 1);
    uchar* pOut = reinterpret_cast<uchar*>(row_.data());
    pOut[0] = kSubFilter;
    for (int y = 0; y < rows.height(); ++y) {
        const uchar* pIn = rows.constScanLine(y);
        for (qsizetype i = 0; i < nBytesPerPixel; ++i)
            pOut[1 + i] = pIn[i];
        for (qsizetype i = nBytesPerPixel; i < nRowBytes; ++i)
            pOut[1 + i] = uchar(pIn[i] - pIn[i - nBytesPerPixel]);
        if (!Deflate(pOut, row_.size(), Z_NO_FLUSH))
            return false;
    }
    nRowsWritten_ += rows.height();
    return true;
}

bool PngBandWriter::Finish()
{
    if (!qstrError_.isEmpty())
        return false;
    if (nRowsWritten_ != nHeight_)
        return Fail(Tr("the image could not be written"));
    return Deflate(nullptr, 0, Z_FINISH) && WriteChunk("IEND", QByteArray());
}
