/*
 * Sorts link texts and icon names into kinds purely by their form, and takes links apart or builds
 * them. The link functions share two parsers: NodePart finds a trailing node reference, with IdAt
 * validating its number, and HasScheme reads a leading scheme. LinkKindOf combines both, and the
 * order of its tests decides texts that match more than one form. Nothing is looked up, so a
 * well-formed link may still name a node or file that does not exist.
 */
#include "model/NodeMarks.h"

#include <algorithm>
#include <string>

namespace Quenmar::Savric {

namespace {

// Shared by IdAt and NodeLink, so that links written here can be read back.
constexpr char16_t kNodePrefix[] = u"#ID_";

// The id after "#ID_" at nAt, or 0 when what follows is not a positive decimal.
int IdAt(const WString& strLink, std::size_t nAt)
{
    const std::size_t nDigits = nAt + std::char_traits<char16_t>::length(kNodePrefix);
    // A remainder shorter than the prefix compares unequal, and a prefix with no digits after it
    // is refused. nAt must not exceed the length, or compare throws.
    if (strLink.compare(nAt, nDigits - nAt, kNodePrefix) != 0 || nDigits >= strLink.size())
        return 0;
    long long nId = 0;
    for (std::size_t i = nDigits; i < strLink.size(); ++i) {
        const char16_t c = strLink[i];
        if (c < u'0' || c > u'9')
            return 0;
        nId = nId * 10 + (c - u'0');
        // Tested after each digit, so nId cannot overflow however many follow: 2147483647 passes,
        // 2147483648 gives 0.
        if (nId > 0x7FFFFFFF)
            return 0;
    }
    return static_cast<int>(nId);
}

// Where the "#ID_" of a node reference starts, or npos.
std::size_t NodePart(const WString& strLink)
{
    // The last '#' is taken, so a file name may contain one: "a#b#ID_7" splits at 3. Id 0 counts
    // as no reference.
    const std::size_t nHash = strLink.rfind(u'#');
    return nHash != WString::npos && IdAt(strLink, nHash) > 0 ? nHash : WString::npos;
}

// A scheme as URLs begin: a letter, then letters, digits, '+', '-' or '.', then
// ':'; one letter alone is a drive ("C:\...") and so a file.
bool HasScheme(const WString& strLink, WString& strScheme)
{
    const std::size_t nColon = strLink.find(u':');
    if (nColon == WString::npos || nColon < 2)
        return false;
    for (std::size_t i = 0; i < nColon; ++i) {
        const char16_t c = strLink[i];
        const bool bLetter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool bOther = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!bLetter && (i == 0 || !bOther))
            return false;
    }
    strScheme = strLink.substr(0, nColon);
    // Lower case lets callers compare directly, "HTTPS:" matching u"https".
    std::transform(strScheme.begin(), strScheme.end(), strScheme.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; });
    return true;
}

} // namespace

LinkKind LinkKindOf(const WString& strLink)
{
    if (strLink.empty())
        return LinkKind::None;
    const std::size_t nNode = NodePart(strLink);
    if (nNode == 0)
        return LinkKind::Node;
    WString strScheme;
    const bool bScheme = HasScheme(strLink, strScheme);
    // A scheme other than "file" outranks a reference at the end: "https:x#ID_5" is a Url,
    // "file:x#ID_5" a MapNode.
    if (bScheme && strScheme != u"file")
        return LinkKind::Url;
    return nNode != WString::npos ? LinkKind::MapNode : LinkKind::File;
}

int LinkedNodeId(const WString& strLink)
{
    // The scheme is not considered, so a Url ending in "#ID_5" yields 5 too; LinkKindOf tells them
    // apart.
    const std::size_t nNode = NodePart(strLink);
    return nNode == WString::npos ? 0 : IdAt(strLink, nNode);
}

WString LinkedFile(const WString& strLink)
{
    const std::size_t nNode = NodePart(strLink);
    return nNode == WString::npos ? strLink : strLink.substr(0, nNode);
}

bool IsWebAddress(const WString& strLink)
{
    WString strScheme;
    if (!HasScheme(strLink, strScheme))
        return false;
    return strScheme == u"http" || strScheme == u"https" || strScheme == u"ftp" || strScheme == u"mailto";
}

WString NodeLink(int nId)
{
    // An id of 0 or below still gives a text, but one that IdAt reads as 0.
    const std::string strId = std::to_string(nId);
    return WString(kNodePrefix) + WString(strId.begin(), strId.end());
}

IconKind IconKindOf(const WString& strIcon)
{
    const auto& builtIn = BuiltInIcons();
    if (std::find(builtIn.begin(), builtIn.end(), strIcon) != builtIn.end())
        return IconKind::BuiltIn;
    // The prefix is tested first in effect: "ext:é" stays Foreign despite its non-ASCII letter.
    // Plain ASCII names outside the built-in set, and an empty one, are Foreign as well.
    if (std::any_of(strIcon.begin(), strIcon.end(), [](char16_t c) { return c > 0x7F; }) &&
        strIcon.rfind(kForeignIconPrefix, 0) != 0)
        return IconKind::Emoji;
    return IconKind::Foreign;
}

const std::vector<WString>& BuiltInIcons()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<WString> icons = {
        u"priority-1", u"priority-2",  u"priority-3", u"priority-4",  u"priority-5",  u"priority-6",  u"priority-7",
        u"priority-8", u"priority-9",  u"progress-0", u"progress-25", u"progress-50", u"progress-75", u"progress-100",
        u"yes",        u"no",          u"question",   u"warning",     u"idea",        u"flag-red",    u"flag-green",
        u"flag-blue",  u"flag-yellow", u"star",       u"stop",        u"attention"};
    return icons;
}

} // namespace Quenmar::Savric
