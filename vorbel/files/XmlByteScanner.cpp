/*
 * Turns UTF-8 XML bytes into batched tags, or gives up with Unsure. Scan loops over Next, which
 * looks at the bytes at p and passes them on as a declaration, text, an end tag or a start tag. A
 * token counts only when it is Done; otherwise Scan takes back the stored data, the line and the
 * position, so the same token can be tried again with more bytes. The open element names, the line
 * and the root state stay in the object between calls, so one scanner serves one document from its
 * start.
 */
#include "files/XmlByteScanner.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Carriage return is left out on purpose of the callers: text, tags and attribute values all
// answer Unsure on it, so line-end normalization stays with the general parser and only '\n'
// counts as a line.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

XmlName NameOf(std::string_view name)
{
    return XmlNameOf(QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())));
}

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Writes one or two UTF-16 units and returns the position after them. U+1F600 less 0x10000 is
// 0xF600, which gives the surrogates 0xD83D and 0xDE00.
char16_t* PutCodePoint(char16_t* pOut, char32_t c)
{
    if (c < 0x10000) {
        *pOut++ = static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        *pOut++ = static_cast<char16_t>(0xD800 + (c >> 10));
        *pOut++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
    return pOut;
}

// Decodes one UTF-8 sequence of two to four bytes at p, strictly: no
// overlong forms, no surrogates, nothing beyond U+10FFFF. 0 when invalid.
char32_t DecodeSequence(const unsigned char*& p, const unsigned char* pEnd)
{
    const unsigned char lead = *p;
    int nMore = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        nMore = 1, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        nMore = 2, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        nMore = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // The sequence takes nMore + 1 bytes, so nMore bytes or fewer are too short.
    if (pEnd - p <= nMore)
        return 0;
    for (int i = 1; i <= nMore; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // The lead ranges alone still admit overlong forms such as E0 80 80, which gives 0, below the
    // least of 0x800.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    p += nMore + 1;
    return c;
}

// The character a reference between & and ; gives; 0 for one the scanner
// leaves to the general parser.
char32_t Reference(std::string_view name)
{
    if (name == "lt")
        return '<';
    if (name == "gt")
        return '>';
    if (name == "amp")
        return '&';
    if (name == "quot")
        return '"';
    if (name == "apos")
        return '\'';
    // At most eight characters follow the '#': eight decimal digits, or seven hex digits after the
    // x, so the sum below cannot overflow 32 bits.
    if (name.size() < 2 || name[0] != '#' || name.size() > 9)
        return 0;
    // Only a small x marks hex; a capital X falls through to the digit loop, which refuses it.
    const bool bHex = name[1] == 'x';
    const std::string_view digits = name.substr(bHex ? 2 : 1);
    if (digits.empty())
        return 0;
    char32_t c = 0;
    for (char d : digits) {
        int nDigit = 0;
        if (d >= '0' && d <= '9')
            nDigit = d - '0';
        else if (bHex && d >= 'a' && d <= 'f')
            nDigit = d - 'a' + 10;
        else if (bHex && d >= 'A' && d <= 'F')
            nDigit = d - 'A' + 10;
        else
            return 0;
        c = c * (bHex ? 16 : 10) + static_cast<char32_t>(nDigit);
    }
    return IsXmlChar(c) ? c : 0;
}

// Whether the attribute names stored for the tag hold the name already.
bool HasAttribute(const XmlTagBatch& batch, std::size_t nFirst, std::string_view name)
{
    for (std::size_t i = nFirst; i < batch.attributes.size(); ++i) {
        const XmlAttribute& attribute = batch.attributes[i];
        if (attribute.nNameLength == name.size() &&
            std::equal(name.begin(), name.end(), batch.text.begin() + attribute.nName))
            return true;
    }
    return false;
}

// Widens each byte to one UTF-16 unit, which holds for the ASCII names it is given. Returns the
// offset, not a pointer, as the store may move when it grows.
std::uint32_t AddLatin1(XmlTagBatch& batch, std::string_view text)
{
    const auto nAt = static_cast<std::uint32_t>(batch.text.size());
    batch.text.insert(batch.text.end(), text.begin(), text.end());
    return nAt;
}

// What a tag adds to a batch, taken back when the tag is not complete.
struct Mark {
    explicit Mark(const XmlTagBatch& batch)
        : nTags(batch.tags.size()), nAttributes(batch.attributes.size()), nText(batch.text.size())
    {
    }
    void Restore(XmlTagBatch& batch) const
    {
        batch.tags.resize(nTags);
        batch.attributes.resize(nAttributes);
        batch.text.resize(nText);
    }
    std::size_t nTags, nAttributes, nText;
};

} // namespace

XmlByteScanner::Step XmlByteScanner::Scan(const char*& p, const char* pEnd, bool bLast, XmlTagBatch& batch,
                                          std::size_t nMaxTags)
{
    // An empty element adds a start and an end tag in one step, so the batch can end up one tag
    // above nMaxTags.
    while (batch.tags.size() < nMaxTags) {
        if (p == pEnd) {
            if (!bLast)
                return Step::NeedMore;
            // Bytes that run out while an element is open, or before any root element, are an
            // error for the general parser to report.
            return bRootEnded_ ? Step::End : Step::Unsure;
        }
        // Taken before each token. The open names and bRootEnded_ need no copy, because StartTag
        // and EndTag change them only after their last check has passed.
        const Mark mark(batch);
        const qint64 nLine = nLine_;
        const bool bBegun = bBegun_;
        const char* pAt = p;
        const Token token = Next(p, pEnd, bLast, batch);
        if (token == Token::Done)
            continue;
        mark.Restore(batch);
        nLine_ = nLine;
        bBegun_ = bBegun;
        p = pAt;
        // With no bytes to follow, an incomplete token is an error, so NeedMore becomes Unsure. A
        // caller that sets bLast is therefore not asked for more.
        return token == Token::NeedMore && !bLast ? Step::NeedMore : Step::Unsure;
    }
    return Step::Full;
}

XmlByteScanner::Token XmlByteScanner::Next(const char*& p, const char* pEnd, bool bLast, XmlTagBatch& batch)
{
    if (!bBegun_) {
        // Six bytes are what it takes to tell "<?xml" and its following space from another start.
        if (pEnd - p < 6 && !bLast)
            return Token::NeedMore;
        if (pEnd - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
            p += 3;
        // Set even if the declaration turns out incomplete: Scan then resets it together with p,
        // and the next try starts again at the byte order mark.
        bBegun_ = true;
        if (pEnd - p >= 6 && std::memcmp(p, "<?xml", 5) == 0 && IsSpace(p[5]))
            return Declaration(p, pEnd);
    }
    if (*p != '<')
        return Text(p, pEnd);
    if (pEnd - p < 2)
        return Token::NeedMore;
    if (p[1] == '/')
        return EndTag(p, pEnd, batch);
    // Comments, CDATA, a document type, processing instructions and a second root element all end
    // here.
    if (p[1] == '?' || p[1] == '!' || bRootEnded_)
        return Token::Unsure;
    return StartTag(p, pEnd, batch);
}

// Only the declaration the writer puts first: version 1.0, UTF-8, on one line.
XmlByteScanner::Token XmlByteScanner::Declaration(const char*& p, const char* pEnd)
{
    const std::string_view rest(p, static_cast<std::size_t>(pEnd - p));
    // The search is limited to 256 bytes, so a missing "?>" is given up soon instead of asking for
    // the whole document.
    const std::size_t nEnd = rest.substr(0, 256).find("?>");
    if (nEnd == std::string_view::npos)
        return rest.size() < 256 ? Token::NeedMore : Token::Unsure;
    std::string_view body = rest.substr(5, nEnd - 5);
    const auto skipSpace = [&body] {
        // Without any other character find_first_not_of gives npos, which min turns into the whole
        // length.
        const std::size_t n = std::min(body.find_first_not_of(" \t"), body.size());
        body.remove_prefix(n);
        return n > 0;
    };
    // Each pseudo-attribute in turn, with the values it may take.
    const auto take = [&](std::string_view name, std::initializer_list<std::string_view> values) {
        const std::string_view before = body;
        if (!skipSpace() || body.substr(0, name.size()) != name) {
            // Only an absent name puts body back. A name that is there with a bad form or value
            // leaves body shortened, and the callers tell the two cases apart by that:
            // encoding="latin1" differs from afterVersion and gives Unsure, while no encoding at
            // all goes on.
            body = before;
            return false;
        }
        body.remove_prefix(name.size());
        skipSpace();
        if (body.empty() || body[0] != '=')
            return false;
        body.remove_prefix(1);
        skipSpace();
        if (body.empty() || (body[0] != '"' && body[0] != '\''))
            return false;
        const std::size_t nClose = body.find(body[0], 1);
        if (nClose == std::string_view::npos)
            return false;
        const std::string_view value = body.substr(1, nClose - 1);
        body.remove_prefix(nClose + 1);
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    if (!take("version", {"1.0"}))
        return Token::Unsure;
    const std::string_view afterVersion = body;
    if (!take("encoding", {"UTF-8", "utf-8"}) && body != afterVersion)
        return Token::Unsure;
    const std::string_view afterEncoding = body;
    if (!take("standalone", {"yes", "no"}) && body != afterEncoding)
        return Token::Unsure;
    skipSpace();
    if (!body.empty())
        return Token::Unsure;
    // No line is counted, as skipSpace passes only blanks and tabs and a line break anywhere in
    // the declaration has led to Unsure.
    p += nEnd + 2;
    return Token::Done;
}

// Consumes up to the next '<' or the end of the bytes. Text may be split between two calls, since
// nothing but the line count carries over.
XmlByteScanner::Token XmlByteScanner::Text(const char*& p, const char* pEnd)
{
    // Inside the document element the reader drops text; outside it the
    // general parser refuses all but whitespace.
    const bool bInside = !nameStarts_.empty();
    for (; p < pEnd && *p != '<'; ++p) {
        const char c = *p;
        if (c == '\n')
            ++nLine_;
        else if (IsSpace(c))
            continue;
        else if (!bInside || c < 0x21 || c > 0x7E || c == '&' || c == ']')
            return Token::Unsure;
    }
    return Token::Done;
}

// Works on its own position q and moves p only at the end. Attributes go into the batch as they
// are read; the tag itself follows once '>' or "/>" was found.
XmlByteScanner::Token XmlByteScanner::StartTag(const char*& p, const char* pEnd, XmlTagBatch& batch)
{
    const char* q = p + 1;
    const auto name = [&q, pEnd](std::string_view& out) {
        const char* pStart = q;
        if (q == pEnd)
            return Token::NeedMore;
        if (!IsNameStart(*q))
            return Token::Unsure;
        while (q < pEnd && IsNameChar(*q))
            ++q;
        // A name that touches the end of the bytes may go on in the next block, so it is not taken
        // yet.
        if (q == pEnd)
            return Token::NeedMore;
        if (*q == ':' || static_cast<unsigned char>(*q) >= 0x80)
            return Token::Unsure;
        out = std::string_view(pStart, static_cast<std::size_t>(q - pStart));
        return Token::Done;
    };
    const auto space = [&q, pEnd, this] {
        const char* pStart = q;
        for (; q < pEnd && IsSpace(*q); ++q)
            nLine_ += *q == '\n';
        return q > pStart;
    };
    std::string_view element;
    if (const Token token = name(element); token != Token::Done)
        return token;
    const auto nFirst = static_cast<std::uint32_t>(batch.attributes.size());
    bool bOpen = false;
    for (;;) {
        const bool bSpace = space();
        if (q == pEnd)
            return Token::NeedMore;
        if (*q == '>' || *q == '/') {
            bOpen = *q == '>';
            if (!bOpen && (q + 1 == pEnd || q[1] != '>'))
                return q + 1 == pEnd ? Token::NeedMore : Token::Unsure;
            q += bOpen ? 1 : 2;
            break;
        }
        std::string_view attribute;
        // XML wants whitespace before each attribute, so a="1"b="2" is refused here.
        if (!bSpace)
            return Token::Unsure;
        if (const Token token = name(attribute); token != Token::Done)
            return token;
        // A default namespace would change what the names mean, and a repeated attribute is an
        // error; prefixed names were already stopped at their ':'.
        if (attribute == "xmlns" || HasAttribute(batch, nFirst, attribute))
            return Token::Unsure;
        space();
        if (q == pEnd)
            return Token::NeedMore;
        if (*q != '=')
            return Token::Unsure;
        ++q;
        space();
        if (q == pEnd)
            return Token::NeedMore;
        if (*q != '"' && *q != '\'')
            return Token::Unsure;
        const std::uint32_t nName = AddLatin1(batch, attribute);
        const auto nValue = static_cast<std::uint32_t>(batch.text.size());
        const char quote = *q++;
        if (const Token token = AttributeValue(q, pEnd, quote, batch); token != Token::Done)
            return token;
        batch.attributes.push_back(XmlAttribute{nName, static_cast<std::uint32_t>(attribute.size()), nValue,
                                                static_cast<std::uint32_t>(batch.text.size() - nValue)});
    }
    const XmlName tagName = NameOf(element);
    // This reference holds only until another tag is added, so it is not used after AddTag below.
    XmlTag& tag = batch.tags.emplace_back();
    tag.bStart = true;
    tag.name = tagName;
    // The line where the tag closes, after any line breaks between or inside its attributes, and
    // before those of a picture's text.
    tag.nLine = nLine_;
    tag.nFirstAttribute = nFirst;
    if (tagName == XmlName::Picture) {
        // Its text comes with it, and the reader gives no end tag.
        if (bOpen) {
            if (const Token token = PictureText(q, pEnd, batch); token != Token::Done)
                return token;
        }
        bRootEnded_ = nameStarts_.empty();
    } else if (bOpen) {
        // The names stand in one string: with map and node open, names_ is "mapnode" and
        // nameStarts_ is 0, 3.
        nameStarts_.push_back(names_.size());
        names_.append(element);
    } else {
        // An empty element gives its end tag too, so callers see the same pair as for an open and
        // closed one.
        AddTag(batch, false, tagName);
        bRootEnded_ = nameStarts_.empty();
    }
    p = q;
    return Token::Done;
}

XmlByteScanner::Token XmlByteScanner::AttributeValue(const char*& p, const char* pEnd, char quote, XmlTagBatch& batch)
{
    // The value is decoded only once its closing quote is there, so no sequence or reference
    // inside it can be cut by the end of the block.
    const char* pClose = static_cast<const char*>(std::memchr(p, quote, static_cast<std::size_t>(pEnd - p)));
    if (!pClose)
        return Token::NeedMore;
    const std::size_t nAt = batch.text.size();
    // UTF-16 needs no more code units than UTF-8 bytes.
    batch.text.resize(nAt + static_cast<std::size_t>(pClose - p));
    // The pointer stays good because the store does not grow again in the loop. References fit the
    // room as well: the shortest, "&lt;", has four bytes for one unit.
    char16_t* pOut = batch.text.data() + nAt;
    const auto* q = reinterpret_cast<const unsigned char*>(p);
    const auto* pStop = reinterpret_cast<const unsigned char*>(pClose);
    while (q < pStop) {
        const unsigned char c = *q;
        if (c >= 0x20 && c < 0x7F && c != '<' && c != '&') {
            *pOut++ = c;
            ++q;
        } else if (c == '\n' || c == '\t') {
            // Whitespace in a value reads as a space.
            nLine_ += c == '\n';
            *pOut++ = u' ';
            ++q;
        } else if (c == '&') {
            // The 12 bytes include '&' and ';', enough for the longest reference accepted, and
            // keep a stray '&' from searching the whole value.
            const auto* pSemicolon = static_cast<const unsigned char*>(
                std::memchr(q, ';', static_cast<std::size_t>(std::min<std::ptrdiff_t>(pStop - q, 12))));
            if (!pSemicolon)
                return Token::Unsure;
            const char32_t r = Reference(
                std::string_view(reinterpret_cast<const char*>(q) + 1, static_cast<std::size_t>(pSemicolon - q - 1)));
            if (r == 0)
                return Token::Unsure;
            // The character goes in as it is, so a tab written as &#9; stays a tab, unlike a
            // literal one.
            pOut = PutCodePoint(pOut, r);
            q = pSemicolon + 1;
        } else if (c >= 0x80) {
            // C1 controls and the two non-characters are left to the general parser.
            const char32_t r = DecodeSequence(q, pStop);
            // A malformed sequence gives 0, which is below 0xA0 and so refused by the same test.
            if (r < 0xA0 || r == 0xFFFE || r == 0xFFFF)
                return Token::Unsure;
            pOut = PutCodePoint(pOut, r);
        } else {
            return Token::Unsure;
        }
    }
    // Cuts off the room that references and multi-byte sequences did not use.
    batch.text.resize(static_cast<std::size_t>(pOut - batch.text.data()));
    p = pClose + 1;
    return Token::Done;
}

// Base64 and whitespace up to the picture's end tag.
XmlByteScanner::Token XmlByteScanner::PictureText(const char*& p, const char* pEnd, XmlTagBatch& batch)
{
    const char* q = p;
    qint64 nLines = 0;
    for (; q < pEnd && *q != '<'; ++q) {
        const char c = *q;
        const bool bBase64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                             c == '/' || c == '=';
        if (c == '\n')
            ++nLines;
        else if (!bBase64 && !IsSpace(c))
            return Token::Unsure;
    }
    constexpr std::string_view kEnd = "</picture";
    const std::size_t nLeft = static_cast<std::size_t>(pEnd - q);
    if (nLeft < kEnd.size() + 1)
        return Token::NeedMore;
    if (std::string_view(q, kEnd.size()) != kEnd)
        return Token::Unsure;
    const char* pClose = q + kEnd.size();
    for (; pClose < pEnd && IsSpace(*pClose); ++pClose)
        nLines += *pClose == '\n';
    if (pClose == pEnd)
        return Token::NeedMore;
    // Also refuses a longer name, such as "</pictures>".
    if (*pClose != '>')
        return Token::Unsure;
    // Stored only now that the end tag is complete; whitespace in the data is kept.
    batch.tags.back().qstrText = QString::fromLatin1(p, q - p);
    nLine_ += nLines;
    p = pClose + 1;
    return Token::Done;
}

XmlByteScanner::Token XmlByteScanner::EndTag(const char*& p, const char* pEnd, XmlTagBatch& batch)
{
    if (nameStarts_.empty())
        return Token::Unsure;
    const std::string_view open = std::string_view(names_).substr(nameStarts_.back());
    const char* q = p + 2;
    if (static_cast<std::size_t>(pEnd - q) < open.size() + 1)
        return Token::NeedMore;
    // Compares only as many bytes as the open name has. "</nodes>" passes this for an open node,
    // but its 's' then fails the test for '>'.
    if (std::string_view(q, open.size()) != open)
        return Token::Unsure;
    q += open.size();
    for (; q < pEnd && IsSpace(*q); ++q)
        nLine_ += *q == '\n';
    if (q == pEnd)
        return Token::NeedMore;
    if (*q != '>')
        return Token::Unsure;
    // open is a view into names_, so the tag must be added before names_ is cut.
    AddTag(batch, false, NameOf(open));
    names_.resize(nameStarts_.back());
    nameStarts_.pop_back();
    bRootEnded_ = nameStarts_.empty();
    p = q + 1;
    return Token::Done;
}

void XmlByteScanner::AddTag(XmlTagBatch& batch, bool bStart, XmlName name)
{
    XmlTag& tag = batch.tags.emplace_back();
    tag.bStart = bStart;
    tag.name = name;
    tag.nLine = nLine_;
    // Equal to the size of the store, so Seal counts no attributes for this tag, and the range of
    // the tag before it ends here.
    tag.nFirstAttribute = static_cast<std::uint32_t>(batch.attributes.size());
}
