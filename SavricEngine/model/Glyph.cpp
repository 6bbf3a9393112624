/*
 * Gives glyphs default behaviour: a click finds nothing and does nothing.
 */
#include "model/Glyph.h"

namespace Quenmar::Savric {

Glyph::Glyph() = default;

Glyph::Glyph(int nX, int nY) : nX_(nX), nY_(nY) {}

ISelectable* Glyph::HitTest(int, int)
{
    return nullptr;
}

void Glyph::Select() {}

} // namespace Quenmar::Savric
