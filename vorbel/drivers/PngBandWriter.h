#pragma once

#include "drivers/DeflatePiece.h"
#include "drivers/ThreadTeam.h"

#include <QByteArray>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

class QIODevice;
class QImage;

// Writes a PNG file a band of rows at a time, so that a picture larger than
// one image may hold (or than memory holds at once) can still be written:
// each band is filtered and compressed as it arrives, in pieces on several
// threads (see DeflatePiece), and only the file grows. Pixels are 8-bit RGB,
// or RGBA when the picture has alpha. Any PNG reader decodes the result.
class PngBandWriter {
public:
    // The resolution is stored so that the picture prints at its size.
    PngBandWriter(QIODevice& out, int nWidth, int nHeight, bool bAlpha, double rDotsPerInch);
    PngBandWriter(const PngBandWriter&) = delete;
    PngBandWriter& operator=(const PngBandWriter&) = delete;

    // Appends the band's rows below those written so far; the band is as wide
    // as the picture, in Qt's premultiplied ARGB format. The rows are
    // compressed and written on the writer's threads while the caller goes on
    // (drawing the next band elsewhere): the band's pixels and the output
    // device must stay untouched until the next call of AddRows or Finish
    // returns. By then the band's rows are filled with nBlank (premultiplied),
    // ready for drawing again: clearing a band is shared out among the
    // compressing threads too. A failure to write the band before is
    // reported here.
    bool AddRows(QImage& band, QRgb nBlank);
    // Writes the rest of the file once every row was added.
    bool Finish();
    // Why the last call failed.
    const QString& ErrorString() const { return qstrError_; }

private:
    bool Fail(const QString& qstrReason);
    bool WriteChunk(const char* pszType, const QByteArray& data);
    // Writes the band's pieces in order, on the thread that compressed the last.
    void WritePieces(int nPieces);

    QIODevice& out_;
    int nWidth_;
    int nHeight_;
    bool bAlpha_;
    int nRowsWritten_ = 0;
    // The Adler-32 sum of the rows compressed so far, as the zlib format ends with.
    std::uint32_t nAdler_ = 1;
    // The pieces a band is compressed in, kept for the next band with their memory.
    std::vector<DeflatePiece> pieces_;
    QString qstrError_;
    // Last: the threads end before what they work on goes.
    ThreadTeam team_;
};
