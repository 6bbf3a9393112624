/*
 * Keeps a style's colour stops in a shared, unchanging block, replaced as a whole.
 */
#include "style/Style.h"

namespace Quenmar::Savric {

void ShapeStyle::SetStops(std::vector<float> vPositions, std::vector<Color> vColors)
{
    // Colours without positions still count as stops, as for a plain line.
    if (vPositions.empty() && vColors.empty())
        pStops_.reset();
    else
        pStops_ = std::make_shared<const ColorStops>(ColorStops{std::move(vPositions), std::move(vColors)});
}

const ColorStops& ShapeStyle::Stops() const
{
    static const ColorStops none;
    return pStops_ ? *pStops_ : none;
}

} // namespace Quenmar::Savric
