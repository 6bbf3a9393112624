/*
 * Passes font queries on to the current format state, with a fixed fallback for each value until
 * one is set.
 */
#include "style/Preferences.h"

#include "base/Assert.h"
#include "style/CharFormatState.h"

namespace Quenmar::Savric {

const WChar* Preferences::CurrentFamily() const
{
    if (!SAVRIC_CHECK(pCharFormatState_))
        return nullptr;
    // Points into the state's own string, so it must not be kept across a later Set on that state.
    return pCharFormatState_->Family().c_str();
}

Int16 Preferences::CurrentHeight() const
{
    if (!SAVRIC_CHECK(pCharFormatState_))
        return 12;
    return pCharFormatState_->Height();
}

Int16 Preferences::CurrentStyle() const
{
    if (!SAVRIC_CHECK(pCharFormatState_))
        return 0;
    return pCharFormatState_->Style();
}

Color Preferences::CurrentColor() const
{
    if (!SAVRIC_CHECK(pCharFormatState_))
        return 0xFF000000;
    return pCharFormatState_->GetColor();
}

Color Preferences::CurrentBackColor() const
{
    if (!SAVRIC_CHECK(pCharFormatState_))
        return 0xFF000000;
    return pCharFormatState_->BackColor();
}

void Preferences::SetCharFormatState(ICharFormatState* pCharFormatState)
{
    // Null is refused and the former state stays current. The state is not owned and must outlive
    // its use here.
    if (!SAVRIC_CHECK(pCharFormatState))
        return;
    pCharFormatState_ = pCharFormatState;
}

} // namespace Quenmar::Savric
