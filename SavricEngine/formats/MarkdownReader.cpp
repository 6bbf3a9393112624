#include "formats/MarkdownReader.h"

#include "formats/MarkdownText.h"

#include <algorithm>

namespace Quenmar::Savric {

namespace {

// Columns of the white space at the start of a line, tabs to the next multiple
// of four, and where the rest starts.
std::size_t Indentation(const WString& strLine, std::size_t& nStart)
{
    std::size_t nColumns = 0;
    nStart = 0;
    for (; nStart < strLine.size(); ++nStart) {
        if (strLine[nStart] == u' ')
            ++nColumns;
        else if (strLine[nStart] == u'\t')
            nColumns = nColumns / 4 * 4 + 4;
        else
            break;
    }
    return nColumns;
}

WString Trimmed(const WString& strText)
{
    const std::size_t nFirst = strText.find_first_not_of(u" \t");
    if (nFirst == WString::npos)
        return WString();
    return strText.substr(nFirst, strText.find_last_not_of(u" \t") + 1 - nFirst);
}

// Three or more "*", "-" or "_" alone (spaces between allowed).
bool IsThematicBreak(const WString& strRest)
{
    const WChar c = strRest.empty() ? 0 : strRest[0];
    if (c != u'*' && c != u'-' && c != u'_')
        return false;
    int nCount = 0;
    for (const WChar d : strRest) {
        if (d == c)
            ++nCount;
        else if (d != u' ' && d != u'\t')
            return false;
    }
    return nCount >= 3;
}

// 1 or 2 for a line of "=" or "-" only, which makes the paragraph above a heading.
int SetextLevel(const WString& strRest)
{
    const WString strTrimmed = Trimmed(strRest);
    if (strTrimmed.empty() || strTrimmed.find_first_not_of(strTrimmed[0]) != WString::npos)
        return 0;
    if (strTrimmed[0] == u'=')
        return 1;
    return strTrimmed[0] == u'-' ? 2 : 0;
}

// "#" to "######" and a space (or nothing): the level, and the text without
// the closing run of "#".
int AtxHeading(const WString& strRest, WString& strText)
{
    std::size_t nLevel = 0;
    while (nLevel < strRest.size() && strRest[nLevel] == u'#')
        ++nLevel;
    if (nLevel == 0 || nLevel > 6 || (nLevel < strRest.size() && strRest[nLevel] != u' ' && strRest[nLevel] != u'\t'))
        return 0;
    strText = Trimmed(strRest.substr(nLevel));
    std::size_t nEnd = strText.size();
    while (nEnd > 0 && strText[nEnd - 1] == u'#')
        --nEnd;
    if (nEnd == 0)
        strText.clear();
    else if (nEnd < strText.size() && (strText[nEnd - 1] == u' ' || strText[nEnd - 1] == u'\t'))
        strText = Trimmed(strText.substr(0, nEnd));
    return static_cast<int>(nLevel);
}

// "-", "+", "*" or up to nine digits with "." or ")", then white space or
// the end: the marker's length and the item's text (its trailing white
// space kept: it may mark a line break).
std::size_t ListMarker(const WString& strRest, WString& strText)
{
    std::size_t nMarker = 0;
    if (!strRest.empty() && (strRest[0] == u'-' || strRest[0] == u'+' || strRest[0] == u'*')) {
        nMarker = 1;
    } else {
        while (nMarker < strRest.size() && nMarker < 9 && strRest[nMarker] >= u'0' && strRest[nMarker] <= u'9')
            ++nMarker;
        if (nMarker == 0 || nMarker >= strRest.size() || (strRest[nMarker] != u'.' && strRest[nMarker] != u')'))
            return 0;
        ++nMarker;
    }
    if (nMarker < strRest.size() && strRest[nMarker] != u' ' && strRest[nMarker] != u'\t')
        return 0;
    strText = strRest.substr(nMarker);
    return nMarker;
}

} // namespace

void MarkdownReader::Read(const WString& strText)
{
    for (const WString& strLine : SplitLines(strText))
        ReadLine(strLine);
    for (std::size_t i = 0; i < tree_.Size(); ++i)
        if (i >= vVerbatim_.size() || !vVerbatim_[i])
            tree_.Text(i) = DecodeMarkdownInline(tree_.Text(i));
}

void MarkdownReader::ReadLine(const WString& strLine)
{
    if (!strFence_.empty()) {
        ContinueFence(strLine);
        return;
    }
    std::size_t nStart = 0;
    std::size_t nIndent = Indentation(strLine, nStart);
    WString strRest = strLine.substr(nStart);
    // Quotes read as the text they quote.
    while (nIndent < 4 && !strRest.empty() && strRest[0] == u'>') {
        strRest.erase(0, strRest.size() > 1 && strRest[1] == u' ' ? 2 : 1);
        nIndent = Indentation(strRest, nStart);
        strRest.erase(0, nStart);
    }
    if (strRest.empty()) {
        Close();
        return;
    }
    // Four columns deeper than an open item's text still belong to it.
    const bool bInItem = !vItems_.empty() && nIndent >= vItems_.back().nContent;
    const std::size_t nBlockIndent = bInItem ? nIndent - vItems_.back().nContent : nIndent;
    WString strText;
    if (nBlockIndent < 4) {
        if (int nLevel = AtxHeading(strRest, strText)) {
            Heading(nLevel, strText);
            return;
        }
        if (strRest.compare(0, 3, u"```") == 0 || strRest.compare(0, 3, u"~~~") == 0) {
            Close();
            const std::size_t nFence = strRest.find_first_not_of(strRest[0]);
            strFence_ = strRest.substr(0, nFence == WString::npos ? strRest.size() : nFence);
            Open(tree_.Add(vItems_.empty() ? HeadingParent() : vItems_.back().nEntry, WString()), false);
            vVerbatim_.resize(tree_.Size(), false);
            vVerbatim_[nOpen_] = true;
            return;
        }
        if (const int nSetext = bOpenIsParagraph_ && vItems_.empty() ? SetextLevel(strRest) : 0) {
            // The paragraph above is the heading's text.
            strText = tree_.Text(nOpen_);
            tree_.RemoveLast();
            Heading(nSetext, strText);
            return;
        }
        if (IsThematicBreak(strRest)) {
            Close();
            return;
        }
    }
    // List items nest by indentation, however deep.
    if (const std::size_t nMarker = ListMarker(strRest, strText)) {
        std::size_t nAfter = nMarker;
        while (nAfter < strRest.size() && strRest[nAfter] == u' ' && nAfter - nMarker < 4)
            ++nAfter;
        Item(nIndent, nIndent + std::max<std::size_t>(nAfter, nMarker + 1), strText);
        return;
    }
    TextLine(nIndent, strRest);
}

void MarkdownReader::ContinueFence(const WString& strLine)
{
    const WString strTrimmed = Trimmed(strLine);
    if (strTrimmed.size() >= strFence_.size() && strTrimmed.find_first_not_of(strFence_[0]) == WString::npos) {
        strFence_.clear();
        Close();
        return;
    }
    WString& strText = tree_.Text(nOpen_);
    if (!bOpenEmpty_)
        strText += u'\n';
    strText += strLine;
    bOpenEmpty_ = false;
}

void MarkdownReader::Heading(int nLevel, const WString& strText)
{
    Close();
    vItems_.clear();
    while (!vHeadings_.empty() && vHeadings_.back().first >= nLevel)
        vHeadings_.pop_back();
    const std::size_t nEntry = tree_.Add(HeadingParent(), strText);
    vHeadings_.emplace_back(nLevel, nEntry);
}

void MarkdownReader::Item(std::size_t nIndent, std::size_t nContent, const WString& strText)
{
    Close();
    // A shallower item goes back to the nearest less indented one.
    while (!vItems_.empty() && vItems_.back().nIndent >= nIndent)
        vItems_.pop_back();
    const std::size_t nParent = vItems_.empty() ? HeadingParent() : vItems_.back().nEntry;
    Open(tree_.Add(nParent, WString()), false);
    vItems_.push_back(OpenItem{nIndent, nContent, nOpen_});
    AppendLine(strText);
}

void MarkdownReader::TextLine(std::size_t nIndent, const WString& strText)
{
    if (nOpen_ == OutlineTree::kTop) {
        // A new paragraph belongs to the item it is indented under, if any.
        while (!vItems_.empty() && nIndent < vItems_.back().nContent)
            vItems_.pop_back();
        const std::size_t nParent = vItems_.empty() ? HeadingParent() : vItems_.back().nEntry;
        Open(tree_.Add(nParent, WString()), true);
    }
    AppendLine(strText);
}

void MarkdownReader::Open(std::size_t nEntry, bool bParagraph)
{
    nOpen_ = nEntry;
    bOpenIsParagraph_ = bParagraph;
    bOpenEmpty_ = true;
    bHardBreak_ = false;
}

// Lines of one block join with a space, or with a line break after a line
// ending in two spaces or a backslash.
void MarkdownReader::AppendLine(const WString& strLine)
{
    WString strText = strLine;
    const std::size_t nFirst = strText.find_first_not_of(u" \t");
    strText.erase(0, nFirst == WString::npos ? strText.size() : nFirst);
    const std::size_t nLast = strText.find_last_not_of(u" \t");
    const bool bSpaces = strText.size() - (nLast == WString::npos ? 0 : nLast + 1) >= 2;
    strText.erase(nLast == WString::npos ? 0 : nLast + 1);
    std::size_t nBackslashes = 0;
    while (nBackslashes < strText.size() && strText[strText.size() - 1 - nBackslashes] == u'\\')
        ++nBackslashes;
    const bool bBackslash = nBackslashes % 2 == 1;
    if (bBackslash)
        strText.pop_back();

    WString& strEntry = tree_.Text(nOpen_);
    if (!bOpenEmpty_)
        strEntry += bHardBreak_ ? u"<br>" : u" ";
    strEntry += strText;
    bOpenEmpty_ = false;
    bHardBreak_ = bSpaces || bBackslash;
}

void MarkdownReader::Close()
{
    nOpen_ = OutlineTree::kTop;
    bOpenIsParagraph_ = false;
    bHardBreak_ = false;
}

} // namespace Quenmar::Savric
