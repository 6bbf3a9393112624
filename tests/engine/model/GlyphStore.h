#pragma once

#include "model/Connector.h"
#include "model/GlyphContent.h"
#include "model/GlyphDecorator.h"
#include "model/Node.h"

#include <memory>
#include <vector>

namespace Quenmar::Savric::Support {

// Owns the glyphs and elements of a test, as the glyph factory does for a map,
// so trees can be built from plain objects without a theme.
class GlyphStore {
public:
    static constexpr int nCharWidth = 10;
    static constexpr int nCharHeight = 20;

    Node* NewNode(int nX = 0, int nY = 0)
    {
        nodes_.push_back(std::make_unique<Node>(nX, nY));
        return nodes_.back().get();
    }

    // A child appended to pParent, with a connector and (once) a folder on the
    // parent, as the document attaches nodes.
    Node* NewChild(Node* pParent, int nX = 0, int nY = 0)
    {
        Node* pChild = NewNode(nX, nY);
        pParent->AddChild(pChild);
        connectors_.push_back(std::make_unique<Connector>(pParent, pChild));
        pChild->SetConnector(connectors_.back().get());
        if (!pParent->HasFolder())
            pParent->AddDecorator(NewFolder(pParent));
        return pChild;
    }

    Folder* NewFolder(Node* pNode, std::uint8_t nWidth = 10, std::uint8_t nHeight = 10, std::uint8_t nGap = 4)
    {
        auto pFolder = std::make_unique<Folder>(pNode, nWidth, nHeight, nGap);
        Folder* pResult = pFolder.get();
        decorators_.push_back(std::move(pFolder));
        return pResult;
    }

    // A measured element: each UTF-16 unit is nCharWidth wide.
    Character* NewText(const WString& strText, int nHeight = nCharHeight)
    {
        auto pChar =
            std::make_unique<Character>(nullptr, strText, 0, static_cast<Int16>(nHeight), 0, 0xFF000000, 0xFFFFFFFF);
        pChar->SetBounds(0, 0, nCharWidth * static_cast<int>(strText.size()), nHeight);
        Character* pResult = pChar.get();
        contents_.push_back(std::move(pChar));
        return pResult;
    }

    Image* NewImage(int nWidth, int nHeight)
    {
        auto pImage = std::make_unique<Image>(nullptr, u"picture.png", nullptr, 0, nWidth, nHeight);
        Image* pResult = pImage.get();
        contents_.push_back(std::move(pImage));
        return pResult;
    }

    // One element per UTF-16 unit, typed at the caret.
    std::vector<Character*> Type(Node* pNode, const WString& strText, int nHeight = nCharHeight)
    {
        std::vector<Character*> vTyped;
        for (WChar nCode : strText) {
            vTyped.push_back(NewText(WString(1, nCode), nHeight));
            pNode->AddContent(vTyped.back());
        }
        return vTyped;
    }

private:
    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<std::unique_ptr<Connector>> connectors_;
    std::vector<std::unique_ptr<GlyphDecorator>> decorators_;
    std::vector<std::unique_ptr<GlyphContent>> contents_;
};

// The texts of a node's rows, one string per row.
inline std::vector<WString> RowTexts(const Node& node)
{
    std::vector<WString> vRows;
    for (GlyphContent* pRow : node.Composition()->Elements()) {
        WString strRow;
        for (GlyphContent* pElement : pRow->Elements())
            if (auto* pChar = dynamic_cast<Character*>(pElement))
                strRow += pChar->Text();
            else
                strRow += u'#';
        vRows.push_back(strRow);
    }
    return vRows;
}

} // namespace Quenmar::Savric::Support
