#pragma once

#include "base/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quenmar::Savric {

// The font part of a node.
struct FontSpec {
    WString family = u"Arial";
    std::uint8_t height = 20; // points
    std::uint8_t style = 0;   // bit 0 bold, bit 1 italic, bit 2 underline, bit 3 strike-out
    Color color = 0xFF000000;
    Color backColor = 0xFFFFFFFF;
};

// The colour stops of a fill (positions from 0 to 1) or of a connector's line.
struct ColorStops {
    std::vector<float> positions;
    std::vector<Color> colors;
};

// A node's frame, and the pen of a connector. The stops are shared between
// copies and never change in place: every node and connector of a level is
// a copy of one theme style, so a map holds each set of stops once.
struct ShapeStyle {
    using SharedStops = std::shared_ptr<const ColorStops>;

    std::uint8_t shape = 0;    // 0 none, 1 bottom line, 2 rectangle, 3 rounded rectangle, 4 ellipse
    std::uint8_t penStyle = 1; // Qt pen style number
    std::uint8_t penWidth = 3;
    std::uint8_t fillStyle = 0; // 0 none, 1 solid, 15 vertical linear gradient, 17 radial gradient
    Color penColor = 0xFFFFFFFF;

    const std::vector<float>& StopPositions() const { return Stops().positions; }
    const std::vector<Color>& StopColors() const { return Stops().colors; }
    // Empty vectors leave the style without stops.
    void SetStops(std::vector<float> vPositions, std::vector<Color> vColors);
    void SetStops(SharedStops pStops) { pStops_ = std::move(pStops); }
    // The solid fill colour and a connector's line colour: white without stops.
    Color FirstStopColor() const { return StopColors().empty() ? 0xFFFFFFFF : StopColors().front(); }

private:
    const ColorStops& Stops() const;

    SharedStops pStops_;
};

} // namespace Quenmar::Savric
