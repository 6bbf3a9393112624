#pragma once

#include <QByteArray>
#include <QImage>

class Model;

// The map as an image file, drawn as it is printed (MapPicture): cropped to
// the map's bounds plus a margin on every side.
struct MapImageOptions {
    // Image pixels per map unit; 2 makes an image twice as large each way.
    double rScale = 1.0;
    // Without it the map's background colour fills the image.
    bool bTransparent = false;
};

// The free border around the map in an image, in map units.
inline constexpr int kImageMargin = 20;

// A raster picture; its resolution says how large it prints (the measuring
// resolution times the scale). Null when the map is too large for an image.
QImage MapRaster(Model& model, const MapImageOptions& options);

// An SVG document of the map (see SvgPainter), one map unit a user unit.
QByteArray MapSvg(Model& model, bool bTransparent);
