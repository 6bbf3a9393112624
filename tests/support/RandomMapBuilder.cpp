/*
 * Grows a random tree under the document's root, then folds nodes, adds notes and lets the derived
 * class fill and finish it. Every choice draws from one seeded generator, so adding or reordering
 * a draw changes the map a seed gives.
 */
#include "support/RandomMapBuilder.h"

#include "formats/XmlText.h"
#include "model/Document.h"
#include "model/Node.h"

namespace Quenmar::Savric::Support {

void RandomMapBuilder::Build(Document& document)
{
    std::vector<Node*> nodes{document.Root()};
    Fill(document, document.Root());
    const int nNodes = 5 + Pick(40);
    for (int i = 0; i < nNodes; ++i) {
        // Only nodes already placed can be drawn, so each new one joins the tree.
        Node* pParent = AnyOf(std::span<Node* const>(nodes));
        Node* pNode = document.NewNode(pParent);
        Fill(document, pNode);
        if (pParent == document.Root() && Pick(3) > 0)
            pNode->SetSide(Pick(2) ? BranchSide::Left : BranchSide::Right);
        nodes.push_back(pNode);
    }
    // Folding waits for the full tree, since only nodes with children are folded.
    for (Node* pNode : nodes) {
        if (pNode->HasChildren() && Pick(3) == 0)
            pNode->SetFolded(true);
        if (Pick(3) == 0)
            pNode->SetNote(Note());
    }
    Finish(document, nodes);
}

WString RandomMapBuilder::Note()
{
    WString strNote;
    // Pick(3) gives 0 to 2 and the loop includes 0: one to three blocks.
    for (int nBlock = Pick(3); nBlock >= 0; --nBlock) {
        const bool bList = Pick(3) == 0;
        strNote += bList ? u"<ul><li>" : u"<p>";
        for (int i = Pick(6) - 1; i >= 0; --i) {
            WString strPiece;
            AppendMarkupEscaped(strPiece, AnyPiece());
            if (strPiece == u"\"")
                strPiece = u"&quot;"; // as the panel writes it
            if (Pick(5) == 0)
                strNote += u"<br/>";
            strNote += Pick(4) == 0 ? u"<b>" + strPiece + u"</b>" : strPiece;
        }
        strNote += bList ? u"</li></ul>" : u"</p>";
    }
    return strNote;
}

} // namespace Quenmar::Savric::Support
