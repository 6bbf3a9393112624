/*
 * Supplies the outline formats with node texts as lines, builds a map from collected entries and
 * writes a finished text through the document's converter. Add stores each entry with its parent's
 * index and its depth. Build checks all depths before it changes the document, then makes the
 * nodes in entry order, so that a parent's node is there when its children need it.
 */
#include "formats/Outline.h"

#include "base/Assert.h"
#include "formats/ProgressCount.h"
#include "formats/XmlOutput.h"
#include "formats/XmlRepair.h"
#include "formats/XmlText.h"

#include <utility>

namespace Quenmar::Savric {

std::vector<WString> SplitLines(const WString& strText)
{
    // Starting with one line makes an empty text one line, and a closing break adds an empty one:
    // "a", CR LF, "b", LF gives "a", "b" and "".
    std::vector<WString> vLines(1);
    for (std::size_t i = 0; i < strText.size(); ++i) {
        const WChar c = strText[i];
        if (c == u'\r' || c == u'\n') {
            // The LF of a CR LF pair is skipped so that the pair ends one line; LF followed by CR
            // still ends two.
            if (c == u'\r' && i + 1 < strText.size() && strText[i + 1] == u'\n')
                ++i;
            vLines.emplace_back();
        } else {
            vLines.back() += c;
        }
    }
    return vLines;
}

WString NodeText(const Node* pNode)
{
    WString strText;
    if (SAVRIC_CHECK(pNode))
        pNode->CollectText(strText, false, 0);
    return strText;
}

std::size_t OutlineTree::Add(std::size_t nParent, WString strText)
{
    // nParent is not checked: it must be kTop or an index that an earlier Add returned.
    const int nDepth = nParent == kTop ? 0 : entries_[nParent].nDepth + 1;
    entries_.push_back(Entry{nParent, nDepth, std::move(strText), WString()});
    return entries_.size() - 1;
}

bool OutlineTree::Build(Document* pDocument, const WString& strTitle, std::string& strError,
                        const ImportProgress& progress) const
{
    if (!SAVRIC_CHECK(pDocument))
        return false;
    std::size_t nTops = 0;
    for (const Entry& entry : entries_) {
        nTops += entry.nParent == kTop ? 1 : 0;
        if (entry.nDepth >= kMaxNodeDepth) {
            strError = "the outline nests deeper than " + std::to_string(kMaxNodeDepth) + " levels";
            return false;
        }
    }
    Node* pRoot = pDocument->Root();
    if (!SAVRIC_CHECK(pRoot))
        return false;
    // With one top-level entry that entry is the root, else the title is.
    const bool bOwnRoot = nTops != 1;
    // An outline without entries leaves just the root with the title. With a single top-level
    // entry the text is cleared here and set when the loop reaches that entry.
    pDocument->ReplaceText(pRoot, bOwnRoot ? strTitle : WString());
    std::vector<Node*> vNodes(entries_.size(), nullptr);
    // Reading counts as one step per entry already done: with 300 entries the count begins at 300
    // of 600, and the report after 256 nodes says 556.
    ProgressCount count(progress, 2 * entries_.size(), entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        count.Step();
        const Entry& entry = entries_[i];
        Node* pNode = nullptr;
        if (entry.nParent != kTop)
            pNode = pDocument->NewNode(vNodes[entry.nParent]);
        else
            pNode = bOwnRoot ? pDocument->NewNode(pRoot) : pRoot;
        if (!pNode) {
            strError = "the map has no room for more nodes";
            return false;
        }
        pDocument->ReplaceText(pNode, entry.strText);
        pNode->SetNote(entry.strNote);
        vNodes[i] = pNode;
    }
    count.Finish();
    return true;
}

bool WriteOutline(std::ostream& out, Document* pDocument, const WString& strText)
{
    ICharacterConverter* pConverter = WritingConverter(pDocument);
    std::string strBytes;
    if (!pConverter || !EncodeText(pConverter, strText, strBytes))
        return false;
    out << strBytes;
    return static_cast<bool>(out);
}

} // namespace Quenmar::Savric
