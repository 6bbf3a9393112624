#include "formats/MarkdownFormat.h"

#include "base/Assert.h"
#include "formats/MarkdownReader.h"
#include "formats/MarkdownText.h"
#include "formats/NoteMarkup.h"
#include "formats/Outline.h"
#include "formats/ProgressCount.h"
#include "formats/XmlText.h"

#include <iterator>
#include <string>

namespace Quenmar::Savric {

namespace {

// The node's text on one Markdown line.
WString InlineText(const Node* pNode)
{
    WString strOut;
    bool bFirst = true;
    for (const WString& strLine : SplitLines(NodeText(pNode))) {
        if (!bFirst)
            strOut += u"<br>";
        strOut += EscapeMarkdownLine(strLine, bFirst);
        bFirst = false;
    }
    return strOut;
}

// The node's note as paragraphs under its heading or item: one a line of its
// text, each after an empty line and indented by nIndent spaces.
void AppendNote(WString& strOut, const Node* pNode, std::size_t nIndent)
{
    if (!pNode->HasNote())
        return;
    for (const WString& strLine : SplitLines(NotePlainText(pNode->Note()))) {
        if (strLine.find_first_not_of(u" \t") == WString::npos)
            continue;
        strOut += u'\n';
        strOut.append(nIndent, u' ');
        strOut += EscapeMarkdownLine(strLine, true);
        strOut += u'\n';
    }
}

} // namespace

bool MarkdownFormat::Export(std::ostream& out, Document* pDocument)
{
    if (!SAVRIC_CHECK(pDocument))
        return false;
    WString strText;
    ProgressCount count(progress_, NodesToCount(*pDocument, progress_));
    WalkOutline(
        *pDocument,
        [&](Node* pNode, int nDepth) {
            count.Step();
            if (nDepth < kHeadingLevels) {
                // Headings stand apart from the blocks around them.
                if (!strText.empty() && strText.compare(strText.size() - 2, 2, u"\n\n") != 0)
                    strText += u'\n';
                strText.append(static_cast<std::size_t>(nDepth + 1), u'#');
                strText += u' ';
                strText += InlineText(pNode);
                strText += u'\n';
                AppendNote(strText, pNode, 0);
                strText += u'\n';
            } else {
                const auto nIndent = static_cast<std::size_t>(4 * (nDepth - kHeadingLevels));
                strText.append(nIndent, u' ');
                strText += u"- ";
                strText += InlineText(pNode);
                strText += u'\n';
                // Indented past the item's marker, the paragraphs belong to the item.
                AppendNote(strText, pNode, nIndent + 4);
            }
        },
        [](Node*, int) {});
    // One line break ends the file.
    while (strText.size() >= 2 && strText[strText.size() - 1] == u'\n' && strText[strText.size() - 2] == u'\n')
        strText.pop_back();
    const bool bWritten = WriteOutline(out, pDocument, strText);
    count.Finish();
    return bWritten;
}

bool MarkdownFormat::Import(std::istream& in, Document* pDocument)
{
    if (!SAVRIC_CHECK(pDocument))
        return false;
    std::string strBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WString strText = DecodeUtf8OrEightBit(strBytes);
    if (!strText.empty() && strText[0] == 0xFEFF)
        strText.erase(0, 1);
    OutlineTree tree;
    MarkdownReader(tree).Read(strText);
    strError_.clear();
    return tree.Build(pDocument, WString(), strError_, progress_);
}

} // namespace Quenmar::Savric
