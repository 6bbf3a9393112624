#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

class QIODevice;
class QImage;

// Writes a PNG file a band of rows at a time, so that a picture larger than
// one image may hold (or than memory holds at once) can still be written:
// each band is filtered and compressed as it arrives, and only the file grows.
// Pixels are 8-bit RGB, or RGBA when the picture has alpha.
//
// A map's picture is mostly runs of one colour between its nodes, and large
// ones have a billion pixels, too many for a general compressor to go through
// in the time a user waits. So the rows are filtered by their left neighbour,
// which turns each run into zeros, and compressed here with the fixed codes
// of deflate: each run becomes a few back-references found by comparing whole
// pixels, each other byte a literal. Any PNG reader decodes the result.
class PngBandWriter {
public:
    // The resolution is stored so that the picture prints at its size.
    PngBandWriter(QIODevice& out, int nWidth, int nHeight, bool bAlpha, double rDotsPerInch);
    PngBandWriter(const PngBandWriter&) = delete;
    PngBandWriter& operator=(const PngBandWriter&) = delete;

    // Appends the band's rows below those written so far; the band is as wide
    // as the picture, best in Qt's premultiplied ARGB format (others are
    // converted first).
    bool AddRows(const QImage& band);
    // Writes the end of the file once every row was added.
    bool Finish();
    // Why the last call failed.
    const QString& ErrorString() const { return qstrError_; }

private:
    bool Fail(const QString& qstrReason);
    bool WriteChunk(const char* pszType, const QByteArray& data);
    void AddRow(const std::uint32_t* pPixels);
    // The filtered bytes of one pixel that differs from its left neighbour.
    void Literals(const std::uint8_t* pBytes, int nCount);
    // nBytes filtered zeros: the pixels repeat their left neighbour.
    void Zeros(std::int64_t nBytes);
    void Literal(std::uint8_t nByte);
    void Bits(std::uint32_t nCode, int nLength);
    // Sends the compressed bytes gathered so far as an IDAT chunk once they are
    // many (or, with bAll, whatever there is).
    bool Flush(bool bAll);

    QIODevice& out_;
    int nWidth_;
    int nHeight_;
    bool bAlpha_;
    int nRowsWritten_ = 0;
    // The deflate bit stream: bits not yet whole bytes, and the bytes.
    std::uint64_t nBitBuffer_ = 0;
    int nBitCount_ = 0;
    QByteArray compressed_;
    qsizetype nCompressed_ = 0;
    // The Adler-32 sum of the uncompressed stream, as the zlib format ends with.
    std::uint64_t nAdlerA_ = 1;
    std::uint64_t nAdlerB_ = 0;
    QString qstrError_;
};
