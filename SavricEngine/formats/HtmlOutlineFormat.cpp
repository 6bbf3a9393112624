#include "formats/HtmlOutlineFormat.h"

#include "base/Assert.h"
#include "formats/NoteMarkup.h"
#include "formats/Outline.h"
#include "formats/XmlText.h"

#include <string>

namespace Quenmar::Savric {

namespace {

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
    if (!pDocument->Roots().empty())
        AppendMarkupEscaped(strText, SplitLines(NodeText(pDocument->Roots().front())).front());
    strText += kStyle;
    strText += u"<ul>\n";
    WalkOutline(
        *pDocument,
        [&](Node* pNode, int) {
            strText += u"<li><span>";
            bool bFirst = true;
            for (const WString& strLine : SplitLines(NodeText(pNode))) {
                if (!bFirst)
                    strText += u"<br>";
                AppendMarkupEscaped(strText, strLine);
                bFirst = false;
            }
            strText += u"</span>";
            if (pNode->HasNote()) {
                strText += u"\n<div class=\"note\">";
                strText += NoteSafeHtml(pNode->Note());
                strText += u"</div>";
            }
            if (pNode->HasChildren())
                strText += u"\n<ul>\n";
        },
        [&](Node* pNode, int) { strText += pNode->HasChildren() ? u"</ul>\n</li>\n" : u"</li>\n"; });
    strText += u"</ul>\n</body>\n</html>\n";
    return WriteOutline(out, pDocument, strText);
}

} // namespace Quenmar::Savric
