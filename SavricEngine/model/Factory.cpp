/*
 * Makes the objects of a map in pools and hands out plain pointers, while the pools keep
 * ownership. Nodes and connectors are copied from samples of the template's theme, and folders
 * take their measurements from it; text elements take their font from the node they belong to.
 * Node ids come from one rising counter, which AdoptIds also moves forward when stored ids are
 * taken over. A failed check is reported and the creating method returns null, so callers must
 * test what they get. Objects go one by one through the Destroy methods, or all together with the
 * factory.
 */
#include "model/Factory.h"

#include "base/Assert.h"
#include "layout/Layout.h"
#include "model/Connector.h"
#include "model/GlyphContent.h"
#include "model/GlyphDecorator.h"
#include "model/Node.h"
#include "model/TreeWalk.h"
#include "style/CharFormatState.h"
#include "style/Preferences.h"
#include "style/Theme.h"

#include <algorithm>
#include <new>
#include <unordered_set>
#include <utility>

namespace Quenmar::Savric {

GlyphFactory::GlyphFactory(Document* pDocument, Preferences* pPreferences, Template* pTemplate, Layout* pLayout)
    : pDocument_(pDocument), pPreferences_(pPreferences), pTemplate_(pTemplate), pLayout_(pLayout)
{
}

// Left to the language, the members would go in reverse order of declaration, with the font table
// and folders first and the nodes last. The explicit calls put the nodes first.
GlyphFactory::~GlyphFactory()
{
    // Glyphs first, then the family table, the content and the folders.
    nodes_.Clear();
    connectors_.Clear();
    vFontFamiles_.clear();
    characters_.Clear();
    images_.Clear();
    folders_.Clear();
}

namespace {

// Makes the node-level format state carry the node's font and makes it the
// preferences' current state, so the next typed character uses that font.
void HandOverNodeFont(Preferences* pPreferences, const Node* pNode)
{
    const FontSpec& font = pNode->Font();
    NodeLevelFormatState& state = NodeLevelFormatState::Instance();
    state.Set(font.family.c_str(), font.height, font.style, font.color, font.backColor);
    pPreferences->SetCharFormatState(&state);
}

} // namespace

Theme* GlyphFactory::TemplateTheme() const
{
    if (!SAVRIC_CHECK(pTemplate_))
        return nullptr;
    Theme* pTheme = pTemplate_->Theme();
    if (!SAVRIC_CHECK(pTheme))
        return nullptr;
    return pTheme;
}

Node* GlyphFactory::CreateRootNode()
{
    // Checked into a variable before the theme is fetched, so a missing template is still reported
    // when the preferences are missing too.
    const bool bPreferences = SAVRIC_CHECK(pPreferences_);
    Theme* pTheme = TemplateTheme();
    if (!bPreferences || !pTheme)
        return nullptr;
    Node* pRoot = CloneNode(pTheme->RootNodeSample());
    if (!pRoot)
        return nullptr;
    HandOverNodeFont(pPreferences_, pRoot);
    return pRoot;
}

Node* GlyphFactory::CreateChildNode(Node* pParent)
{
    const bool bPreferences = SAVRIC_CHECK(pPreferences_);
    Theme* pTheme = TemplateTheme();
    if (!bPreferences || !pTheme || !SAVRIC_CHECK(pParent))
        return nullptr;
    // The sample depends on the parent. The clone is not a child of pParent until AddChild below,
    // so a failure here leaves the parent as it was.
    Node* pNode = CloneNode(pTheme->ChildNodeSample(pParent));
    if (!pNode)
        return nullptr;
    pParent->AddChild(pNode);
    // The first child brings the parent its folder; later children find it there and add no second
    // one.
    if (!HasFolder(pParent))
        pParent->AddDecorator(CreateFolder(pParent));
    HandOverNodeFont(pPreferences_, pNode);
    return pNode;
}

void GlyphFactory::AdoptIds(const std::vector<std::pair<Node*, int>>& vIds)
{
    std::unordered_set<int> taken;
    std::vector<Node*> vOthers;
    for (const auto& [pNode, nId] : vIds) {
        // An id is kept only if it is positive and not yet taken. With stored ids 5, 5, 0, 9 and
        // nLastId_ at 4, the first and last nodes keep 5 and 9, and the two others wait.
        if (nId > 0 && taken.insert(nId).second) {
            pNode->SetId(nId);
            nLastId_ = std::max(nLastId_, nId);
        } else {
            vOthers.push_back(pNode);
        }
    }
    // New ids are given only after the whole list has raised nLastId_, or they could hit a stored
    // id further on. In the example above the waiting nodes get 10 and 11.
    for (Node* pNode : vOthers)
        pNode->SetId(++nLastId_);
}

Node* GlyphFactory::CloneNode(Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return nullptr;
    Node* pClone = nodes_.Make(0, 0);
    if (!SAVRIC_CHECK(pClone))
        return nullptr;
    pClone->CopyFrom(*pGlyph);
    // Set after CopyFrom, so the copy ends up with its own id whatever was copied.
    pClone->SetId(++nLastId_);
    if (pDocument_)
        pClone->SetDocument(pDocument_);
    pClone->SetTopology(pGlyph->Topology());

    // The copy has its own connector; it is not yet among the parent's children.
    pClone->SetConnector(nullptr);
    // A glyph without a parent gives a copy without a connector. If making the connector fails,
    // the copy is still returned, with none.
    if (Node* pParent = pGlyph->Parent()) {
        Connector* pConnector = CreateConnector(pParent, pClone);
        if (SAVRIC_CHECK(pConnector)) {
            // CloneConnector takes both end nodes from the theme's sample, so the end must be
            // turned to the copy.
            pConnector->SetEndNode(pClone);
            pClone->SetConnector(pConnector);
        }
    }
    return pClone;
}

// The two nodes only choose the sample here; they are not set as the ends of the new connector.
Connector* GlyphFactory::CreateConnector(Node* pParent, Node* pChild)
{
    const bool bParent = SAVRIC_CHECK(pParent);
    const bool bChild = SAVRIC_CHECK(pChild);
    if (!bParent || !bChild)
        return nullptr;
    Theme* pTheme = TemplateTheme();
    if (!pTheme)
        return nullptr;
    Connector* pClone = CloneConnector(pTheme->ConnectorSample(pParent, pChild));
    if (!SAVRIC_CHECK(pClone))
        return nullptr;
    return pClone;
}

Connector* GlyphFactory::CloneConnector(Connector* pConnector)
{
    if (!SAVRIC_CHECK(pConnector))
        return nullptr;
    Connector* pClone = connectors_.Make(pConnector->BeginNode(), pConnector->EndNode());
    if (!SAVRIC_CHECK(pClone))
        return nullptr;
    pClone->CopyFrom(*pConnector);
    return pClone;
}

Folder* GlyphFactory::CreateFolder(Node* pParentGlyph)
{
    if (!SAVRIC_CHECK(pParentGlyph))
        return nullptr;
    Theme* pTheme = TemplateTheme();
    if (!pTheme)
        return nullptr;
    std::uint8_t nKind = 0, nWidth = 0, nHeight = 0, nDistance = 0;
    pTheme->FolderStyle(nKind, nWidth, nHeight, nDistance);
    Folder* pFolder = folders_.Make(pParentGlyph, nWidth, nHeight, nDistance);
    if (!SAVRIC_CHECK(pFolder))
        return nullptr;
    return pFolder;
}

bool GlyphFactory::HasFolder(Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    return pGlyph->HasFolder();
}

Character* GlyphFactory::CreateCharacter(Node* pParent, WChar nChar, IBounds* pBounds)
{
    const bool bParent = SAVRIC_CHECK(pParent);
    const bool bBounds = SAVRIC_CHECK(pBounds);
    if (!bParent || !bBounds)
        return nullptr;
    const FontSpec& font = pParent->Font();
    // The element stores a number for its font family instead of the name; FontFamily turns it
    // back.
    const Int16 nFamily = FontFamilyIndex(font.family);
    Character* pChar = characters_.Make(pParent, nChar, nFamily, font.height, font.style, font.color, font.backColor);
    if (!SAVRIC_CHECK(pChar))
        return nullptr;
    // Control characters (line breaks, tabs) take no room in their row.
    if (nChar < 32)
        pChar->SetVisible(false);
    // Measured last, when the visibility is settled, and given the family name because the element
    // holds only its number.
    pBounds->Measure(pChar, font.family);
    return pChar;
}

Character* GlyphFactory::CreateText(Node* pParent, const WChar* pszContents, IBounds* pBounds)
{
    const bool bParent = SAVRIC_CHECK(pParent);
    const bool bContents = SAVRIC_CHECK(pszContents);
    const bool bBounds = SAVRIC_CHECK(pBounds);
    if (!bParent || !bContents || !bBounds)
        return nullptr;
    const FontSpec& font = pParent->Font();
    const Int16 nFamily = FontFamilyIndex(font.family);
    Character* pChars =
        characters_.Make(pParent, WString(pszContents), nFamily, font.height, font.style, font.color, font.backColor);
    if (!SAVRIC_CHECK(pChars))
        return nullptr;
    // Text starts out visible even if it is a line break; AppendText hides its breaks afterwards.
    pChars->SetVisible(true);
    pBounds->Measure(pChars, font.family);
    return pChars;
}

Character* GlyphFactory::CloneCharacter(Character* pChar)
{
    if (!SAVRIC_CHECK(pChar))
        return nullptr;
    // Copied as it stands, without a new measuring and without being added to a node.
    Character* pClone = characters_.Make(*pChar);
    if (!SAVRIC_CHECK(pClone))
        return nullptr;
    return pClone;
}

Image* GlyphFactory::CreateImage(Node* pParent, const WString& strFilePath, const unsigned char* pImageData, int nBytes,
                                 int nWidth, int nHeight)
{
    // Every check is reported; the reports quote the conditions without spaces.
    bool bValid = SAVRIC_CHECK(pParent);
    // The check stands before && so that it runs, and reports, even when an earlier one has
    // failed.
    bValid = SAVRIC_CHECK(!strFilePath.empty()) && bValid;
    bValid = SAVRIC_CHECK(pImageData) && bValid;
    // Zero bytes pass, while width and height must be at least 1.
    if (nBytes < 0) {
        SAVRIC_FAIL("0<=nBytes");
        bValid = false;
    }
    if (nWidth <= 0) {
        SAVRIC_FAIL("0<nWidth");
        bValid = false;
    }
    if (nHeight <= 0) {
        SAVRIC_FAIL("0<nHeight");
        bValid = false;
    }
    if (!bValid)
        return nullptr;
    Image* pImage = images_.Make(pParent, strFilePath, pImageData, nBytes, nWidth, nHeight);
    if (!SAVRIC_CHECK(pImage))
        return nullptr;
    return pImage;
}

// Pixels count as four elements each. Dividing the size avoids the overflow that multiplying width
// by height could bring: a 10 by 3 picture needs 120, and 119 / 4 / 10 gives 2, too few. The width
// is tested first, so there is no division by zero.
Image* GlyphFactory::CreateImage(Node* pParent, const WString& strFilePath, Image::Pixels pixels, int nWidth,
                                 int nHeight)
{
    // The same checks as for copied data, and the pixels must fill the picture.
    if (!SAVRIC_CHECK(pixels) ||
        !SAVRIC_CHECK(nWidth > 0 && nHeight > 0 &&
                      pixels->size() / 4 / static_cast<std::size_t>(nWidth) >= static_cast<std::size_t>(nHeight)))
        return nullptr;
    if (!SAVRIC_CHECK(pParent) || !SAVRIC_CHECK(!strFilePath.empty()))
        return nullptr;
    Image* pImage = images_.Make(pParent, strFilePath, std::move(pixels), nWidth, nHeight);
    if (!SAVRIC_CHECK(pImage))
        return nullptr;
    return pImage;
}

bool GlyphFactory::DestroyContent(GlyphContent* pContent)
{
    if (!SAVRIC_CHECK(pContent))
        return false;
    // The caller need not know the kind of element: the image pool is asked only when the
    // character pool returns false. The node's content list is not changed here.
    return characters_.Destroy(pContent) || images_.Destroy(pContent);
}

void GlyphFactory::DestroyCopy(Node* pCopy)
{
    if (!SAVRIC_CHECK(pCopy))
        return;
    // The connector is reached through the node, so it has to go first.
    if (Connector* pConnector = pCopy->GetConnector())
        connectors_.Destroy(pConnector);
    nodes_.Destroy(pCopy);
}

void GlyphFactory::DestroySubtree(Node* pTop)
{
    // The top must already be detached from its parent, or the parent would keep a pointer to a
    // destroyed child.
    if (!SAVRIC_CHECK(pTop) || !SAVRIC_CHECK(!pTop->Parent()))
        return;
    // Collected first: destroying a node frees the list of its children.
    std::vector<Node*> vNodes;
    WalkTree(pTop, [&vNodes](Node* pNode, int) {
        vNodes.push_back(pNode);
        return WalkStep::Descend;
    });
    for (Node* pNode : vNodes) {
        // Content, decorators and connector are found through the node's own lists and pointer, so
        // the node itself is destroyed last.
        for (GlyphContent* pContent : pNode->Contents())
            DestroyContent(pContent);
        for (GlyphDecorator* pDecorator : pNode->Decorators())
            folders_.Destroy(pDecorator);
        if (Connector* pConnector = pNode->GetConnector())
            connectors_.Destroy(pConnector);
        nodes_.Destroy(pNode);
    }
}

Int16 GlyphFactory::FontFamilyIndex(const WString& strFamily)
{
    if (!SAVRIC_CHECK(!strFamily.empty()))
        return 0;
    // Names are only ever appended while the factory lives, so a number once given out stays
    // valid. An empty name is reported and gets 0, the number of the first family.
    const auto it = std::find(vFontFamiles_.begin(), vFontFamiles_.end(), strFamily);
    if (it != vFontFamiles_.end())
        return static_cast<Int16>(it - vFontFamiles_.begin());
    vFontFamiles_.push_back(strFamily);
    return static_cast<Int16>(vFontFamiles_.size() - 1);
}

WString GlyphFactory::FontFamily(Int16 nIndex) const
{
    // Numbers outside the table are reported and give an empty name.
    if (nIndex < 0) {
        SAVRIC_FAIL("0<=nIndex");
        return WString();
    }
    if (!SAVRIC_CHECK(nIndex < (Int16)vFontFamiles_.size()))
        return WString();
    return vFontFamiles_[static_cast<std::size_t>(nIndex)];
}

} // namespace Quenmar::Savric
