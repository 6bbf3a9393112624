/*
 * Gives the driver tests a renderer tied to the fixture's model, plain colours to draw with, and
 * pixel checks on the images that result. A test draws, takes a QImage and asks whether pixels are
 * clear, close to a colour, or how many carry ink.
 */
#pragma once

#include "support/ModelTestSupport.h"

#include "drivers/QTPainter.h"

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <memory>

namespace Quenmar::Savric::Support {

inline constexpr Color red = 0xFFFF0000;
inline constexpr Color green = 0xFF00FF00;
inline constexpr Color blue = 0xFF0000FF;
inline constexpr Color white = 0xFFFFFFFF;

// A model with a fresh map and the node renderer the view would make.
class QTDriverTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The base set-up has to run first, because the renderer is built on pModel_.
        pRenderer_ = std::make_unique<QTPainter>(pModel_.get(), &viewImage_);
    }

    // Only full transparency counts as clear, so a faint antialiased pixel is ink.
    static bool IsClear(const QImage& image, int nX, int nY) { return qAlpha(image.pixel(nX, nY)) == 0; }
    // Channels within a small distance: antialiasing and blending shift them a little.
    static bool IsNear(const QImage& image, int nX, int nY, Color color, int nTolerance = 8)
    {
        const QColor actual = QColor::fromRgba(image.pixel(nX, nY));
        const QColor expected = QColor::fromRgba(color);
        return std::abs(actual.red() - expected.red()) <= nTolerance &&
               std::abs(actual.green() - expected.green()) <= nTolerance &&
               std::abs(actual.blue() - expected.blue()) <= nTolerance &&
               std::abs(actual.alpha() - expected.alpha()) <= nTolerance;
    }
    static int InkCount(const QImage& image)
    {
        int nInk = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                nInk += IsClear(image, x, y) ? 0 : 1;
        return nInk;
    }

    // Declared before pRenderer_, so it is destroyed after the renderer that was given its
    // address.
    QImage viewImage_{8, 8, QImage::Format_ARGB32};
    std::unique_ptr<QTPainter> pRenderer_;
};

} // namespace Quenmar::Savric::Support
