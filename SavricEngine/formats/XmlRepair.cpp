#include "formats/XmlRepair.h"

#include "base/Utf.h"
#include "formats/HtmlEntities.h"
#include "formats/XmlText.h"

#include <algorithm>
#include <vector>

namespace Quenmar::Savric {

namespace {

// Put before white space between tags in rich content, which the parser
// would drop (it keeps no text node that is only white space).
constexpr char kKeptBlank = kRichTextBlankMark;

// The parser's notion of a name's first and further characters (any byte
// from 0x7F up counts as a letter).
bool IsAsciiLetter(unsigned char c)
{
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}
bool IsNameStart(unsigned char c)
{
    return c >= 0x7F || c == '_' || IsAsciiLetter(c);
}
bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// HTML's void elements, which rich content often leaves unclosed.
bool IsVoidElement(std::string_view name)
{
    static constexpr std::string_view kVoid[] = {"img",  "br",  "hr",   "input", "meta",
                                                 "link", "col", "area", "base",  "wbr"};
    for (std::string_view candidate : kVoid)
        if (name.size() == candidate.size() &&
            std::equal(name.begin(), name.end(), candidate.begin(), [](char a, char b) { return (a | 0x20) == b; }))
            return true;
    return false;
}

// The line (from 1) of a byte position; LF, CR LF and a lone CR each end one.
std::size_t LineAt(std::string_view input, std::size_t nPosition)
{
    std::size_t nLine = 1;
    for (std::size_t i = 0; i < nPosition && i < input.size(); ++i)
        if (input[i] == '\n' || (input[i] == '\r' && (i + 1 >= input.size() || input[i + 1] != '\n')))
            ++nLine;
    return nLine;
}

} // namespace

std::size_t ConflictMarkerLine(std::string_view input)
{
    const auto IsMarker = [input](std::size_t nAt) {
        if (nAt + 7 > input.size())
            return false;
        const char c = input[nAt];
        return (c == '<' || c == '=' || c == '>') &&
               std::all_of(input.begin() + static_cast<std::ptrdiff_t>(nAt + 1),
                           input.begin() + static_cast<std::ptrdiff_t>(nAt + 7), [c](char d) { return d == c; });
    };
    // Lines start after each LF, and after a CR that no LF follows; each
    // end is found with memchr, which most maps need for their LFs alone.
    std::size_t nFirst = IsMarker(0) ? 0 : std::string_view::npos;
    for (const char end : {'\n', '\r'})
        for (std::size_t nAt = input.find(end); nAt < nFirst; nAt = input.find(end, nAt + 1))
            if (IsMarker(nAt + 1)) {
                nFirst = nAt + 1;
                break;
            }
    return nFirst == std::string_view::npos ? 0 : LineAt(input, nFirst);
}

namespace {

class Repairer {
public:
    Repairer(std::string_view input, std::string& strOut, const KeptAttributes* pKept)
        : in_(input), out_(strOut), pKept_(pKept)
    {
    }

    bool Run(ImportProblem& problem)
    {
        out_.clear();
        out_.reserve(in_.size() + in_.size() / 8);
        if (const std::size_t nLine = ConflictMarkerLine(in_)) {
            problem = {"a version-control conflict marker: the file is a merge left half-done",
                       static_cast<int>(nLine)};
            return false;
        }
        if (in_.substr(0, 3) == "\xEF\xBB\xBF")
            i_ = 3;
        while (i_ < in_.size()) {
            if (in_[i_] == '<') {
                if (!Markup(problem))
                    return false;
            } else if (in_[i_] == '&') {
                Reference();
            } else {
                if (nRichDepth_ > 0 && (out_.empty() || out_.back() == '>') && IsBlankUpToTag())
                    out_ += kKeptBlank;
                CopyPlain(false, '<', '&');
            }
        }
        return true;
    }

private:
    bool StartsWith(std::string_view text) const { return in_.substr(i_, text.size()) == text; }

    // Whether only white space comes before the next tag.
    bool IsBlankUpToTag() const
    {
        std::size_t j = i_;
        while (j < in_.size() && IsSpace(in_[j]))
            ++j;
        return j > i_ && j < in_.size() && in_[j] == '<';
    }

    // Copies one byte with end-of-line handling; removes forbidden control bytes.
    void Char(bool bInAttribute)
    {
        const unsigned char c = static_cast<unsigned char>(in_[i_++]);
        if (c == '\r') {
            if (i_ < in_.size() && in_[i_] == '\n')
                ++i_;
            out_ += bInAttribute ? ' ' : '\n';
        } else if (c == '\n' || c == '\t') {
            out_ += bInAttribute ? ' ' : static_cast<char>(c);
        } else if (c >= 0x20) {
            out_ += static_cast<char>(c);
        }
    }

    // Copies the bytes up to the next stop or byte Char changes, all at once;
    // handles that byte with Char when it is the first.
    void CopyPlain(bool bInAttribute, char stop, char otherStop)
    {
        const std::size_t nStart = i_;
        while (i_ < in_.size()) {
            const char c = in_[i_];
            if (c == stop || c == otherStop)
                break;
            if (static_cast<unsigned char>(c) < 0x20 && (bInAttribute || (c != '\n' && c != '\t')))
                break;
            ++i_;
        }
        CopyRunFrom(nStart, bInAttribute);
    }

    // Appends the bytes passed over since nStart; with none, handles the
    // byte at hand with Char.
    void CopyRunFrom(std::size_t nStart, bool bInAttribute)
    {
        if (i_ > nStart)
            out_.append(in_.substr(nStart, i_ - nStart));
        else
            Char(bInAttribute);
    }

    // Copies up to and including the terminator, or to the end of the input.
    void CopyThrough(std::string_view terminator)
    {
        while (i_ < in_.size() && !StartsWith(terminator))
            Char(false);
        for (std::size_t n = 0; n < terminator.size() && i_ < in_.size(); ++n)
            Char(false);
    }

    bool Markup(ImportProblem& problem)
    {
        if (StartsWith("<!--"))
            CopyThrough("-->");
        else if (StartsWith("<![CDATA["))
            CopyThrough("]]>");
        else if (StartsWith("</"))
            EndTag();
        else if (i_ + 1 < in_.size() && IsNameStart(static_cast<unsigned char>(in_[i_ + 1])))
            return StartTag(problem);
        else
            CopyThrough(">"); // declaration, processing instruction, DOCTYPE, stray '<'
        return true;
    }

    void EndTag()
    {
        std::size_t j = i_ + 2;
        while (j < in_.size() && IsNameChar(static_cast<unsigned char>(in_[j])))
            ++j;
        if (nRichDepth_ > 0 && IsVoidElement(in_.substr(i_ + 2, j - i_ - 2))) {
            // The start tag was closed already: the end tag goes.
            const std::size_t nClose = in_.find('>', j);
            i_ = nClose == std::string_view::npos ? in_.size() : nClose + 1;
            return;
        }
        CopyThrough(">");
        if (!open_.empty()) {
            nNodeDepth_ -= open_.back() ? 1 : 0;
            open_.pop_back();
        }
        if (open_.size() < nRichDepth_)
            nRichDepth_ = 0;
    }

    bool StartTag(ImportProblem& problem)
    {
        const std::size_t nNameStart = ++i_;
        while (i_ < in_.size() && IsNameChar(static_cast<unsigned char>(in_[i_])))
            ++i_;
        out_.append(in_.substr(nNameStart - 1, i_ - nNameStart + 1));
        const std::string_view name = in_.substr(nNameStart, i_ - nNameStart);
        const bool bNode = name == "node";
        const bool bFiltered = pKept_ && name == pKept_->element;
        const bool bVoid = nRichDepth_ > 0 && IsVoidElement(name);
        if (bNode && nRichDepth_ == 0 && nNodeDepth_ == 0 && ++nTopNodes_ > 1) {
            problem = {"a second top-level node: a map holds one root", static_cast<int>(LineAt(in_, nNameStart))};
            return false;
        }
        while (i_ < in_.size()) {
            const char c = in_[i_];
            if (c == '>' && bVoid) {
                out_ += "/>";
                ++i_;
                return true;
            }
            if (c == '>') {
                out_ += in_[i_++];
                if (nRichDepth_ == 0 && name == "richcontent")
                    nRichDepth_ = open_.size() + 1;
                return Open(bNode, problem);
            }
            if (c == '/' && i_ + 1 < in_.size() && in_[i_ + 1] == '>') {
                out_ += "/>";
                i_ += 2;
                return true;
            }
            if (c == '"' || c == '\'')
                QuotedValue(c);
            else if (!bFiltered || !IsNameStart(static_cast<unsigned char>(c)) || !SkipUnreadAttribute())
                CopyInTag(bFiltered);
        }
        return true;
    }

    // Passes over the attribute starting here (name, '=', quoted value, with
    // any spaces around the '=') when it is well-formed and not kept; false,
    // moving nothing, otherwise.
    bool SkipUnreadAttribute()
    {
        std::size_t j = i_;
        while (j < in_.size() && IsNameChar(static_cast<unsigned char>(in_[j])))
            ++j;
        const std::string_view name = in_.substr(i_, j - i_);
        if (std::find(pKept_->attributes.begin(), pKept_->attributes.end(), name) != pKept_->attributes.end())
            return false;
        while (j < in_.size() && IsSpace(in_[j]))
            ++j;
        if (j >= in_.size() || in_[j] != '=')
            return false;
        ++j;
        while (j < in_.size() && IsSpace(in_[j]))
            ++j;
        if (j >= in_.size() || (in_[j] != '"' && in_[j] != '\''))
            return false;
        const std::size_t nClose = in_.find(in_[j], j + 1);
        if (nClose == std::string_view::npos)
            return false;
        i_ = nClose + 1;
        return true;
    }

    // Copies the names, spaces and signs between a tag's values up to the
    // next byte that needs a look, all at once (with bStopAtNames also up to
    // the start of the next name); handles that byte with Char when it is the
    // first.
    void CopyInTag(bool bStopAtNames)
    {
        const std::size_t nStart = i_;
        while (i_ < in_.size()) {
            const char c = in_[i_];
            if (c == '>' || c == '/' || c == '"' || c == '\'' || static_cast<unsigned char>(c) < 0x20)
                break;
            if (bStopAtNames && i_ > nStart && IsNameStart(static_cast<unsigned char>(c)) &&
                !IsNameChar(static_cast<unsigned char>(in_[i_ - 1])))
                break;
            ++i_;
        }
        CopyRunFrom(nStart, false);
    }

    bool Open(bool bNode, ImportProblem& problem)
    {
        open_.push_back(bNode);
        nNodeDepth_ += bNode ? 1 : 0;
        if (static_cast<int>(open_.size()) > kMaxElementDepth) {
            problem = {"elements nested deeper than " + std::to_string(kMaxElementDepth) + " levels", LineHere()};
            return false;
        }
        if (nNodeDepth_ > kMaxNodeDepth) {
            problem = {"nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " levels", LineHere()};
            return false;
        }
        return true;
    }

    // The line of the byte at hand (from 1), for an error.
    int LineHere() const { return static_cast<int>(LineAt(in_, i_ > 0 ? i_ - 1 : 0)); }

    void QuotedValue(char quote)
    {
        out_ += in_[i_++];
        while (i_ < in_.size() && in_[i_] != quote) {
            if (in_[i_] == '&')
                Reference();
            else
                CopyPlain(true, quote, '&');
        }
        if (i_ < in_.size())
            out_ += in_[i_++];
    }

    // Reads a numeric character reference at position nAt ("&#65;", "&#x41;").
    // Returns its length (0 when there is none) and its value, or a value
    // above U+10FFFF when it is too large.
    std::size_t NumericReference(std::size_t nAt, char32_t& nValue) const
    {
        std::size_t j = nAt + 2;
        if (j > in_.size() || in_.substr(nAt, 2) != "&#")
            return 0;
        const bool bHex = j < in_.size() && (in_[j] == 'x' || in_[j] == 'X');
        j += bHex ? 1 : 0;
        const std::size_t nDigits = j;
        nValue = 0;
        for (; j < in_.size(); ++j) {
            const char c = in_[j];
            int nDigit = -1;
            if (c >= '0' && c <= '9')
                nDigit = c - '0';
            else if (bHex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                nDigit = (c | 0x20) - 'a' + 10;
            if (nDigit < 0)
                break;
            if (nValue <= 0x10FFFF)
                nValue = nValue * (bHex ? 16 : 10) + static_cast<char32_t>(nDigit);
        }
        if (j == nDigits || j >= in_.size() || in_[j] != ';')
            return 0;
        return j + 1 - nAt;
    }

    void Reference()
    {
        char32_t nValue = 0;
        if (const std::size_t nLength = NumericReference(i_, nValue)) {
            i_ += nLength;
            if (nValue >= 0xD800 && nValue <= 0xDBFF) {
                char32_t nLow = 0;
                const std::size_t nLowLength = NumericReference(i_, nLow);
                if (nLowLength == 0 || nLow < 0xDC00 || nLow > 0xDFFF)
                    return; // a lone half of a pair is no character
                i_ += nLowLength;
                nValue = 0x10000 + ((nValue - 0xD800) << 10) + (nLow - 0xDC00);
            }
            if (!IsXmlChar(nValue))
                return;
            if (nValue < 0x80)
                out_ += "&#" + std::to_string(static_cast<unsigned>(nValue)) + ";";
            else
                AppendUtf8(out_, nValue);
            return;
        }
        std::size_t j = i_ + 1;
        while (j < in_.size() && j - i_ <= 32 &&
               (IsAsciiLetter(static_cast<unsigned char>(in_[j])) || (j > i_ + 1 && in_[j] >= '0' && in_[j] <= '9')))
            ++j;
        if (j > i_ + 1 && j < in_.size() && in_[j] == ';') {
            const std::string_view name = in_.substr(i_ + 1, j - i_ - 1);
            if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") {
                out_.append(in_.substr(i_, j + 1 - i_));
                i_ = j + 1;
                return;
            }
            if (const char32_t nCodePoint = HtmlEntityCodePoint(name.data(), name.size())) {
                AppendUtf8(out_, nCodePoint);
                i_ = j + 1;
                return;
            }
        }
        out_ += "&amp;"; // a literal ampersand
        ++i_;
    }

    std::string_view in_;
    std::string& out_;
    const KeptAttributes* pKept_;
    std::size_t i_ = 0;
    std::vector<bool> open_; // the open elements: whether each is a node
    int nNodeDepth_ = 0;
    int nTopNodes_ = 0;
    // Inside rich content: the number of open elements with its own element
    // the last (0 outside).
    std::size_t nRichDepth_ = 0;
};

} // namespace

bool RepairXml(std::string_view input, std::string& strOut, ImportProblem& problem, const KeptAttributes* pKept)
{
    problem = ImportProblem();
    Repairer repairer(input, strOut, pKept);
    if (repairer.Run(problem))
        return true;
    strOut.clear();
    return false;
}

} // namespace Quenmar::Savric
