/*
 * Converts between code points, UTF-8 and UTF-16, and normalises line breaks. The two Sequence
 * functions validate and report bad input by returning 0, while Utf8Of replaces lone surrogates
 * and the Append functions encode what they are given without checking it.
 */
#include "base/Utf.h"

namespace Quenmar::Savric {

void AppendUtf16(WString& strOut, char32_t nCodePoint)
{
    if (nCodePoint < 0x10000) {
        strOut += static_cast<WChar>(nCodePoint);
    } else {
        // The 20 bits left are split into two halves of ten: U+1F600 leaves 0xF600, which gives
        // 0xD83D and 0xDE00.
        nCodePoint -= 0x10000;
        strOut += static_cast<WChar>(0xD800 + (nCodePoint >> 10));
        strOut += static_cast<WChar>(0xDC00 + (nCodePoint & 0x3FF));
    }
}

std::size_t Utf8Sequence(std::string_view bytes, char32_t& nCodePoint)
{
    if (bytes.empty())
        return 0;
    const unsigned char c = static_cast<unsigned char>(bytes[0]);
    std::size_t nLength = 0;
    char32_t nMin = 0;
    if (c < 0x80) {
        nCodePoint = c;
        // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those from 0xF5 up only
        // values above U+10FFFF, so neither is accepted below.
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        nLength = 2, nMin = 0x80, nCodePoint = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        nLength = 3, nMin = 0x800, nCodePoint = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        nLength = 4, nMin = 0x10000, nCodePoint = c & 0x07;
    } else {
        return 0;
    }
    if (bytes.size() < nLength)
        return 0;
    for (std::size_t i = 1; i < nLength; ++i) {
        const unsigned char t = static_cast<unsigned char>(bytes[i]);
        if ((t & 0xC0) != 0x80)
            return 0;
        // Each trailing byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        nCodePoint = (nCodePoint << 6) | (t & 0x3F);
    }
    // nMin catches overlong forms: E0 80 80 decodes to 0, below 0x800. nCodePoint has been written
    // even when 0 is returned, so callers must test the length first.
    if (nCodePoint < nMin || nCodePoint > 0x10FFFF || (nCodePoint >= 0xD800 && nCodePoint <= 0xDFFF))
        return 0;
    return nLength;
}

std::size_t Utf16Sequence(std::u16string_view text, char32_t& nCodePoint)
{
    if (text.empty())
        return 0;
    const char32_t nFirst = text[0];
    if (nFirst < 0xD800 || nFirst > 0xDFFF) {
        nCodePoint = nFirst;
        return 1;
    }
    if (nFirst > 0xDBFF || text.size() < 2 || text[1] < 0xDC00 || text[1] > 0xDFFF)
        return 0;
    nCodePoint = 0x10000 + ((nFirst - 0xD800) << 10) + (text[1] - 0xDC00);
    return 2;
}

void AppendUtf8(std::string& strOut, char32_t c)
{
    if (c < 0x80) {
        strOut += static_cast<char>(c);
    } else if (c < 0x800) {
        strOut += static_cast<char>(0xC0 | (c >> 6));
        strOut += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        strOut += static_cast<char>(0xE0 | (c >> 12));
        strOut += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        strOut += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        strOut += static_cast<char>(0xF0 | (c >> 18));
        strOut += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        strOut += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        strOut += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8Of(const WString& strText)
{
    std::string strBytes;
    strBytes.reserve(strText.size());
    for (std::size_t i = 0; i < strText.size(); ++i) {
        char32_t nCode = strText[i];
        const bool bHigh = nCode >= 0xD800 && nCode < 0xDC00;
        // The increment inside the expression consumes the low half, so the loop does not meet it
        // again as an unpaired surrogate.
        if (bHigh && i + 1 < strText.size() && strText[i + 1] >= 0xDC00 && strText[i + 1] < 0xE000)
            nCode = 0x10000 + ((nCode - 0xD800) << 10) + (strText[++i] - 0xDC00);
        else if (nCode >= 0xD800 && nCode < 0xE000)
            nCode = 0xFFFD;
        AppendUtf8(strBytes, nCode);
    }
    return strBytes;
}

std::size_t LineBreakLength(const WString& strText, std::size_t nIndex)
{
    if (nIndex >= strText.size())
        return 0;
    if (strText[nIndex] == u'\n')
        return 1;
    if (strText[nIndex] != u'\r')
        return 0;
    return nIndex + 1 < strText.size() && strText[nIndex + 1] == u'\n' ? 2 : 1;
}

WString WithLineFeeds(WString strText)
{
    if (strText.find(u'\r') == WString::npos)
        return strText;
    std::size_t nOut = 0;
    for (std::size_t i = 0; i < strText.size();) {
        const std::size_t nBreak = LineBreakLength(strText, i);
        // Rewriting in place works because nOut never passes i: each step reads at least one unit
        // and writes exactly one. "a\r\nb" shrinks from four units to three.
        strText[nOut++] = nBreak ? u'\n' : strText[i];
        i += nBreak ? nBreak : 1;
    }
    strText.resize(nOut);
    return strText;
}

} // namespace Quenmar::Savric
