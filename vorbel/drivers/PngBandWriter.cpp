#include "drivers/PngBandWriter.h"

#include "base/Assert.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QtEndian>

#include <emmintrin.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// The pixels of one piece, compressed by one thread: a band of the largest
// size the map picture draws keeps eight threads busy.
constexpr qint64 kPiecePixels = qint64(1) << 20;
constexpr int kMostThreads = 8;

int CompressingThreads()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(kMostThreads)));
}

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

// Sets the row's pixels to nBlank, storing only those that differ: most of
// a map's picture is its background, and so most of the row's memory is
// only read, not written back.
void Clear(std::uint32_t* pRow, int nWidth, QRgb nBlank)
{
    const __m128i blank = _mm_set1_epi32(int(nBlank));
    int x = 0;
    for (; x + 16 <= nWidth; x += 16) {
        auto* pSixteen = reinterpret_cast<__m128i*>(pRow + x);
        const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(pSixteen), blank),
                                                         _mm_cmpeq_epi32(_mm_loadu_si128(pSixteen + 1), blank)),
                                           _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(pSixteen + 2), blank),
                                                         _mm_cmpeq_epi32(_mm_loadu_si128(pSixteen + 3), blank)));
        if (_mm_movemask_epi8(same) != 0xFFFF)
            for (int i = 0; i < 4; ++i)
                _mm_storeu_si128(pSixteen + i, blank);
    }
    for (; x < nWidth; ++x)
        pRow[x] = nBlank;
}

// The rows are cleared as soon as they are compressed, while they are still
// in the cache: the band comes back blank for the next drawing.
void Compress(DeflatePiece& piece, uchar* pBits, qsizetype nBytesPerLine, int nWidth, int nCount, QRgb nBlank)
{
    piece.Start();
    for (int y = 0; y < nCount; ++y) {
        auto* pRow = reinterpret_cast<std::uint32_t*>(pBits + y * nBytesPerLine);
        piece.AddRow(pRow);
        Clear(pRow, nWidth, nBlank);
    }
    piece.Close();
}

} // namespace

PngBandWriter::PngBandWriter(QIODevice& out, int nWidth, int nHeight, bool bAlpha, double rDotsPerInch)
    : out_(out), nWidth_(nWidth), nHeight_(nHeight), bAlpha_(bAlpha), team_(CompressingThreads())
{
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (out_.write(kSignature, 8) != 8) {
        Fail(out_.errorString());
        return;
    }
    QByteArray header = BigEndian32(quint32(nWidth_)) + BigEndian32(quint32(nHeight_));
    // 8 bits per sample; colour type 6 is RGBA, 2 is RGB; deflate, adaptive filters, no interlace.
    header.append(char(8)).append(char(bAlpha_ ? 6 : 2)).append(char(0)).append(char(0)).append(char(0));
    const quint32 nPerMetre = quint32(std::lround(rDotsPerInch / 0.0254));
    const QByteArray physical = BigEndian32(nPerMetre) + BigEndian32(nPerMetre) + QByteArray(1, char(1));
    // The image data starts with the zlib header: deflate, fastest.
    if (WriteChunk("IHDR", header) && WriteChunk("pHYs", physical))
        WriteChunk("IDAT", QByteArray("\x78\x01", 2));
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
    uLong nCrc = crc32(0, reinterpret_cast<const Bytef*>(pszType), 4);
    nCrc = crc32_z(nCrc, reinterpret_cast<const Bytef*>(data.constData()), z_size_t(data.size()));
    const QByteArray length = BigEndian32(quint32(data.size()));
    const QByteArray crc = BigEndian32(quint32(nCrc));
    if (out_.write(length) != 4 || out_.write(pszType, 4) != 4 || out_.write(data) != data.size() ||
        out_.write(crc) != 4)
        return Fail(out_.errorString());
    return true;
}

bool PngBandWriter::AddRows(QImage& band, QRgb nBlank)
{
    // The band before is written, or why it could not be.
    team_.Wait();
    if (!qstrError_.isEmpty())
        return false;
    if (band.width() != nWidth_ || nRowsWritten_ + band.height() > nHeight_ ||
        !SAVRIC_CHECK(band.format() == QImage::Format_ARGB32_Premultiplied))
        return Fail(Tr("the image could not be written"));
    // Taken once here: the threads share the band's pixels without detaching it.
    uchar* pBits = band.bits();
    const qsizetype nBytesPerLine = band.bytesPerLine();
    const int nHeight = band.height();
    const int nPieceRows = int(std::max<qint64>(1, kPiecePixels / nWidth_));
    const int nPieces = (nHeight + nPieceRows - 1) / nPieceRows;
    while (pieces_.size() < std::size_t(nPieces))
        pieces_.emplace_back(nWidth_, bAlpha_);
    team_.Start(
        nPieces,
        [this, pBits, nBytesPerLine, nHeight, nPieceRows, nBlank](int nPiece) {
            const int nTop = nPiece * nPieceRows;
            Compress(pieces_[std::size_t(nPiece)], pBits + nTop * nBytesPerLine, nBytesPerLine, nWidth_,
                     std::min(nPieceRows, nHeight - nTop), nBlank);
        },
        [this, nPieces] { WritePieces(nPieces); });
    nRowsWritten_ += nHeight;
    return true;
}

void PngBandWriter::WritePieces(int nPieces)
{
    for (int i = 0; i < nPieces && qstrError_.isEmpty(); ++i) {
        const DeflatePiece& piece = pieces_[std::size_t(i)];
        WriteChunk("IDAT", piece.Bytes());
        nAdler_ = std::uint32_t(adler32_combine(nAdler_, piece.Adler(), z_off_t(piece.Length())));
    }
}

bool PngBandWriter::Finish()
{
    team_.Wait();
    if (!qstrError_.isEmpty())
        return false;
    if (nRowsWritten_ != nHeight_)
        return Fail(Tr("the image could not be written"));
    return WriteChunk("IDAT", DeflatePiece::StreamEnd(nAdler_)) && WriteChunk("IEND", QByteArray());
}
