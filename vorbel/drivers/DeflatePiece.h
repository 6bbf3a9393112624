#pragma once

#include <QByteArray>

#include <cstdint>

// One piece of a PNG's deflate stream: rows of pixels filtered by their left
// neighbour ("Sub") and compressed with deflate's fixed codes.
//
// A map's picture is mostly runs of one colour between its nodes, and large
// ones have a billion pixels, too many for a general compressor to go through
// in the time a user waits. The filter turns each run into zeros, and each
// run becomes a few back-references found by comparing whole pixels; each
// other byte is a literal.
//
// A piece refers to nothing before it and ends on a whole byte, so pieces
// compressed on several threads join by plain concatenation; their Adler-32
// sums join with zlib's adler32_combine.
class DeflatePiece {
public:
    // Pixels are premultiplied ARGB (Qt's ARGB32_Premultiplied), written as
    // RGBA with bAlpha, else as RGB.
    DeflatePiece(int nWidth, bool bAlpha);

    // Starts the piece afresh, keeping the memory it had.
    void Start();
    // Appends one row of nWidth pixels.
    void AddRow(const std::uint32_t* pPixels);
    // Closes the piece's block and pads it to a whole byte.
    void Close();

    // The compressed bytes; whole once closed.
    QByteArray Bytes() const { return QByteArray::fromRawData(compressed_.constData(), nCompressed_); }
    // The Adler-32 sum and the length of the uncompressed bytes.
    std::uint32_t Adler() const;
    std::int64_t Length() const { return nLength_; }

    // The bytes that end a stream of pieces: an empty final block, then the
    // Adler-32 sum of all that was compressed.
    static QByteArray StreamEnd(std::uint32_t nAdler);

private:
    void Literal(std::uint8_t nByte);
    void Literals(const std::uint8_t* pBytes, int nCount);
    // nBytes filtered zeros: the pixels repeat their left neighbour.
    void Zeros(std::int64_t nBytes);
    void Bits(std::uint32_t nCode, int nLength);
    // Room for the longest row's codes.
    void Reserve();

    int nWidth_;
    bool bAlpha_;
    // The deflate bit stream: bits not yet whole bytes, and the bytes.
    std::uint64_t nBitBuffer_ = 0;
    int nBitCount_ = 0;
    QByteArray compressed_;
    qsizetype nCompressed_ = 0;
    std::uint64_t nAdlerA_ = 1;
    std::uint64_t nAdlerB_ = 0;
    std::int64_t nLength_ = 0;
};
