#include "model/Document.h"

#include "base/Assert.h"
#include "layout/ChangeArrangement.h"
#include "layout/Layout.h"
#include "layout/Topology.h"
#include "model/Connector.h"
#include "model/Factory.h"
#include "model/GlyphContent.h"
#include "model/GlyphDecorator.h"
#include "model/GlyphVisitor.h"
#include "model/TreeWalk.h"
#include "style/CharFormatState.h"
#include "style/Preferences.h"
#include "style/Theme.h"

#include <algorithm>

namespace Quenmar::Savric {

Document::Document(Preferences* pPreferences, Template* pTemplate, ICharacterConverter* pConverter, IBounds* pBounds)
{
    // Every missing argument is reported, in argument order.
    bool bComplete = SAVRIC_CHECK(pPreferences);
    bComplete = SAVRIC_CHECK(pTemplate) && bComplete;
    bComplete = SAVRIC_CHECK(pConverter) && bComplete;
    bComplete = SAVRIC_CHECK(pBounds) && bComplete;
    if (!bComplete)
        return;
    pPreferences_ = pPreferences;
    pTemplate_ = pTemplate;
    pConverter_ = pConverter;
    pBounds_ = pBounds;
    pLayout_ = std::make_unique<TetragonLayout>(30);
    pPreferences_->SetCharFormatState(&DefaultCharFormatState::Instance());
    pGlyphFactory_ = std::make_unique<GlyphFactory>(this, pPreferences_, pTemplate_, pLayout_.get());
    if (class Theme* pTheme = Theme())
        pTheme->BackgroundColor(backgroundColor_);
}

Document::~Document()
{
    // The commands give what they own back to the factory, so they go first;
    // a driver may be gone already.
    painter_.SetDriver(nullptr);
    history_.Clear();
    selectedNodes_.clear();
    roots_.clear();
    pGlyphFactory_.reset();
    pLayout_.reset();
}

Node* Document::Root()
{
    if (!SAVRIC_CHECK(pGlyphFactory_))
        return nullptr;
    if (!roots_.empty())
        return roots_.front();
    Node* pRoot = pGlyphFactory_->CreateRootNode();
    if (pRoot)
        roots_.push_back(pRoot);
    return pRoot;
}

int Document::WrapWidth() const
{
    return pPreferences_ ? pPreferences_->WrapWidth() : 0;
}

void Document::SetWrapWidth(int nWidth)
{
    if (!SAVRIC_CHECK(pPreferences_))
        return;
    pPreferences_->SetWrapWidth(nWidth);
    for (Node* pRoot : roots_)
        WalkTree(pRoot, [this](Node* pNode, int) {
            if (!SplitWideRuns(pNode))
                pNode->RebuildRows();
            return WalkStep::Descend;
        });
    UpdateLayout();
}

bool Document::IsRoot(const Node* pNode) const
{
    return pNode && !roots_.empty() && roots_.front() == pNode;
}

Node* Document::ActiveNode() const
{
    return selectedNodes_.empty() ? nullptr : selectedNodes_.back();
}

class Theme* Document::Theme() const
{
    if (!SAVRIC_CHECK(pTemplate_))
        return nullptr;
    return pTemplate_->Theme();
}

bool Document::FontFamily(Int16 nIndex, WString& strFamily) const
{
    strFamily.clear();
    if (!SAVRIC_CHECK(pGlyphFactory_))
        return false;
    strFamily = pGlyphFactory_->FontFamily(nIndex);
    return !strFamily.empty();
}

// Null leaves the document without a driver, as it is before a view draws
// it: a picture drawn for an export without a view hands the document back so.
void Document::SetDriver(PainterDriver* pDriver)
{
    painter_.SetDriver(pDriver);
}

Node* Document::Undo()
{
    return history_.Undo();
}

Node* Document::Redo()
{
    return history_.Redo();
}

void Document::Clear()
{
    selectedNodes_.clear();
    vMarked_.clear();
    history_.Clear();
    roots_.clear();
    if (pGlyphFactory_)
        pGlyphFactory_ = std::make_unique<GlyphFactory>(this, pPreferences_, pTemplate_, pLayout_.get());
}

void Document::DestroySubtree(Node* pTop)
{
    if (!SAVRIC_CHECK(pTop) || !SAVRIC_CHECK(pGlyphFactory_))
        return;
    if (!selectedNodes_.empty())
        std::erase_if(selectedNodes_, [pTop](const Node* pNode) { return pNode == pTop || pNode->IsAncestor(pTop); });
    PainterDriver* pDriver = painter_.Driver();
    bool bMarked = false;
    WalkTree(pTop, [pDriver, &bMarked](Node* pNode, int) {
        if (pDriver)
            pDriver->ForgetNode(pNode);
        bMarked = bMarked || pNode->NeedsArrangement();
        return WalkStep::Descend;
    });
    if (bMarked)
        ForgetMarks(pTop);
    pGlyphFactory_->DestroySubtree(pTop);
}

void Document::DestroyCopy(Node* pCopy)
{
    if (!SAVRIC_CHECK(pCopy) || !SAVRIC_CHECK(pGlyphFactory_))
        return;
    std::erase(selectedNodes_, pCopy);
    std::erase(vMarked_, pCopy);
    pGlyphFactory_->DestroyCopy(pCopy);
}

// The nodes of a subtree about to be destroyed leave the marked list.
void Document::ForgetMarks(Node* pTop)
{
    std::erase_if(vMarked_, [pTop](const Node* pNode) { return pNode == pTop || pNode->IsAncestor(pTop); });
}

// Layout, painting and geometry.

void Document::UpdateLayout()
{
    if (!SAVRIC_CHECK(pLayout_))
        return;
    // New steps rearrange every node that uses them, marked or not.
    const std::uint32_t nRevision = CompositeGlyphTopologyImp::StepsRevision();
    const bool bWhole = nRevision != nArrangedRevision_;
    nArrangedRevision_ = nRevision;
    if (bWhole)
        Node::ForgetExtentReaders();
    if (bWhole || !ArrangeChanges(vMarked_))
        ArrangeWhole();
}

// Marked nodes off the map stay listed, so that they are arranged before
// they come back. Steps other than the standard ones mark their nodes again,
// so that the next layout arranges them again.
void Document::ArrangeWhole()
{
    NodeList vBefore;
    vBefore.swap(vMarked_);
    for (Node* pRoot : roots_)
        pRoot->Arrange(pLayout_.get());
    for (Node* pNode : vBefore)
        if (pNode->NeedsArrangement())
            vMarked_.push_back(pNode);
}

void Document::Paint()
{
    for (Node* pRoot : roots_)
        pRoot->Paint(&painter_, false);
}

void Document::Translate(int nDx, int nDy)
{
    for (Node* pRoot : roots_)
        pRoot->Translate(nDx, nDy);
}

void Document::Bounds(int& nX, int& nY, int& nWidth, int& nHeight)
{
    nX = nY = nWidth = nHeight = 0;
    Node* pRoot = roots_.empty() ? nullptr : roots_.front();
    if (!SAVRIC_CHECK(pRoot))
        return;
    pRoot->GetBounds(nX, nY, nWidth, nHeight);
    for (Node* pGlyph : roots_) {
        int nSubX = 0, nSubY = 0, nSubWidth = 0, nSubHeight = 0;
        pGlyph->SubtreeBounds(nSubX, nSubY, nSubWidth, nSubHeight);
        nX = std::min(nX, nSubX);
        nY = std::min(nY, nSubY);
        nWidth = std::max(nWidth, nSubWidth);
        nHeight = std::max(nHeight, nSubHeight);
    }
}

ISelectable* Document::HitTest(int nX, int nY, PainterDriver* pDriver)
{
    PainterDriver* pPainter = pDriver;
    if (!SAVRIC_CHECK(pPainter))
        return nullptr;
    return pPainter->PickGlyph(nX, nY);
}

void Document::SelectInRect(int nX1, int nY1, int nX2, int nY2, NodeList& vNodes)
{
    for (Node* pRoot : roots_)
        pRoot->SelectInRect(nX1, nY1, nX2, nY2, vNodes);
}

// Selection.

void Document::SetActiveNode(Node* pNode)
{
    for (Node* pSelected : selectedNodes_) {
        pSelected->SetSelected(false);
        pSelected->SetActive(false);
    }
    selectedNodes_.clear();
    if (!pNode)
        return;
    pNode->SetSelected(true);
    pNode->SetActive(true);
    selectedNodes_.push_back(pNode);
}

void Document::SetSelectedNodes(const NodeList& vNodes)
{
    // A copy first: the given list may be the selection itself.
    const NodeList vNew = vNodes;
    for (Node* pSelected : selectedNodes_) {
        pSelected->SetSelected(false);
        pSelected->SetActive(false);
    }
    for (Node* pNode : vNew)
        if (pNode)
            pNode->SetSelected(true);
    selectedNodes_ = vNew;
}

// Node primitives.

Node* Document::NewNode(Node* pParent)
{
    if (!SAVRIC_CHECK(pParent) || !SAVRIC_CHECK(pGlyphFactory_))
        return nullptr;
    Node* pNode = pGlyphFactory_->CreateChildNode(pParent);
    if (!pNode)
        return nullptr;
    // The factory's copy of the child sample already has its connector from
    // the parent; a second one would stay unused for the document's life.
    Connector* pConnector = pNode->GetConnector();
    if (!pConnector || pConnector->BeginNode() != pParent)
        pConnector = pGlyphFactory_->CreateConnector(pParent, pNode);
    pNode->SetConnector(pConnector);
    if (pConnector)
        pConnector->SetEndNode(pNode);
    return pNode;
}

bool Document::DetachNode(Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    Node* pParent = pGlyph->Parent();
    return pParent && pParent->RemoveChild(pGlyph);
}

bool Document::AttachNode(Node* pGlyph, Node* pNewParent, Node* pPrevious)
{
    if (!SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pNewParent) || !SAVRIC_CHECK(pGlyphFactory_))
        return false;
    // A node under itself or under its own descendant would cut its subtree off the map.
    if (!SAVRIC_CHECK(pNewParent != pGlyph && !pNewParent->IsAncestor(pGlyph)))
        return false;
    if (Node* pOldParent = pGlyph->Parent())
        pOldParent->RemoveChild(pGlyph);
    if (!pNewParent->HasFolder())
        pNewParent->AddDecorator(pGlyphFactory_->CreateFolder(pNewParent));
    pNewParent->InsertChild(pGlyph, pPrevious);
    Connector* pConnector = pGlyph->GetConnector();
    if (!SAVRIC_CHECK(pConnector))
        return true;
    pConnector->SetBeginNode(pNewParent);
    pConnector->SetEndNode(pGlyph);
    // The connector's kind and pen depend on the new place.
    if (!SAVRIC_CHECK(pTemplate_) || !SAVRIC_CHECK(pTemplate_->Theme()))
        return true;
    pTemplate_->Theme()->ApplyConnectorStyle(pGlyph);
    return true;
}

Node* Document::CloneNode(Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pGlyphFactory_))
        return nullptr;
    return pGlyphFactory_->CloneNode(pGlyph);
}

} // namespace Quenmar::Savric
