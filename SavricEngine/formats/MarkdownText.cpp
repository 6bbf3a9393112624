#include "formats/MarkdownText.h"

#include <string>

namespace Quenmar::Savric {

namespace {

bool IsDigit(WChar c)
{
    return c >= u'0' && c <= u'9';
}

// Escaped wherever they stand: they mark emphasis, code, links, headings
// and escapes themselves.
bool IsInlineMarkup(WChar c)
{
    return c == u'\\' || c == u'`' || c == u'*' || c == u'_' || c == u'[' || c == u']' || c == u'#';
}

const char16_t* HtmlReference(WChar c)
{
    switch (c) {
    case u'&':
        return u"&amp;";
    case u'<':
        return u"&lt;";
    case u'>':
        return u"&gt;";
    case u'\t':
        return u"&#9;";
    default:
        return nullptr;
    }
}

} // namespace

WString EscapeMarkdownLine(const WString& strLine, bool bBlockStart)
{
    std::size_t nFirst = 0;
    while (nFirst < strLine.size() && strLine[nFirst] == u' ')
        ++nFirst;
    std::size_t nEnd = strLine.size();
    while (nEnd > nFirst && strLine[nEnd - 1] == u' ')
        --nEnd;
    // Digits at the start followed by "." or ")" read as an ordered list.
    std::size_t nDigits = nFirst;
    while (nDigits < nEnd && IsDigit(strLine[nDigits]))
        ++nDigits;
    const bool bNumbered = bBlockStart && nDigits > nFirst;

    WString strOut;
    strOut.reserve(strLine.size() + 8);
    for (std::size_t i = 0; i < strLine.size(); ++i) {
        const WChar c = strLine[i];
        if (c == u' ' && (i < nFirst || i >= nEnd)) {
            strOut += u"&#32;";
        } else if (const char16_t* pszReference = HtmlReference(c)) {
            strOut += pszReference;
        } else if (IsInlineMarkup(c) || (bBlockStart && i == nFirst && (c == u'-' || c == u'+')) ||
                   (bNumbered && i == nDigits && (c == u'.' || c == u')'))) {
            strOut += u'\\';
            strOut += c;
        } else {
            strOut += c;
        }
    }
    return strOut;
}

} // namespace Quenmar::Savric
