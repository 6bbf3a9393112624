#pragma once

#include "base/Types.h"

#include <string>
#include <string_view>

namespace Quenmar::Savric {

class ICharacterConverter;

// Whether XML 1.0 allows the character in a document (its Char production).
bool IsXmlChar(char32_t nCodePoint);

// Decodes bytes as UTF-8 where they form valid UTF-8 sequences and every
// other byte as the Windows code page it most likely comes from: maps
// without declaration hold bytes of their writer's platform encoding.
// That is Windows-1252 (Western), unless most stray letters form whole
// words, as Cyrillic text does: then Windows-1251.
WString DecodeUtf8OrEightBit(std::string_view bytes);

// The text of an attribute: decoded from the converter's code page, or with
// DecodeUtf8OrEightBit when the bytes are not valid in it.
WString DecodeText(ICharacterConverter* pConverter, const char* pszBytes);

// A node text as bytes of the converter's code page, without the characters
// XML 1.0 cannot hold (control characters other than TAB, LF and CR, lone
// surrogates, U+FFFE, U+FFFF). False when the converter fails.
bool EncodeText(ICharacterConverter* pConverter, const WString& strText, std::string& strBytes);

// Appends the text with &, < and > escaped, for text between HTML or XML tags.
void AppendMarkupEscaped(WString& strOut, const WString& strText);

// The code page to select for the encoding named by an XML declaration. XML
// names encodings case-insensitively and a declaration without encoding means
// UTF-8, so every spelling of UTF-8 selects "utf-8"; other names are passed on.
const char* CodePageForDeclaration(const char* pszEncoding);

} // namespace Quenmar::Savric
