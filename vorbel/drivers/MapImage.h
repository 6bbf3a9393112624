#pragma once

#include <QString>

class IProgress;
class Model;
class QIODevice;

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

// Writes the map as a PNG file whose resolution says how large it prints
// (the measuring resolution times the scale). It is drawn and compressed a
// band of rows at a time, so a map larger than one image may hold is written
// as well; false, with the reason, when it cannot be. pProgress (may be
// null) hears of the rows written.
bool WriteMapPng(Model& model, const MapImageOptions& options, QIODevice& out, QString& rReason,
                 IProgress* pProgress = nullptr);

// Writes the map as an SVG document (see SvgPainter), one map unit a user
// unit, to out as it is drawn; false when a write failed. pProgress (may be
// null) hears of the nodes drawn.
bool WriteMapSvg(Model& model, bool bTransparent, QIODevice& out, IProgress* pProgress = nullptr);
