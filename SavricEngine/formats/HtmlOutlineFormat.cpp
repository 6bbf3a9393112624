/*
 * Writes the map as an HTML page built up in one string, which is handed to WriteOutline at the
 * end. A first walk over the outline collects the ids that links lead to; a second writes each
 * item, opening its tags on entering a node and closing them on leaving it, so the nesting of the
 * lists follows the tree.
 */
#include "formats/HtmlOutlineFormat.h"

#include "base/Assert.h"
#include "formats/NoteMarkup.h"
#include "formats/Outline.h"
#include "formats/ProgressCount.h"
#include "formats/XmlText.h"
#include "model/NodeMarks.h"

#include <string>
#include <unordered_set>

namespace Quenmar::Savric {

namespace {

// Also for attribute values in double quotes.
void AppendAttribute(WString& strOut, const WString& strText)
{
    // Goes character by character because the double quote, which would end the attribute, gets
    // its own replacement here; the rest takes the usual markup escaping.
    for (const WChar c : strText) {
        if (c == u'"')
            strOut += u"&quot;";
        else
            AppendMarkupEscaped(strOut, WString(1, c));
    }
}

// The characters closest to the built-in icons; emoji are themselves, and
// icons of other programs are left out.
WString IconText(const WString& strIcon)
{
    struct Symbol {
        const char16_t* pszIcon;
        const char16_t* pszText;
    };
    static constexpr Symbol kSymbols[] = {
        {u"progress-0", u"\u25CB"},
        {u"progress-25", u"\u25D4"},
        {u"progress-50", u"\u25D1"},
        {u"progress-75", u"\u25D5"},
        {u"progress-100", u"\u25CF"},
        {u"yes", u"\u2714"},
        {u"no", u"\u2718"},
        {u"question", u"\u2753"},
        {u"warning", u"\u26A0"},
        {u"idea", u"\U0001F4A1"},
        {u"flag-red", u"\U0001F6A9"},
        {u"flag-green", u"\U0001F6A9"},
        {u"flag-blue", u"\U0001F6A9"},
        {u"flag-yellow", u"\U0001F6A9"},
        {u"star", u"\u2B50"},
        {u"stop", u"\U0001F6D1"},
        {u"attention", u"\u2757"},
    };
    const WString strPriority = u"priority-";
    // Exactly one character may follow the prefix. The circled digits are consecutive from U+2460,
    // so "priority-3" gives U+2460 + 2 = U+2462.
    if (strIcon.size() == strPriority.size() + 1 && strIcon.compare(0, strPriority.size(), strPriority) == 0)
        return WString(1, static_cast<WChar>(u'\u2460' + (strIcon.back() - u'1')));
    for (const Symbol& symbol : kSymbols)
        if (strIcon == symbol.pszIcon)
            return symbol.pszText;
    // An empty result tells Export to write neither a symbol nor the space after it.
    return IconKindOf(strIcon) == IconKind::Emoji ? strIcon : WString();
}

// The ids of the nodes some link of the map leads to: their items get them
// as anchors.
std::unordered_set<int> LinkedIds(const Document& document)
{
    // Needs a walk of its own before the writing one: a link may lead back to a node whose item
    // would already be written without its anchor. The set also absorbs several links to the same
    // node.
    std::unordered_set<int> ids;
    WalkOutline(
        document,
        [&](Node* pNode, int) {
            if (LinkKindOf(pNode->Link()) == LinkKind::Node)
                ids.insert(LinkedNodeId(pNode->Link()));
        },
        [](Node*, int) {});
    return ids;
}

// Node texts (the spans) keep their spaces and tabs as the map shows them.
constexpr const char16_t* kHead = u"<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
constexpr const char16_t* kStyle =
    u"</title>\n<style>\nli > span { white-space: pre-wrap; }\ndiv.note { color: #555; margin: 0.2em 0 0.4em 1em; }\n"
    u"</style>\n</head>\n<body>\n";

} // namespace

bool HtmlOutlineFormat::Export(std::ostream& out, Document* pDocument)
{
    if (!SAVRIC_CHECK(pDocument))
        return false;
    WString strText = kHead;
    // A map without roots keeps an empty title and an empty list.
    if (!pDocument->Roots().empty())
        AppendMarkupEscaped(strText, SplitLines(NodeText(pDocument->Roots().front())).front());
    strText += kStyle;
    strText += u"<ul>\n";
    const std::unordered_set<int> linked = LinkedIds(*pDocument);
    ProgressCount count(progress_, NodesToCount(*pDocument, progress_));
    WalkOutline(
        *pDocument,
        [&](Node* pNode, int) {
            count.Step();
            strText += u"<li";
            // The id is the node's link text without its leading character, since an id names the
            // anchor itself while the href holds the link as stored.
            if (linked.count(pNode->Id()) > 0)
                strText += u" id=\"" + NodeLink(pNode->Id()).substr(1) + u"\"";
            strText += u">";
            for (const WString& strIcon : pNode->Icons())
                if (const WString strSymbol = IconText(strIcon); !strSymbol.empty())
                    strText += strSymbol + u" ";
            const LinkKind kind = LinkKindOf(pNode->Link());
            // Links of the Url kind become anchors only if IsWebAddress accepts them; otherwise
            // the node's text is written without a link. The other kinds, apart from None, are not
            // checked further. The flag is kept because the closing tag below must match the
            // opening one.
            const bool bLink = kind != LinkKind::None && (kind != LinkKind::Url || IsWebAddress(pNode->Link()));
            if (bLink) {
                strText += u"<a href=\"";
                AppendAttribute(strText, pNode->Link());
                strText += u"\">";
            }
            strText += u"<span>";
            bool bFirst = true;
            // The break is written before every line but the first, so two lines give "a<br>b"
            // with none trailing.
            for (const WString& strLine : SplitLines(NodeText(pNode))) {
                if (!bFirst)
                    strText += u"<br>";
                AppendMarkupEscaped(strText, strLine);
                bFirst = false;
            }
            strText += u"</span>";
            if (bLink)
                strText += u"</a>";
            if (pNode->HasNote()) {
                strText += u"\n<div class=\"note\">";
                // The note is inserted as markup, so it passes through NoteSafeHtml instead of the
                // escaping used for texts.
                strText += NoteSafeHtml(pNode->Note());
                strText += u"</div>";
            }
            // The inner list stays open while the children are walked. The leaving callback closes
            // it on the same HasChildren test, so the tree must not change during the walk.
            if (pNode->HasChildren())
                strText += u"\n<ul>\n";
        },
        [&](Node* pNode, int) { strText += pNode->HasChildren() ? u"</ul>\n</li>\n" : u"</li>\n"; });
    strText += u"</ul>\n</body>\n</html>\n";
    const bool bWritten = WriteOutline(out, pDocument, strText);
    // Progress is finished even when writing failed; the result tells the caller which it was.
    count.Finish();
    return bWritten;
}

} // namespace Quenmar::Savric
