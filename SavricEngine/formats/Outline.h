#pragma once

// What the outline formats (Markdown, OPML, HTML) share: node texts as lines,
// the walk over every node with its depth, the bytes of a whole file, and the
// building of a map from an outline read from a file.

#include "base/Types.h"
#include "formats/IExportImport.h"
#include "model/Document.h"
#include "model/TreeWalk.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::Savric {

// The lines of a node text; LF, CR LF and a lone CR each end one. An empty
// text is one empty line.
std::vector<WString> SplitLines(const WString& strText);

// The text of the node, as the map shows it.
WString NodeText(const Node* pNode);

// Walks every root's subtree without recursion: enter(pNode, nDepth) before a
// node's children, leave(pNode, nDepth) after them.
template <class Enter, class Leave> void WalkOutline(const Document& document, Enter enter, Leave leave)
{
    for (Node* pRoot : document.Roots())
        WalkTree(
            pRoot,
            [&](Node* pNode, int nDepth) {
                enter(pNode, nDepth);
                return WalkStep::Descend;
            },
            [&](Node* pNode, int nDepth) { leave(pNode, nDepth); });
}

// A tree read from an outline file, entries in document order, each after
// its parent. Building it makes the map in one go, so a file that turns out
// to be unreadable half way leaves the document as it was.
class OutlineTree {
public:
    static constexpr std::size_t kTop = static_cast<std::size_t>(-1);

    // Adds an entry under nParent (kTop for a top-level one); answers its index.
    std::size_t Add(std::size_t nParent, WString strText);
    // Takes the last entry out again.
    void RemoveLast() { entries_.pop_back(); }
    WString& Text(std::size_t nEntry) { return entries_[nEntry].strText; }
    // The entry's note (note markup; empty: none).
    void SetNote(std::size_t nEntry, WString strNote) { entries_[nEntry].strNote = std::move(strNote); }
    std::size_t Parent(std::size_t nEntry) const { return entries_[nEntry].nParent; }
    std::size_t Size() const { return entries_.size(); }
    // Levels below the top (0 for a top-level entry).
    int Depth(std::size_t nEntry) const { return entries_[nEntry].nDepth; }

    // Makes the map in the document: a single top-level entry becomes the
    // root; several hang under a root holding strTitle. False, with the
    // reason, when the outline nests deeper than a map may. Reading the
    // outline, done before, counts as the first half of what progress (may
    // be empty) is told.
    bool Build(Document* pDocument, const WString& strTitle, std::string& strError,
               const ImportProgress& progress = {}) const;

private:
    struct Entry {
        std::size_t nParent;
        int nDepth;
        WString strText;
        WString strNote;
    };
    std::vector<Entry> entries_;
};

// Writes a whole outline file as UTF-8 (the outline formats always are)
// without the characters XML cannot hold, which no text file should. False
// when the document's converter or the stream fails.
bool WriteOutline(std::ostream& out, Document* pDocument, const WString& strText);

} // namespace Quenmar::Savric
