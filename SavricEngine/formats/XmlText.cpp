#include "formats/XmlText.h"

#include "formats/ICharacterConverter.h"

#include <strings.h>

namespace Quenmar::Savric {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five bytes it leaves undefined keep their C1 code.
const char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf16(WString& strOut, char32_t nCodePoint)
{
    if (nCodePoint < 0x10000) {
        strOut += static_cast<WChar>(nCodePoint);
    } else {
        nCodePoint -= 0x10000;
        strOut += static_cast<WChar>(0xD800 + (nCodePoint >> 10));
        strOut += static_cast<WChar>(0xDC00 + (nCodePoint & 0x3FF));
    }
}

// Length of the valid UTF-8 sequence at the start of bytes (0 when there is none),
// with its code point. Overlong forms, surrogates and values above U+10FFFF are invalid.
std::size_t Utf8Sequence(std::string_view bytes, char32_t& nCodePoint)
{
    const unsigned char c = static_cast<unsigned char>(bytes[0]);
    std::size_t nLength = 0;
    char32_t nMin = 0;
    if (c < 0x80) {
        nCodePoint = c;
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
        nCodePoint = (nCodePoint << 6) | (t & 0x3F);
    }
    if (nCodePoint < nMin || nCodePoint > 0x10FFFF || (nCodePoint >= 0xD800 && nCodePoint <= 0xDFFF))
        return 0;
    return nLength;
}

} // namespace

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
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

WString DecodeUtf8OrWindows1252(std::string_view bytes)
{
    WString strOut;
    strOut.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t nCodePoint = 0;
        std::size_t nLength = Utf8Sequence(bytes, nCodePoint);
        if (nLength == 0) {
            const unsigned char c = static_cast<unsigned char>(bytes[0]);
            nCodePoint = (c >= 0x80 && c < 0xA0) ? kWindows1252High[c - 0x80] : c;
            nLength = 1;
        }
        AppendUtf16(strOut, nCodePoint);
        bytes.remove_prefix(nLength);
    }
    return strOut;
}

WString DecodeText(ICharacterConverter* pConverter, const char* pszBytes)
{
    if (!pszBytes)
        return WString();
    WString strText;
    if (pConverter && pConverter->ToWide(pszBytes, strText)) {
        if (!strText.empty() && strText.back() == u'\0')
            strText.pop_back(); // the converter's terminating zero
        return strText;
    }
    return DecodeUtf8OrWindows1252(pszBytes);
}

bool EncodeText(ICharacterConverter* pConverter, const WString& strText, std::string& strBytes)
{
    strBytes.clear();
    if (!pConverter)
        return false;
    WString strClean;
    strClean.reserve(strText.size());
    for (std::size_t i = 0; i < strText.size(); ++i) {
        const WChar c = strText[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < strText.size() && strText[i + 1] >= 0xDC00 &&
            strText[i + 1] <= 0xDFFF) {
            strClean += c;
            strClean += strText[++i];
        } else if (IsXmlChar(c)) {
            strClean += c;
        }
    }
    if (!pConverter->ToMultiByte(strClean.c_str(), strBytes))
        return false;
    if (!strBytes.empty() && strBytes.back() == '\0')
        strBytes.pop_back(); // the converter's terminating zero
    return true;
}

const char* CodePageForDeclaration(const char* pszEncoding)
{
    if (!pszEncoding || !*pszEncoding || strcasecmp(pszEncoding, "utf-8") == 0 || strcasecmp(pszEncoding, "utf8") == 0)
        return "utf-8";
    return pszEncoding;
}

} // namespace Quenmar::Savric
