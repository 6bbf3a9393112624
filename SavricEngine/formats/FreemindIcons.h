#pragma once

#include "base/Types.h"

namespace Quenmar::Savric {

// The names FreeMind and Freeplane give their built-in icons, and the icons
// of this program they stand for. Names without a counterpart travel
// unchanged as foreign icons; emoji travel as Freeplane names them
// ("emoji-" and the code points in hexadecimal, joined by "-").

// The icon a FreeMind name stands for.
WString IconFromFreemind(const WString& strName);
// The FreeMind name of an icon.
WString FreemindIconName(const WString& strIcon);

} // namespace Quenmar::Savric
