/*
 * Escapes a line of node text for Markdown and decodes Markdown inline text back to plain
 * characters. The decoder walks its text once with a cursor: a handler recognises a construct at
 * the cursor, appends what it shows and moves past it, and whatever no handler takes is copied.
 * Output is gathered as pieces, because whether a "*" is a marker is known only when a later run
 * can close it. After the walk the emphasis runs are paired, paired ones are dropped and the rest
 * is joined in order.
 */
#include "formats/MarkdownText.h"

#include "base/Utf.h"
#include "formats/HtmlEntities.h"

#include <string>
#include <vector>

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

// Null means the character needs no reference, so the caller goes on to the backslash rules.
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
    // In a line of nothing but spaces nFirst reaches the end and nEnd stays there, so each space
    // counts as leading and none is written twice.
    while (nFirst < strLine.size() && strLine[nFirst] == u' ')
        ++nFirst;
    std::size_t nEnd = strLine.size();
    while (nEnd > nFirst && strLine[nEnd - 1] == u' ')
        --nEnd;
    // Digits at the start followed by "." or ")" read as an ordered list.
    std::size_t nDigits = nFirst;
    while (nDigits < nEnd && IsDigit(strLine[nDigits]))
        ++nDigits;
    // For "12. x" nDigits is 2, the index of the dot, and the line becomes "12\. x". In "12 x"
    // that index holds a space, so nothing is escaped.
    const bool bNumbered = bBlockStart && nDigits > nFirst;

    WString strOut;
    strOut.reserve(strLine.size() + 8);
    for (std::size_t i = 0; i < strLine.size(); ++i) {
        const WChar c = strLine[i];
        // Only the outer spaces become references: " a b" gives "&#32;a b".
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

namespace {

// The four ASCII ranges around digits and letters. Decode lets a backslash escape these characters
// only; before any other the backslash is text.
bool IsAsciiPunctuation(WChar c)
{
    return (c >= u'!' && c <= u'/') || (c >= u':' && c <= u'@') || (c >= u'[' && c <= u'`') || (c >= u'{' && c <= u'~');
}

// The no-break space counts as white too, which keeps it out of IsWordCharacter and stops a run
// beside it from opening or closing on that side.
bool IsWhite(WChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0xA0;
}

bool IsAsciiLetter(WChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Letters, digits and every character beyond ASCII that is no space.
bool IsWordCharacter(WChar c)
{
    return IsAsciiLetter(c) || IsDigit(c) || (c >= 0x80 && !IsWhite(c));
}

// An emphasis delimiter run ("*", "**", "_", ...) and whether it can open
// or close emphasis, judged by the characters around it.
struct Piece {
    WString strText;
    // Zero marks a piece of plain text; its flags stay false, so it never takes part in the
    // pairing.
    WChar nDelimiter = 0;
    bool bOpens = false;
    bool bCloses = false;
    // Set on both partners of a pair; Decode leaves such pieces out of the result.
    bool bMatched = false;
};

// Reference, Tag and Link return false before they have appended anything or moved i_, so Decode
// can try the next reading at the same place. The text is held by reference and must outlive the
// decoder.
class InlineDecoder {
public:
    InlineDecoder(const WString& strText, bool bInLink) : s_(strText), bInLink_(bInLink) {}
    WString Decode();

private:
    void Literal(const WString& strText);
    void Literal(WChar c) { Literal(WString(1, c)); }
    bool CodeSpan();
    bool Reference();
    bool Tag();
    bool Link(bool bImage);
    void DelimiterRun();
    void MatchEmphasis();

    const WString& s_;
    // Set while the text of a link is decoded: brackets are then plain characters, so Link
    // recurses one level at most.
    bool bInLink_;
    std::size_t i_ = 0;
    std::vector<Piece> pieces_;
};

void InlineDecoder::Literal(const WString& strText)
{
    // Text after a delimiter run needs a piece of its own; otherwise neighbouring text is merged.
    // An escaped "*" arrives here as text and so can't act as a marker.
    if (pieces_.empty() || pieces_.back().nDelimiter != 0)
        pieces_.emplace_back();
    pieces_.back().strText += strText;
}

// `code` with runs of equal length; the content is taken as it is, one
// space at each end dropped when both have one.
bool InlineDecoder::CodeSpan()
{
    std::size_t nRun = 0;
    while (i_ + nRun < s_.size() && s_[i_ + nRun] == u'`')
        ++nRun;
    // Runs of another length are skipped whole and belong to the code: "``a`b``" gives "a`b".
    for (std::size_t j = i_ + nRun; j < s_.size();) {
        if (s_[j] != u'`') {
            ++j;
            continue;
        }
        std::size_t nClose = 0;
        while (j + nClose < s_.size() && s_[j + nClose] == u'`')
            ++nClose;
        if (nClose == nRun) {
            WString strCode = s_.substr(i_ + nRun, j - i_ - nRun);
            if (strCode.size() >= 2 && strCode.front() == u' ' && strCode.back() == u' ' &&
                strCode.find_first_not_of(u' ') != WString::npos)
                strCode = strCode.substr(1, strCode.size() - 2);
            Literal(strCode);
            i_ = j + nClose;
            return true;
        }
        j += nClose;
    }
    // Without a closing run the whole opening run is text. Moving on by one backtick instead would
    // let the second one in "``a`" open a span with the last.
    Literal(s_.substr(i_, nRun));
    i_ += nRun;
    return true;
}

// &name; &#123; &#x1F600; as the character (U+FFFD for none).
bool InlineDecoder::Reference()
{
    // The name may have 31 characters at most, so a stray "&" doesn't pair with a semicolon far
    // behind it.
    const std::size_t nEnd = s_.find(u';', i_ + 1);
    if (nEnd == WString::npos || nEnd - i_ > 32)
        return false;
    const WString strName = s_.substr(i_ + 1, nEnd - i_ - 1);
    char32_t nCodePoint = 0;
    if (strName.size() >= 2 && strName[0] == u'#') {
        const bool bHex = strName[1] == u'x' || strName[1] == u'X';
        const std::size_t nDigits = bHex ? 2 : 1;
        // At least one digit and at most eight: even FFFFFFFF fits the 32 bits of nCodePoint, so
        // the sum below can't overflow before the range check.
        if (strName.size() <= nDigits || strName.size() - nDigits > 8)
            return false;
        for (std::size_t k = nDigits; k < strName.size(); ++k) {
            const WChar c = strName[k];
            int nValue = -1;
            if (IsDigit(c))
                nValue = c - u'0';
            else if (bHex && c >= u'a' && c <= u'f')
                nValue = c - u'a' + 10;
            else if (bHex && c >= u'A' && c <= u'F')
                nValue = c - u'A' + 10;
            if (nValue < 0)
                return false;
            nCodePoint = nCodePoint * (bHex ? 16 : 10) + static_cast<char32_t>(nValue);
        }
        // Zero, surrogates and values beyond Unicode have no character of their own.
        if (nCodePoint == 0 || nCodePoint > 0x10FFFF || (nCodePoint >= 0xD800 && nCodePoint <= 0xDFFF))
            nCodePoint = 0xFFFD;
    } else {
        std::string strAscii;
        for (const WChar c : strName) {
            if (!IsAsciiLetter(c) && !IsDigit(c))
                return false;
            strAscii += static_cast<char>(c);
        }
        // An unknown name gives 0, and the "&" then stays as text.
        nCodePoint = HtmlEntityCodePoint(strAscii.data(), strAscii.size());
        if (nCodePoint == 0)
            return false;
    }
    WString strChar;
    AppendUtf16(strChar, nCodePoint);
    Literal(strChar);
    i_ = nEnd + 1;
    return true;
}

// <br> is a line break, <scheme:...> an autolink shown as its address; other
// inline HTML tags show nothing.
bool InlineDecoder::Tag()
{
    const std::size_t nEnd = s_.find(u'>', i_ + 1);
    if (nEnd == WString::npos)
        return false;
    const WString strInside = s_.substr(i_ + 1, nEnd - i_ - 1);
    // A second "<" before the ">" means the tag starts later: in "a < b <br>" the first one stays
    // text and the break is still found.
    if (strInside.empty() || strInside.find(u'<') != WString::npos)
        return false;
    WString strLower;
    for (const WChar c : strInside)
        strLower += (c >= u'A' && c <= u'Z') ? static_cast<WChar>(c + 32) : c;
    if (strLower == u"br" || strLower == u"br/" || strLower == u"br /") {
        Literal(u'\n');
    } else if (IsAsciiLetter(strInside[0]) && strInside.find(u':') != WString::npos &&
               strInside.find_first_of(u" \t") == WString::npos) {
        Literal(strInside);
    } else {
        // A tag name must start with a letter, after the slash in an end tag. So "</b>" vanishes
        // while "<3>" stays text.
        const std::size_t nName = strInside[0] == u'/' ? 1 : 0;
        if (nName >= strInside.size() || !IsAsciiLetter(strInside[nName]))
            return false;
    }
    i_ = nEnd + 1;
    return true;
}

// [text](address), [text][label] and ![text](address) show their text.
bool InlineDecoder::Link(bool bImage)
{
    const std::size_t nOpen = i_ + (bImage ? 1 : 0);
    std::size_t j = nOpen + 1;
    int nDepth = 1;
    // Brackets inside the text are counted and escaped characters skipped. The loop leaves j one
    // past the matching "]": for "[a](b)" that is 3, the "(".
    for (; j < s_.size() && nDepth > 0; ++j) {
        if (s_[j] == u'\\')
            ++j;
        else if (s_[j] == u'[')
            ++nDepth;
        else if (s_[j] == u']')
            --nDepth;
    }
    // A bracket pair at the very end has no target and stays text.
    if (nDepth != 0 || j >= s_.size())
        return false;
    const std::size_t nTextEnd = j - 1;
    const WChar nCloser = s_[j] == u'(' ? u')' : s_[j] == u'[' ? u']' : 0;
    if (nCloser == 0)
        return false;
    const std::size_t nTargetEnd = s_.find(nCloser, j + 1);
    if (nTargetEnd == WString::npos)
        return false;
    // The text is decoded on its own and comes back as plain characters, so emphasis runs inside a
    // link never pair with runs outside it.
    Literal(InlineDecoder(s_.substr(nOpen + 1, nTextEnd - nOpen - 1), true).Decode());
    i_ = nTargetEnd + 1;
    return true;
}

void InlineDecoder::DelimiterRun()
{
    const WChar c = s_[i_];
    std::size_t nRun = 0;
    while (i_ + nRun < s_.size() && s_[i_ + nRun] == c)
        ++nRun;
    // Both ends of the text count as spaces.
    const WChar nBefore = i_ > 0 ? s_[i_ - 1] : u' ';
    const WChar nAfter = i_ + nRun < s_.size() ? s_[i_ + nRun] : u' ';
    Piece piece;
    piece.strText = s_.substr(i_, nRun);
    piece.nDelimiter = c;
    // A run opens when text follows it and closes when text precedes it; next to punctuation the
    // other side must be white space or punctuation too. In "**a**" the first run only opens and
    // the last only closes, while the star in "a * b" does neither.
    piece.bOpens = !IsWhite(nAfter) && (!IsAsciiPunctuation(nAfter) || IsWhite(nBefore) || IsAsciiPunctuation(nBefore));
    piece.bCloses =
        !IsWhite(nBefore) && (!IsAsciiPunctuation(nBefore) || IsWhite(nAfter) || IsAsciiPunctuation(nAfter));
    // Underscores inside words are no emphasis.
    if (c == u'_') {
        // Both underscores in "a_b_c" have word characters on each side, so they can neither open
        // nor close.
        piece.bOpens = piece.bOpens && !IsWordCharacter(nBefore);
        piece.bCloses = piece.bCloses && !IsWordCharacter(nAfter);
    }
    pieces_.push_back(piece);
    i_ += nRun;
}

// A closing run removes itself and the nearest open run of the same kind
// and length before it; runs without a partner stay text.
void InlineDecoder::MatchEmphasis()
{
    for (std::size_t j = 0; j < pieces_.size(); ++j) {
        Piece& closer = pieces_[j];
        if (closer.nDelimiter == 0 || !closer.bCloses || closer.bMatched)
            continue;
        // Searching backwards finds the nearest opener. In "*a**b**" the last run pairs with the
        // middle one of the same length, and the first star stays: "*ab".
        for (std::size_t k = j; k-- > 0;) {
            Piece& opener = pieces_[k];
            if (opener.nDelimiter == closer.nDelimiter && opener.bOpens && !opener.bMatched &&
                opener.strText.size() == closer.strText.size()) {
                opener.bMatched = closer.bMatched = true;
                break;
            }
        }
    }
}

WString InlineDecoder::Decode()
{
    // Each branch moves i_ forward. The empty one below has nothing left to do, because the
    // handler called in its condition has already done the work.
    while (i_ < s_.size()) {
        const WChar c = s_[i_];
        const WChar nNext = i_ + 1 < s_.size() ? s_[i_ + 1] : 0;
        // Tested first, so that an escaped marker never reaches the branches for markup. Past the
        // end nNext is 0, which leaves a final backslash as text.
        if (c == u'\\' && IsAsciiPunctuation(nNext)) {
            Literal(nNext);
            i_ += 2;
        } else if (c == u'`') {
            CodeSpan();
        } else if ((c == u'&' && Reference()) || (c == u'<' && Tag()) ||
                   (!bInLink_ && c == u'!' && nNext == u'[' && Link(true)) || (!bInLink_ && c == u'[' && Link(false))) {
        } else if (c == u'*' || c == u'_') {
            DelimiterRun();
        } else {
            Literal(c);
            ++i_;
        }
    }
    MatchEmphasis();
    WString strOut;
    for (const Piece& piece : pieces_)
        if (!piece.bMatched)
            strOut += piece.strText;
    return strOut;
}

} // namespace

WString DecodeMarkdownInline(const WString& strText)
{
    return InlineDecoder(strText, false).Decode();
}

} // namespace Quenmar::Savric
