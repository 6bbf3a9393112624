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
// The same for UTF-16: 1 or 2 units, 0 for an unpaired surrogate or no text.
std::size_t Utf16Sequence(std::u16string_view text, char32_t& nCodePoint);
void AppendUtf8(std::string& strOut, char32_t nCodePoint);
void AppendUtf16(WString& strOut, char32_t nCodePoint);
// The text in UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8Of(const WString& strText);

// Units of the line break at nIndex: 2 for CR LF, 1 for a lone CR or LF, 0
// when there is none.
std::size_t LineBreakLength(const WString& strText, std::size_t nIndex);
// The text as it leaves the program (clipboard, exchange formats): every
// line break, CR LF and lone CR included, as one LF.
WString WithLineFeeds(WString strText);

} // namespace Quenmar::Savric
