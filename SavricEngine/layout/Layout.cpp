#include "layout/Layout.h"

#include "base/Assert.h"
#include "model/Glyph.h"

namespace Quenmar::Savric {

bool TetragonLayout::LayoutGlyph(Glyph* pGlyph, int, int)
{
    // The report quotes the condition without spaces.
    if (nLength_ == 0)
        SAVRIC_FAIL("nLength_!=0");
    if (!SAVRIC_CHECK(pGlyph) || nLength_ == 0)
        return false;
    // Reading the bounds makes a node that is marked dirty measure itself again.
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pGlyph->GetBounds(nX, nY, nWidth, nHeight);
    return true;
}

} // namespace Quenmar::Savric
