#pragma once

// A document on the test template with deterministic measuring, and helpers
// to describe and check its tree. Shared by the document and command tests.

#include "formats/ICharacterConverter.h"
#include "model/Connector.h"
#include "model/Document.h"
#include "model/Factory.h"
#include "model/GlyphContent.h"
#include "model/GlyphDecorator.h"
#include "model/GlyphVisitor.h"
#include "style/Preferences.h"
#include "support/AssertRecorder.h"
#include "support/FixedBounds.h"
#include "support/TestTemplate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::Savric::Support {

// The document only keeps the converter; nothing here converts.
class NullConverter : public ICharacterConverter {
public:
    bool ToMultiByte(const WChar*, std::string& strOut) override
    {
        strOut.clear();
        return false;
    }
    bool ToWide(const char*, WString& strOut) override
    {
        strOut.clear();
        return false;
    }
    void SetCodePage(const char*) override {}
};

// ASCII test texts only.
inline std::string Narrow(const WString& strText)
{
    return std::string(strText.begin(), strText.end());
}

inline WString Wide(const std::string& strText)
{
    return WString(strText.begin(), strText.end());
}

inline std::string TextOf(const Node* pNode)
{
    WString strText;
    pNode->CollectText(strText, false, 0);
    return Narrow(strText);
}

inline std::pair<std::uint32_t, std::uint32_t> Selection(const Node* pNode)
{
    return {pNode->SelectionStart(), pNode->SelectionEnd()};
}

// "text(child,child(grandchild))": the subtree's texts and shape.
inline std::string Shape(const Node* pNode)
{
    std::string strShape = TextOf(pNode);
    if (!pNode->HasChildren())
        return strShape;
    strShape += '(';
    for (std::size_t i = 0; i < pNode->Children().size(); ++i) {
        if (i)
            strShape += ',';
        strShape += Shape(pNode->Children()[i]);
    }
    return strShape + ')';
}

inline int FolderCount(const Node* pNode)
{
    int nCount = 0;
    for (GlyphDecorator* pDecorator : pNode->Decorators()) {
        CheckFolderDecoratorVisitor visitor;
        pDecorator->Accept(&visitor);
        nCount += visitor.Found() ? 1 : 0;
    }
    return nCount;
}

// The tree invariants every edit keeps: each node in one children list, with
// the parent link naming it; connectors from the parent to the node; one
// folder on every node with children. Empty when they hold.
inline std::string TreeFaults(Node* pRoot)
{
    std::string strFaults;
    if (pRoot->Parent() || pRoot->GetConnector())
        strFaults += "root has a parent or connector; ";
    std::set<const Node*> seen;
    std::vector<Node*> vPending{pRoot};
    while (!vPending.empty()) {
        Node* pNode = vPending.back();
        vPending.pop_back();
        if (!seen.insert(pNode).second) {
            strFaults += "node " + std::to_string(pNode->Id()) + " reached twice; ";
            continue;
        }
        if (pNode->HasChildren() ? FolderCount(pNode) != 1 : FolderCount(pNode) > 1)
            strFaults +=
                "node " + std::to_string(pNode->Id()) + " has " + std::to_string(FolderCount(pNode)) + " folders; ";
        for (Node* pChild : pNode->Children()) {
            if (pChild->Parent() != pNode)
                strFaults += "child " + std::to_string(pChild->Id()) + " names another parent; ";
            const Connector* pConnector = pChild->GetConnector();
            if (!pConnector || pConnector->BeginNode() != pNode || pConnector->EndNode() != pChild)
                strFaults += "child " + std::to_string(pChild->Id()) + " has a stale connector; ";
            vPending.push_back(pChild);
        }
    }
    return strFaults;
}

// A fresh map: "Root Node", active.
class DocumentTest : public ::testing::Test {
protected:
    DocumentTest()
    {
        pRoot = doc.Root();
        doc.ReplaceText(pRoot, u"Root Node");
        doc.SetActiveNode(pRoot);
    }

    // A child of pParent with the text, made through the primitives.
    Node* Child(Node* pParent, const std::string& strText)
    {
        Node* pNode = doc.NewNode(pParent);
        doc.ReplaceText(pNode, Wide(strText));
        return pNode;
    }

    // Types the text into the active node, one command per character.
    void Type(const std::string& strText)
    {
        for (char c : strText)
            doc.InsertCharacter(static_cast<WChar>(c));
    }

    std::string ActiveText() const { return TextOf(doc.ActiveNode()); }

    AssertRecorder asserts;
    Preferences preferences;
    TestTemplate testTemplate;
    FixedBounds bounds;
    NullConverter converter;
    Document doc{&preferences, &testTemplate, &converter, &bounds};
    Node* pRoot = nullptr;
};

} // namespace Quenmar::Savric::Support
