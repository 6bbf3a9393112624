#pragma once

#include <cstdint>
#include <string>

namespace Quenmar::Savric {

// Colour value 0xAARRGGBB: alpha in the top byte.
using Color = std::uint32_t;

// Whether a text's background colour shows at all: transparent, white and
// the text's own colour are no background. Painters and exports agree on it.
constexpr bool ShowsTextBackground(Color background, Color text)
{
    return (background >> 24) != 0 && (background & 0xFFFFFF) != 0xFFFFFF && background != text;
}
// Signed 16-bit integer of the engine's interfaces (font family index, height, style).
using Int16 = std::int16_t;
// Unsigned integer as wide as a pointer (texture cache keys).
using UIntPtr = std::uintptr_t;
// Engine strings are UTF-16 so they convert to QString without loss.
using WChar = char16_t;
using WString = std::u16string;

} // namespace Quenmar::Savric
