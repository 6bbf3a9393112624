/*
 * Turns map bytes into UTF-16 text and back, and escapes text for markup. Reading tries the
 * converter first and falls back to a decoder that needs none: it takes valid UTF-8 sequences as
 * they are and maps stray bytes through one Windows table, chosen once for the whole string.
 * Writing has no such fallback: without a working converter it fails. The functions share only
 * constant tables, so calls may come in any order.
 */
#include "formats/XmlText.h"

#include "base/Utf.h"
#include "formats/ICharacterConverter.h"

#include <strings.h>

namespace Quenmar::Savric {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five bytes it leaves undefined keep their C1 code.
const char16_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Windows-1251 (Cyrillic) bytes 0x80..0xFF; the one undefined byte keeps its C1 code.
const char16_t kWindows1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

} // namespace

bool IsXmlChar(char32_t c)
{
    // The gap between 0xD7FF and 0xE000 rejects surrogates, so a caller walking UTF-16 units must
    // pair them up first.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

namespace {

// Stray bytes that form words (runs of three or more letters 0xC0..0xFF) are
// Cyrillic in Windows-1251; in Windows-1252 text such letters are accents
// standing between ASCII letters.
bool LooksCyrillic(std::string_view bytes)
{
    std::size_t nLetters = 0;
    std::size_t nInWords = 0;
    std::size_t nRun = 0;
    auto endRun = [&] {
        // A run of one or two letters counts toward the total but not as a word.
        nInWords += nRun >= 3 ? nRun : 0;
        nRun = 0;
    };
    while (!bytes.empty()) {
        char32_t nCodePoint = 0;
        const std::size_t nLength = Utf8Sequence(bytes, nCodePoint);
        const unsigned char c = static_cast<unsigned char>(bytes[0]);
        // A valid UTF-8 sequence, ASCII included, or a stray byte below 0xC0 ends the run.
        if (nLength == 0 && c >= 0xC0) {
            ++nLetters;
            ++nRun;
        } else {
            endRun();
        }
        bytes.remove_prefix(nLength ? nLength : 1);
    }
    // Text may end inside a word, whose run is still uncounted here.
    endRun();
    // A strict majority: runs of 4 and 2 give 8 > 6, Cyrillic; a run of 3 and three single letters
    // give 6 > 6, not.
    return nLetters > 0 && nInWords * 2 > nLetters;
}

} // namespace

WString DecodeUtf8OrEightBit(std::string_view bytes)
{
    const char16_t* pHigh = LooksCyrillic(bytes) ? kWindows1251High : nullptr;
    WString strOut;
    // Enough for any input: no UTF-8 sequence or single byte yields more UTF-16 units than it has
    // bytes.
    strOut.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t nCodePoint = 0;
        std::size_t nLength = Utf8Sequence(bytes, nCodePoint);
        // Only the stray byte is consumed, so decoding resumes at the next one. Byte 0xC0 becomes
        // 0x0410 from the Cyrillic table, but stays 0xC0 otherwise, as Windows-1252 equals Unicode
        // from 0xA0 up.
        if (nLength == 0) {
            const unsigned char c = static_cast<unsigned char>(bytes[0]);
            if (c < 0x80)
                nCodePoint = c;
            else if (pHigh)
                nCodePoint = pHigh[c - 0x80];
            else
                nCodePoint = c < 0xA0 ? kWindows1252High[c - 0x80] : c;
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
    // Whatever a failed conversion left in strText is dropped; decoding starts over from the
    // original bytes, up to their terminating zero.
    return DecodeUtf8OrEightBit(pszBytes);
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
        // Pairs are tested before single units, as IsXmlChar would refuse both halves: 0xD83D
        // 0xDE00 is kept whole.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < strText.size() && strText[i + 1] >= 0xDC00 &&
            strText[i + 1] <= 0xDFFF) {
            strClean += c;
            strClean += strText[++i];
        } else if (IsXmlChar(c)) {
            strClean += c;
        }
    }
    // IsXmlChar has dropped embedded zeros, so the C string carries the whole text.
    if (!pConverter->ToMultiByte(strClean.c_str(), strBytes))
        return false;
    if (!strBytes.empty() && strBytes.back() == '\0')
        strBytes.pop_back(); // the converter's terminating zero
    return true;
}

void AppendMarkupEscaped(WString& strOut, const WString& strText)
{
    // One pass over the source, so the ampersands it writes are not escaped again; quotes stay as
    // they are.
    for (const WChar c : strText) {
        if (c == u'&')
            strOut += u"&amp;";
        else if (c == u'<')
            strOut += u"&lt;";
        else if (c == u'>')
            strOut += u"&gt;";
        else
            strOut += c;
    }
}

const char* CodePageForDeclaration(const char* pszEncoding)
{
    if (!pszEncoding || !*pszEncoding || strcasecmp(pszEncoding, "utf-8") == 0 || strcasecmp(pszEncoding, "utf8") == 0)
        return "utf-8";
    // This is the caller's own pointer, valid only as long as the argument is.
    return pszEncoding;
}

} // namespace Quenmar::Savric
