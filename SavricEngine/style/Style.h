#pragma once

#include "base/Types.h"

#include <cstdint>
#include <vector>

namespace Quenmar::Savric {

// The font part of a node.
struct FontSpec {
    WString family = u"Arial";
    std::uint8_t height = 20;  // points
    std::uint8_t style = 0;    // bit 0 bold, bit 1 italic, bit 2 underline, bit 3 strike-out
    Color color = 0xFF000000;
    Color backColor = 0xFFFFFFFF;
};

// A node's frame, and the pen of a connector. Copies duplicate both stop vectors.
struct ShapeStyle {
    std::uint8_t shape = 0;      // 0 none, 1 bottom line, 2 rectangle, 3 rounded rectangle, 4 ellipse
    std::uint8_t penStyle = 1;   // Qt pen style number
    Color penColor = 0xFFFFFFFF;
    std::uint8_t penWidth = 3;
    std::uint8_t fillStyle = 0;  // 0 none, 1 solid, 15 vertical linear gradient, 17 radial gradient
    std::vector<float> stopPositions;
    std::vector<Color> stopColors;

    // The solid fill colour and a connector's line colour: white without stops.
    Color FirstStopColor() const { return stopColors.empty() ? 0xFFFFFFFF : stopColors.front(); }
};

} // namespace Quenmar::Savric
