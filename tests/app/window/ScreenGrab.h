#pragma once

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace Quenmar::Savric::Support {

// What the X server shows in the widget's area, in device pixels: read back
// from the screen, so only what really reached the window system counts.
inline QImage OnScreen(QWidget* pWidget)
{
    const QPoint origin = pWidget->mapToGlobal(QPoint(0, 0)) - pWidget->screen()->geometry().topLeft();
    const QPixmap shot = pWidget->screen()->grabWindow(0, origin.x(), origin.y(), pWidget->width(), pWidget->height());
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ between the two images where they overlap, plus those
// only one of them has.
inline int DifferingPixels(const QImage& a, const QImage& b)
{
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    const int nWidth = std::min(first.width(), second.width());
    const int nHeight = std::min(first.height(), second.height());
    int nDiffering = first.width() * first.height() + second.width() * second.height() - 2 * nWidth * nHeight;
    for (int y = 0; y < nHeight; ++y) {
        const auto* pFirst = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* pSecond = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < nWidth; ++x)
            nDiffering += (pFirst[x] & 0xFFFFFF) != (pSecond[x] & 0xFFFFFF);
    }
    return nDiffering;
}

} // namespace Quenmar::Savric::Support
