/*
 * Stores the font values for typed characters in three separate program-wide states, each created
 * by its first Instance call. Setting one leaves the other two alone.
 */
#include "style/CharFormatState.h"

#include "base/Assert.h"

namespace Quenmar::Savric {

bool CharFormatStateBase::Set(const WChar* pszFamily, Int16 nHeight, Int16 nStyle, Color color, Color backColor)
{
    // The report quotes the expression exactly as written here.
    // clang-format off
    if (!SAVRIC_CHECK(pszFamily) || !SAVRIC_CHECK(pszFamily[0]!=0x00))
        return false;
    // clang-format on
    strFamily_ = pszFamily;
    nHeight_ = nHeight;
    nStyle_ = nStyle;
    color_ = color;
    backColor_ = backColor;
    return true;
}

DefaultCharFormatState& DefaultCharFormatState::Instance()
{
    static DefaultCharFormatState state;
    return state;
}

NodeLevelFormatState& NodeLevelFormatState::Instance()
{
    static NodeLevelFormatState state;
    return state;
}

UserSelectedFormatState& UserSelectedFormatState::Instance()
{
    static UserSelectedFormatState state;
    return state;
}

} // namespace Quenmar::Savric
