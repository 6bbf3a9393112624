// Whole texts in nodes, the import of indented text as nodes, and the caret.
#include "model/Document.h"

#include "base/Assert.h"
#include "base/Limits.h"
#include "base/Utf.h"
#include "model/Factory.h"
#include "model/GlyphContent.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Quenmar::Savric {

// Rows end after whole elements, so each line of the text becomes a run of
// its own and each line break (LF, CR LF or a lone CR) an element between
// them, not drawn, like a typed one.
bool Document::AppendText(Node* pGlyph, const WString& strText)
{
    if (!SAVRIC_CHECK(pGlyphFactory_) || !SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pBounds_))
        return false;
    if (strText.empty())
        return true;
    Node::ContentList vElements;
    const auto Add = [&](std::size_t nStart, std::size_t nLength, bool bBreak) {
        Character* pContent = pGlyphFactory_->CreateText(pGlyph, strText.substr(nStart, nLength).c_str(), pBounds_);
        if (!SAVRIC_CHECK(pContent))
            return false;
        pContent->SetVisible(!bBreak);
        vElements.push_back(pContent);
        return true;
    };
    std::size_t nLine = 0;
    for (std::size_t i = 0; i < strText.size();) {
        const std::size_t nBreak = LineBreakLength(strText, i);
        if (nBreak == 0) {
            ++i;
            continue;
        }
        if ((i > nLine && !Add(nLine, i - nLine, false)) || !Add(i, nBreak, true))
            return false;
        i += nBreak;
        nLine = i;
    }
    if (nLine < strText.size() && !Add(nLine, strText.size() - nLine, false))
        return false;
    if (!pGlyph->AddContents(vElements))
        return false;
    SplitWideRuns(pGlyph);
    return true;
}

Node* Document::AppendTextTo(Node* pParent, const WString& strText)
{
    if (!SAVRIC_CHECK(pParent))
        return nullptr;
    AppendText(pParent, strText);
    return pParent;
}

void Document::ReplaceText(Node* pGlyph, const WString& strText)
{
    if (!SAVRIC_CHECK(pGlyph))
        return;
    pGlyph->ClearContent();
    AppendText(pGlyph, strText);
}

Node* Document::ImportText(Node* pParent, const WString& strText, NodeList* pTopNodes)
{
    if (pTopNodes)
        pTopNodes->clear();
    if (!SAVRIC_CHECK(pParent) || !CanHaveChild(pParent))
        return nullptr;
    // Lines indented deeper than the depth limit allows go in at the deepest
    // level there is room for.
    const std::size_t nRoom = static_cast<std::size_t>(kMaxNodeDepth - 1 - (pParent->Level() + 1));
    // The chain of nodes a following line can hang under, each with the
    // indentation of its line. A deeper line goes under the last node however
    // much deeper it is; a shallower one goes back to the nearest line that
    // is less indented, however many levels that is.
    std::vector<std::pair<Node*, std::size_t>> vOpen;
    Node* pFirst = nullptr;
    const std::size_t nSize = strText.size();
    std::size_t i = 0;
    // Each pass reads one line; text ending with a line break makes no empty last node.
    while (i < nSize) {
        std::size_t nLevel = 0;
        for (;;) {
            if (i < nSize && strText[i] == u'\t') {
                ++nLevel;
                ++i;
            } else if (strText.compare(i, 4, u"    ") == 0) {
                ++nLevel;
                i += 4;
            } else {
                break;
            }
        }
        const std::size_t nStart = i;
        while (i < nSize && strText[i] != u'\n' && strText[i] != u'\r')
            ++i;
        const std::size_t nEnd = i;
        // LF, CR LF and a lone CR each end a line.
        if (i < nSize)
            i += (strText[i] == u'\r' && i + 1 < nSize && strText[i + 1] == u'\n') ? 2 : 1;

        while (!vOpen.empty() && (vOpen.back().second >= nLevel || vOpen.size() > nRoom))
            vOpen.pop_back();
        Node* pLineParent = vOpen.empty() ? pParent : vOpen.back().first;
        Node* pNode = NewNode(pLineParent);
        if (!pNode)
            break;
        if (nEnd > nStart)
            ReplaceText(pNode, strText.substr(nStart, nEnd - nStart));
        if (!pFirst)
            pFirst = pNode;
        if (pTopNodes && pLineParent == pParent)
            pTopNodes->push_back(pNode);
        vOpen.emplace_back(pNode, nLevel);
    }
    return pFirst;
}

void Document::CaretLeft(Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return;
    SplitTextRuns(pGlyph);
    const std::uint32_t nStart = pGlyph->SelectionStart();
    const std::uint32_t nEnd = pGlyph->SelectionEnd();
    // A selection collapses to its left end; otherwise one character left.
    // After the split every element is one character, a CR LF pair included.
    std::uint32_t nCaret = std::min(nStart, nEnd);
    if (nStart == nEnd && nCaret > 0)
        nCaret = std::min(nCaret - 1, pGlyph->ContentCount());
    SelectContent(pGlyph, nCaret, nCaret);
}

void Document::CaretRight(Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return;
    SplitTextRuns(pGlyph);
    const std::uint32_t nStart = pGlyph->SelectionStart();
    const std::uint32_t nEnd = pGlyph->SelectionEnd();
    std::uint32_t nCaret = std::max(nStart, nEnd);
    if (nStart == nEnd)
        ++nCaret;
    nCaret = std::min(nCaret, pGlyph->ContentCount());
    SelectContent(pGlyph, nCaret, nCaret);
}

void Document::CaretHome(Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return;
    SplitTextRuns(pGlyph);
    SelectContent(pGlyph, 0, 0);
}

void Document::CaretEnd(Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return;
    SplitTextRuns(pGlyph);
    SelectContent(pGlyph, pGlyph->ContentCount(), pGlyph->ContentCount());
}

} // namespace Quenmar::Savric
