#pragma once

#include <QColor>
#include <QRect>
#include <QTransform>

#include <vector>

class IProgress;
class Model;
class QPaintDevice;
class QTPainter;

namespace Quenmar::Savric {
class Node;
class PainterDriver;
} // namespace Quenmar::Savric

// The map as printed and exported as a picture: laid out flowing downwards,
// since paper and images run down where the view runs up, and drawn by the
// paint-device painter, so pages, PDF and images all show the same. Lives for
// one drawing: construction lays the map out for paper, destruction lays it
// out for the view again.
class MapPicture {
public:
    explicit MapPicture(Model& model);
    ~MapPicture();
    MapPicture(const MapPicture&) = delete;
    MapPicture& operator=(const MapPicture&) = delete;

    // The map's bounds in map units (pixels at the measuring resolution).
    const QRect& Bounds() const { return bounds_; }

    // Draws the map once per page, each with its transformation from map units
    // to device coordinates; a paged device (a printer) starts a new page in
    // between. An opaque background fills each page first. pProgress (may be
    // null) hears of the nodes drawn, page by page.
    void Draw(QPaintDevice& device, const std::vector<QTransform>& pages, QTPainter& nodePainter,
              const QColor& background = Qt::transparent, IProgress* pProgress = nullptr);
    // Paints the map once through the driver; the model's own driver (the
    // view's) stays as it was.
    void Paint(Quenmar::Savric::PainterDriver& driver);

private:
    Model& model_;
    QRect bounds_;
    // The nodes changed since the view last drew: painting clears their marks,
    // which they get back at the end, so the view goes on showing the map
    // right. Kept for the whole drawing: a mark set again after every band
    // or page would make the next one measure the whole map again.
    std::vector<Quenmar::Savric::Node*> vChanged_;
};
