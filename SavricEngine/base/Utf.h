#pragma once

#include "base/Types.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Quenmar::Savric {

// Length of the valid UTF-8 sequence at the start of bytes (0 when there is
// none, or bytes is empty), with its code point. Overlong forms, surrogates and
// values above U+10FFFF are invalid.
std::size_t Utf8Sequence(std::string_view bytes, char32_t& nCodePoint);
void AppendUtf8(std::string& strOut, char32_t nCodePoint);
void AppendUtf16(WString& strOut, char32_t nCodePoint);

} // namespace Quenmar::Savric
