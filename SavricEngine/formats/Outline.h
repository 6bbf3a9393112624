#pragma once

// What the outline formats (Markdown, OPML, HTML) share: node texts as lines,
// the walk over every node with its depth, and the bytes of a whole file.

#include "base/Types.h"
#include "model/Document.h"
#include "model/TreeWalk.h"

#include <cstddef>
#include <ostream>
#include <string>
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

// Writes a whole outline file as UTF-8 (the outline formats always are)
// without the characters XML cannot hold, which no text file should. False
// when the document's converter or the stream fails.
bool WriteOutline(std::ostream& out, Document* pDocument, const WString& strText);

} // namespace Quenmar::Savric
