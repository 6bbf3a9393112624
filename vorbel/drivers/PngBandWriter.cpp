#include "drivers/PngBandWriter.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QtEndian>

#include <emmintrin.h>
#include <zlib.h>

#include <cmath>
#include <cstring>

namespace {

// IDAT chunks of about this size keep the compressed bytes held small.
constexpr qsizetype kChunkBytes = 1 << 18;
// Each row is filtered by its left neighbour ("Sub").
constexpr std::uint8_t kSubFilter = 1;
constexpr std::uint64_t kAdlerBase = 65521;
// Literals summed before the Adler-32 sums are reduced: they stay far from overflow.
constexpr int kAdlerRun = 4096;

QByteArray BigEndian32(quint32 nValue)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(nValue, bytes.data());
    return bytes;
}

constexpr std::uint32_t Reversed(std::uint32_t nCode, int nLength)
{
    std::uint32_t nOut = 0;
    for (int i = 0; i < nLength; ++i, nCode >>= 1)
        nOut = (nOut << 1) | (nCode & 1);
    return nOut;
}

// Deflate's fixed codes: the literal/length alphabet and the lengths of
// back-references, each code already bit-reversed as the stream sends it.
struct FixedCodes {
    struct Code {
        std::uint32_t nBits;
        int nLength;
    };
    Code symbols[288]{};
    // For lengths 3 to 258: the code and its extra bits, as one bit string.
    Code lengths[259]{};

    constexpr FixedCodes()
    {
        for (int i = 0; i < 288; ++i) {
            const int nLength = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
            const int nCode = i < 144 ? 0x30 + i : i < 256 ? 0x190 + i - 144 : i < 280 ? i - 256 : 0xC0 + i - 280;
            symbols[i] = {Reversed(std::uint32_t(nCode), nLength), nLength};
        }
        constexpr int kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (int nLength = 3; nLength <= 258; ++nLength) {
            int i = nLength == 258 ? 28 : 27;
            while (kBase[i] > nLength)
                --i;
            const Code& symbol = symbols[257 + i];
            const auto nExtra = std::uint32_t(nLength - kBase[i]);
            lengths[nLength] = {symbol.nBits | (nExtra << symbol.nLength), symbol.nLength + kExtra[i]};
        }
    }
};

constexpr FixedCodes kCodes;

QString Tr(const char* pszText)
{
    return QCoreApplication::translate("MapFormats", pszText);
}

} // namespace

PngBandWriter::PngBandWriter(QIODevice& out, int nWidth, int nHeight, bool bAlpha, double rDotsPerInch)
    : out_(out), nWidth_(nWidth), nHeight_(nHeight), bAlpha_(bAlpha)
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
    if (WriteChunk("IHDR", header))
        WriteChunk("pHYs", physical);
    // Room for a chunk and the longest row's codes beyond it.
    compressed_.resize(kChunkBytes + qsizetype(nWidth_) * 8 + 64);
    // The zlib header (deflate, fastest), then one final block of fixed codes.
    Bits(0x0178, 16);
    Bits(1, 1);
    Bits(1, 2);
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

void PngBandWriter::Bits(std::uint32_t nCode, int nLength)
{
    nBitBuffer_ |= std::uint64_t(nCode) << nBitCount_;
    nBitCount_ += nLength;
    if (nBitCount_ >= 32) {
        const quint32 nWord = qToLittleEndian(quint32(nBitBuffer_));
        std::memcpy(compressed_.data() + nCompressed_, &nWord, 4);
        nCompressed_ += 4;
        nBitBuffer_ >>= 32;
        nBitCount_ -= 32;
    }
}

void PngBandWriter::Literal(std::uint8_t nByte)
{
    const FixedCodes::Code& code = kCodes.symbols[nByte];
    Bits(code.nBits, code.nLength);
    nAdlerA_ += nByte;
    nAdlerB_ += nAdlerA_;
}

void PngBandWriter::Literals(const std::uint8_t* pBytes, int nCount)
{
    // Two bytes' codes (at most 18 bits) go into the stream at once.
    int i = 0;
    for (; i + 1 < nCount; i += 2) {
        const FixedCodes::Code& first = kCodes.symbols[pBytes[i]];
        const FixedCodes::Code& second = kCodes.symbols[pBytes[i + 1]];
        Bits(first.nBits | second.nBits << first.nLength, first.nLength + second.nLength);
        nAdlerA_ += pBytes[i];
        nAdlerB_ += nAdlerA_;
        nAdlerA_ += pBytes[i + 1];
        nAdlerB_ += nAdlerA_;
    }
    if (i < nCount)
        Literal(pBytes[i]);
}

void PngBandWriter::Zeros(std::int64_t nBytes)
{
    // The zeros add nothing to the first sum and the first sum once per byte to the second.
    nAdlerA_ %= kAdlerBase;
    nAdlerB_ = (nAdlerB_ % kAdlerBase + std::uint64_t(nBytes % std::int64_t(kAdlerBase)) * nAdlerA_) % kAdlerBase;
    // One zero, then copies of the byte before (distance 1: code 0 of five bits).
    const FixedCodes::Code& zero = kCodes.symbols[0];
    Bits(zero.nBits, zero.nLength);
    std::int64_t nLeft = nBytes - 1;
    while (nLeft >= 3) {
        int nLength = int(std::min<std::int64_t>(nLeft, 258));
        if (nLeft > 258 && nLeft - 258 < 3)
            nLength = int(nLeft - 3);
        const FixedCodes::Code& length = kCodes.lengths[nLength];
        Bits(length.nBits, length.nLength);
        Bits(0, 5);
        nLeft -= nLength;
    }
    for (; nLeft > 0; --nLeft)
        Bits(zero.nBits, zero.nLength);
}

void PngBandWriter::AddRow(const std::uint32_t* pPixels)
{
    const int nBytesPerPixel = bAlpha_ ? 4 : 3;
    Literal(kSubFilter);
    std::uint8_t previous[4] = {0, 0, 0, 0};
    int nSinceReduced = 0;
    for (int x = 0; x < nWidth_;) {
        const std::uint32_t nPixel = pPixels[x];
        const QRgb rgba = bAlpha_ ? qUnpremultiply(nPixel) : nPixel;
        const std::uint8_t current[4] = {std::uint8_t(qRed(rgba)), std::uint8_t(qGreen(rgba)),
                                         std::uint8_t(qBlue(rgba)), std::uint8_t(qAlpha(rgba))};
        std::uint8_t filtered[4];
        for (int i = 0; i < 4; ++i) {
            filtered[i] = std::uint8_t(current[i] - previous[i]);
            previous[i] = current[i];
        }
        Literals(filtered, nBytesPerPixel);
        if (++nSinceReduced == kAdlerRun) {
            nAdlerA_ %= kAdlerBase;
            nAdlerB_ %= kAdlerBase;
            nSinceReduced = 0;
        }
        // Most pixels repeat their neighbour: compared four at a time.
        int nEnd = x + 1;
        const __m128i four = _mm_set1_epi32(int(nPixel));
        for (; nEnd + 3 < nWidth_; nEnd += 4) {
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pPixels + nEnd));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(next, four)) != 0xFFFF)
                break;
        }
        while (nEnd < nWidth_ && pPixels[nEnd] == nPixel)
            ++nEnd;
        if (nEnd > x + 1)
            Zeros(std::int64_t(nEnd - x - 1) * nBytesPerPixel);
        x = nEnd;
    }
    nAdlerA_ %= kAdlerBase;
    nAdlerB_ %= kAdlerBase;
}

bool PngBandWriter::Flush(bool bAll)
{
    if (nCompressed_ < (bAll ? 1 : kChunkBytes))
        return true;
    if (!WriteChunk("IDAT", QByteArray::fromRawData(compressed_.constData(), nCompressed_)))
        return false;
    nCompressed_ = 0;
    return true;
}

bool PngBandWriter::AddRows(const QImage& band)
{
    if (!qstrError_.isEmpty())
        return false;
    if (band.width() != nWidth_ || nRowsWritten_ + band.height() > nHeight_)
        return Fail(Tr("the image could not be written"));
    const QImage rows = band.format() == QImage::Format_ARGB32_Premultiplied
                            ? band
                            : band.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < rows.height(); ++y) {
        AddRow(reinterpret_cast<const std::uint32_t*>(rows.constScanLine(y)));
        if (!Flush(false))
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
    const FixedCodes::Code& end = kCodes.symbols[256];
    Bits(end.nBits, end.nLength);
    // The last bits to whole bytes, then the sum.
    for (; nBitCount_ > 0; nBitCount_ -= 8, nBitBuffer_ >>= 8)
        compressed_[nCompressed_++] = char(nBitBuffer_ & 0xFF);
    nBitCount_ = 0;
    const QByteArray sum = BigEndian32(quint32((nAdlerB_ % kAdlerBase) << 16 | (nAdlerA_ % kAdlerBase)));
    std::memcpy(compressed_.data() + nCompressed_, sum.constData(), 4);
    nCompressed_ += 4;
    return Flush(true) && WriteChunk("IEND", QByteArray());
}
