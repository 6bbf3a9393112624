// The banded PNG writer: pictures written band by band, each compressed in
// pieces on several threads, read back by a strict independent reader of the
// file's structure and zlib stream (Python's zlib) and decoded by libpng.
#include "support/AppTestSupport.h"

#include "drivers/PngBandWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

class PngBandWriterTest : public Quenmar::Savric::Support::AppTest {
protected:
    // What the strict reader says of the file: "WIDTH HEIGHT COLOUR_TYPE", or its fault.
    QString StrictRead(const QByteArray& png)
    {
        const QString strFile = dir_.filePath(QStringLiteral("picture.png"));
        QFile file(strFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
        file.close();
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(VORBEL_SOURCE_DIR "/tests/support/png-stream.py"), strFile});
        process.waitForFinished(60000);
        const QString strOut = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        return process.exitCode() == 0 ? strOut.trimmed() : QStringLiteral("fault: ") + strOut;
    }

    QTemporaryDir dir_;
};

enum class Rows { Blank, Noise, Runs, Repeat };

// A picture whose rows cycle through blank ones, noise (every pixel differs
// from its neighbour), runs of a few pixels and repeats of the row above; with
// alpha the pixels are partly transparent.
QImage Picture(int nWidth, int nHeight, bool bAlpha, QRgb nBlank)
{
    QImage image(nWidth, nHeight, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(nWidth * 31 + nHeight);
    const auto Pixel = [&] {
        const QRgb nColour = random.generate() | (bAlpha ? 0 : 0xFF000000);
        return qPremultiply(nColour);
    };
    for (int y = 0; y < nHeight; ++y) {
        auto* pRow = reinterpret_cast<QRgb*>(image.scanLine(y));
        switch (Rows((y / 7) % 4)) {
        case Rows::Blank:
            std::fill_n(pRow, nWidth, nBlank);
            break;
        case Rows::Noise:
            std::generate_n(pRow, nWidth, Pixel);
            break;
        case Rows::Runs:
            for (int x = 0; x < nWidth;) {
                const int nRun = 1 + int(random.bounded(300));
                std::fill_n(pRow + x, std::min(nRun, nWidth - x), Pixel());
                x += nRun;
            }
            break;
        case Rows::Repeat:
            std::copy_n(reinterpret_cast<const QRgb*>(image.constScanLine(std::max(0, y - 1))), nWidth, pRow);
            break;
        }
    }
    return image;
}

struct Case {
    const char* pszName;
    int nWidth;
    bool bAlpha;
    // The heights of the bands, top to bottom.
    std::vector<int> vBands;
};

// Bands of more than a megapixel are compressed in several pieces that must
// join into one stream; narrow and one-pixel pictures take a row per piece
// or a piece per band.
TEST_F(PngBandWriterTest, BandsInPiecesJoinIntoOneValidStreamOfTheSamePixels)
{
    const std::vector<Case> cases = {
        {"rgb in pieces", 1000, false, {2500, 1700, 3}},
        {"rgba in pieces", 900, true, {2400, 1, 1300}},
        {"one band", 37, true, {200}},
        {"one pixel wide", 1, false, {5, 9}},
        {"wide rows", 300000, true, {4, 3}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pszName);
        const int nHeight = std::accumulate(test.vBands.begin(), test.vBands.end(), 0);
        const QRgb nBlank = test.bAlpha ? 0 : qRgb(250, 240, 200);
        const QImage source = Picture(test.nWidth, nHeight, test.bAlpha, nBlank);

        QBuffer png;
        png.open(QIODevice::WriteOnly);
        PngBandWriter writer(png, test.nWidth, nHeight, test.bAlpha, 192);
        // Each band stays untouched until the writer is done with it.
        std::vector<QImage> bands;
        int nTop = 0;
        for (const int nRows : test.vBands) {
            bands.push_back(source.copy(0, nTop, test.nWidth, nRows));
            ASSERT_TRUE(writer.AddRows(bands.back(), nBlank)) << writer.ErrorString().toStdString();
            nTop += nRows;
        }
        ASSERT_TRUE(writer.Finish()) << writer.ErrorString().toStdString();
        // The bands come back blank, ready for the next drawing.
        for (const QImage& band : bands) {
            QImage blank(band.size(), band.format());
            blank.fill(nBlank);
            EXPECT_EQ(band, blank);
        }

        EXPECT_EQ(StrictRead(png.data()),
                  QStringLiteral("%1 %2 %3").arg(test.nWidth).arg(nHeight).arg(test.bAlpha ? 6 : 2));
        QImageReader::setAllocationLimit(0);
        const QImage read = QImage::fromData(png.data(), "PNG");
        ASSERT_EQ(read.size(), source.size());
        EXPECT_NEAR(read.dotsPerMeterX() * 0.0254, 192, 1);
        int nDiffering = 0;
        for (int y = 0; y < nHeight; ++y)
            for (int x = 0; x < test.nWidth; ++x)
                nDiffering += read.pixel(x, y) != qUnpremultiply(source.pixel(x, y)) ? 1 : 0;
        EXPECT_EQ(nDiffering, 0);
    }
}

TEST_F(PngBandWriterTest, RowsThatDoNotFitAreRefused)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    PngBandWriter writer(png, 10, 4, false, 96);
    QImage narrow(9, 2, QImage::Format_ARGB32_Premultiplied);
    EXPECT_FALSE(writer.AddRows(narrow, 0));
    EXPECT_FALSE(writer.ErrorString().isEmpty());

    PngBandWriter second(png, 10, 4, false, 96);
    QImage rows(10, 3, QImage::Format_ARGB32_Premultiplied);
    rows.fill(Qt::white);
    EXPECT_TRUE(second.AddRows(rows, 0));
    // Too many rows, then too few for the picture.
    EXPECT_FALSE(second.AddRows(rows, 0));
    PngBandWriter third(png, 10, 4, false, 96);
    EXPECT_TRUE(third.AddRows(rows, 0));
    EXPECT_FALSE(third.Finish());
    EXPECT_FALSE(third.ErrorString().isEmpty());
}

} // namespace
