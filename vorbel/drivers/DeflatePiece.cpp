#include "drivers/DeflatePiece.h"

#include <QColor>
#include <QtEndian>

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace {

// Each row is filtered by its left neighbour ("Sub").
constexpr std::uint8_t kSubFilter = 1;
constexpr std::uint64_t kAdlerBase = 65521;
// Pixels summed before the Adler-32 sums are reduced: they stay far from overflow.
constexpr int kAdlerRun = 4096;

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
constexpr int kEndOfBlock = 256;

} // namespace

DeflatePiece::DeflatePiece(int nWidth, bool bAlpha) : nWidth_(nWidth), bAlpha_(bAlpha)
{
    Start();
}

void DeflatePiece::Start()
{
    nBitBuffer_ = 0;
    nBitCount_ = 0;
    nCompressed_ = 0;
    nAdlerA_ = 1;
    nAdlerB_ = 0;
    nLength_ = 0;
    Reserve();
    // A block of fixed codes, not the last.
    Bits(0, 1);
    Bits(1, 2);
}

void DeflatePiece::Reserve()
{
    // A pixel's codes take less than 8 bytes; the stream writes 4 at a time.
    const qsizetype nNeeded = nCompressed_ + qsizetype(nWidth_) * 8 + 64;
    if (compressed_.size() < nNeeded)
        compressed_.resize(std::max(nNeeded, compressed_.size() * 2));
}

inline void DeflatePiece::Bits(std::uint32_t nCode, int nLength)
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

inline void DeflatePiece::Literal(std::uint8_t nByte)
{
    const FixedCodes::Code& code = kCodes.symbols[nByte];
    Bits(code.nBits, code.nLength);
    nAdlerA_ += nByte;
    nAdlerB_ += nAdlerA_;
}

inline void DeflatePiece::Literals(const std::uint8_t* pBytes, int nCount)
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

void DeflatePiece::Zeros(std::int64_t nBytes)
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

void DeflatePiece::AddRow(const std::uint32_t* pPixels)
{
    Reserve();
    const int nBytesPerPixel = bAlpha_ ? 4 : 3;
    nLength_ += 1 + std::int64_t(nWidth_) * nBytesPerPixel;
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
        // Most pixels repeat their neighbour: compared sixteen, then four at a time.
        int nEnd = x + 1;
        const __m128i four = _mm_set1_epi32(int(nPixel));
        for (; nEnd + 16 <= nWidth_; nEnd += 16) {
            const auto* pNext = reinterpret_cast<const __m128i*>(pPixels + nEnd);
            const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(pNext), four),
                                                             _mm_cmpeq_epi32(_mm_loadu_si128(pNext + 1), four)),
                                               _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(pNext + 2), four),
                                                             _mm_cmpeq_epi32(_mm_loadu_si128(pNext + 3), four)));
            if (_mm_movemask_epi8(same) != 0xFFFF)
                break;
        }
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

void DeflatePiece::Close()
{
    Reserve();
    const FixedCodes::Code& end = kCodes.symbols[kEndOfBlock];
    Bits(end.nBits, end.nLength);
    // An empty stored block (not the last) brings the stream to a whole byte.
    Bits(0, 3);
    for (; nBitCount_ > 0; nBitCount_ -= 8, nBitBuffer_ >>= 8)
        compressed_[nCompressed_++] = char(nBitBuffer_ & 0xFF);
    nBitCount_ = 0;
    nBitBuffer_ = 0;
    static constexpr char kEmptyStored[] = {'\0', '\0', '\xFF', '\xFF'};
    std::memcpy(compressed_.data() + nCompressed_, kEmptyStored, 4);
    nCompressed_ += 4;
}

std::uint32_t DeflatePiece::Adler() const
{
    return std::uint32_t((nAdlerB_ % kAdlerBase) << 16 | (nAdlerA_ % kAdlerBase));
}

QByteArray DeflatePiece::StreamEnd(std::uint32_t nAdler)
{
    // The last block: fixed codes holding only their end (ten bits, padded).
    QByteArray bytes("\x03\x00", 2);
    bytes.resize(6);
    qToBigEndian(nAdler, bytes.data() + 2);
    return bytes;
}
