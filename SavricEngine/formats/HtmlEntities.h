#pragma once

#include <cstddef>

namespace Quenmar::Savric {

// The code point of an HTML named character reference ("nbsp" gives 0xA0),
// or 0 when the name is not one. Names are case-sensitive ("Eacute" and
// "eacute" differ), as in HTML.
char32_t HtmlEntityCodePoint(const char* pName, std::size_t nLength);

} // namespace Quenmar::Savric
