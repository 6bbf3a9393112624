#pragma once

#include <QByteArray>
#include <QString>

#include <zlib.h>

class QIODevice;
class QImage;

// Writes a PNG file a band of rows at a time, so that a picture larger than
// one image may hold (or than memory holds at once) can still be written:
// each band is filtered and compressed as it arrives, and only the compressed
// stream grows. Pixels are 8-bit RGB, or RGBA when the picture has alpha.
class PngBandWriter {
public:
    // The resolution is stored so that the picture prints at its size.
    PngBandWriter(QIODevice& out, int nWidth, int nHeight, bool bAlpha, double rDotsPerInch);
    ~PngBandWriter();
    PngBandWriter(const PngBandWriter&) = delete;
    PngBandWriter& operator=(const PngBandWriter&) = delete;

    // Appends the band's rows below those written so far; the band is as
    // wide as the picture, in any format (it is converted).
    bool AddRows(const QImage& band);
    // Writes the end of the file once every row was added.
    bool Finish();
    // Why the last call failed.
    const QString& ErrorString() const { return qstrError_; }

private:
    bool Fail(const QString& qstrReason);
    bool WriteChunk(const char* pszType, const QByteArray& data);
    // Compresses the bytes (with flush, the end of the stream) into IDAT chunks.
    bool Deflate(const uchar* pData, qsizetype nSize, int nFlush);

    QIODevice& out_;
    int nWidth_;
    int nHeight_;
    bool bAlpha_;
    int nRowsWritten_ = 0;
    z_stream stream_{};
    bool bStreamOpen_ = false;
    QByteArray compressed_;
    QByteArray row_;
    QString qstrError_;
};
