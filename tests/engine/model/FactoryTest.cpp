/*
 * Checks the factory that makes and owns the nodes, connectors, folders, characters and images of
 * a map. Nodes and connectors are copied from the samples of the theme, and a new node also passes
 * its font to the shared format state. Characters take their font from the node and their size
 * from the bounds object given with the call. The glyph, decorator and content counts show what
 * each call really made, and a refused argument is judged by a null or false result together with
 * the recorded expression. The last tests look at the factory inside a document and at the order
 * in which it destroys things.
 */
#include "model/Factory.h"
#include "layout/Layout.h"
#include "model/Connector.h"
#include "model/GlyphContent.h"
#include "model/GlyphDecorator.h"
#include "model/Node.h"
#include "style/CharFormatState.h"
#include "style/Preferences.h"
#include "style/Theme.h"

#include "DocumentTestSupport.h"

#include "support/AssertRecorder.h"
#include "support/FixedBounds.h"
#include "support/TestTemplate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::Savric {
namespace {

using Support::AssertRecorder;
using Support::FixedBounds;
using Support::TestTemplate;

// The factory gets the addresses of the preferences, template and layout, so it is declared last:
// it is built after them and destroyed before them. The bounds are not handed over here but with
// each call that measures text.
struct FactoryFixture : ::testing::Test {
    Preferences preferences;
    TestTemplate templ;
    TetragonLayout layout{30};
    FixedBounds bounds;
    GlyphFactory factory{nullptr, &preferences, &templ, &layout};
};

// ------------------------------------------------------------------- nodes

using FactoryNodes = FactoryFixture;

TEST_F(FactoryNodes, RootIsACopyOfTheRootSampleWithTheFirstId)
{
    Node* pRoot = factory.CreateRootNode();
    ASSERT_NE(pRoot, nullptr);
    // The root must be an object of its own, not the sample that the theme holds.
    EXPECT_NE(pRoot, templ.Theme()->RootNodeSample());
    EXPECT_EQ(pRoot->Id(), 1);
    EXPECT_EQ(pRoot->Font().height, 30);
    EXPECT_EQ(pRoot->PaddingLeft(), 20);
    // The topology, unlike the node, is not duplicated: both nodes return the same pointer.
    EXPECT_EQ(pRoot->Topology(), templ.Theme()->RootNodeSample()->Topology());
    EXPECT_EQ(pRoot->Parent(), nullptr);
    EXPECT_EQ(pRoot->GetConnector(), nullptr);
    // Only what the factory made is counted, so the samples of the theme do not appear here.
    EXPECT_EQ(factory.GlyphCount(), 1u);
}

TEST_F(FactoryNodes, NewNodesHandTheirFontToTheNodeLevelFormatState)
{
    // Instance() gives one object shared by the whole process. It may hold values from an earlier
    // test, so the checks below read it only after a node has been made here.
    NodeLevelFormatState& state = NodeLevelFormatState::Instance();
    Node* pRoot = factory.CreateRootNode();
    EXPECT_EQ(preferences.CharFormatState(), &state);
    EXPECT_EQ(state.Family(), u"Tahoma");
    EXPECT_EQ(state.Height(), 30);
    EXPECT_EQ(state.Style(), 1);
    EXPECT_EQ(state.GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(state.BackColor(), 0xFFFFFFFFu);

    // Puts another state in place first. Without this the preferences would still point at the
    // node-level state from the root, and the next check would pass even if CreateChildNode never
    // set it.
    preferences.SetCharFormatState(&DefaultCharFormatState::Instance());
    factory.CreateChildNode(pRoot);
    EXPECT_EQ(preferences.CharFormatState(), &state);
    // The font of the child now replaces that of the root, whose height was 30 and style 1.
    EXPECT_EQ(state.Height(), 18);
    EXPECT_EQ(state.Style(), 0);
    EXPECT_EQ(state.GetColor(), 0xFF000000u);
}

TEST_F(FactoryNodes, ChildIsAppendedWithItsConnectorAndTheParentGetsOneFolder)
{
    Node* pRoot = factory.CreateRootNode();
    Node* pFirst = factory.CreateChildNode(pRoot);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->Id(), 2);
    EXPECT_EQ(pFirst->Parent(), pRoot);
    EXPECT_EQ(pFirst->PaddingLeft(), 30);
    ASSERT_NE(pFirst->GetConnector(), nullptr);
    EXPECT_EQ(pFirst->GetConnector()->BeginNode(), pRoot);
    EXPECT_EQ(pFirst->GetConnector()->EndNode(), pFirst);
    // The level of the parent decides the connector: 9 for children of the root, and 4 for the
    // child of pFirst further down.
    EXPECT_EQ(pFirst->GetConnector()->EdgeType(), 9);
    ASSERT_EQ(pRoot->Decorators().size(), 1u);
    // Decorators are kept by their base type, so the cast is what proves that this one is a
    // folder.
    auto* pFolder = dynamic_cast<Folder*>(pRoot->Decorators().front());
    ASSERT_NE(pFolder, nullptr);
    EXPECT_EQ(pFolder->Parent(), pRoot);

    Node* pSecond = factory.CreateChildNode(pRoot);
    EXPECT_EQ(pSecond->Id(), 3);
    EXPECT_EQ(pRoot->Children(), (Node::NodeList{pFirst, pSecond}));
    EXPECT_EQ(pRoot->Decorators().size(), 1u) << "the second child adds no folder";
    EXPECT_NE(pSecond->GetConnector(), pFirst->GetConnector());

    // pFirst gets its first child here, and with it a folder of its own, the second one in the
    // decorator count below.
    Node* pDeeper = factory.CreateChildNode(pFirst);
    EXPECT_EQ(pDeeper->GetConnector()->EdgeType(), 4);
    EXPECT_EQ(pDeeper->Border().shape, 1);
    // Nodes, connectors (one per child) and folders.
    EXPECT_EQ(factory.GlyphCount(), 4u + 3u);
    // The folders of the root and of pFirst are counted here and not among the glyphs, which are
    // four nodes and three connectors.
    EXPECT_EQ(factory.DecoratorCount(), 2u);
}

TEST_F(FactoryNodes, ConnectorsKeepTheIdOfTheirSample)
{
    Node* pRoot = factory.CreateRootNode();
    Node* pFirst = factory.CreateChildNode(pRoot);
    EXPECT_EQ(pFirst->GetConnector()->Id(), 0);
    // Changes the sample between two children. The second connector takes over the 55 while the
    // first keeps 0, so each one is copied when its node is made and has no tie to the sample
    // later.
    templ.Theme()->ConnectorSample(pRoot, pFirst)->SetId(55);
    EXPECT_EQ(factory.CreateChildNode(pRoot)->GetConnector()->Id(), 55);
    EXPECT_EQ(pFirst->GetConnector()->Id(), 0);
}

TEST_F(FactoryNodes, CloneGetsANewIdAndItsOwnConnectorButStaysOutOfTheTree)
{
    Node* pRoot = factory.CreateRootNode();
    Node* pChild = factory.CreateChildNode(pRoot);
    // Changes the source away from its sample, so that a clone made from the theme instead of from
    // pChild would show.
    pChild->Font().family = u"Courier";
    Node* pClone = factory.CloneNode(pChild);
    ASSERT_NE(pClone, nullptr);
    // The root has 1 and the child 2. The connector of the child took no number from this
    // sequence.
    EXPECT_EQ(pClone->Id(), 3);
    EXPECT_EQ(pClone->Font().family, u"Courier");
    EXPECT_EQ(pClone->Topology(), pChild->Topology());
    // The clone is linked only halfway: it names pRoot as its parent, but the children list of
    // pRoot does not hold it. A caller that wants it in the tree still has to attach it.
    EXPECT_EQ(pClone->Parent(), pRoot);
    EXPECT_EQ(pRoot->Children(), Node::NodeList{pChild});
    ASSERT_NE(pClone->GetConnector(), nullptr);
    EXPECT_NE(pClone->GetConnector(), pChild->GetConnector());
    EXPECT_EQ(pClone->GetConnector()->BeginNode(), pRoot);
    EXPECT_EQ(pClone->GetConnector()->EndNode(), pClone);

    // The root has no parent to connect to, so its clone gets no connector either.
    EXPECT_EQ(factory.CloneNode(pRoot)->GetConnector(), nullptr);
}

TEST_F(FactoryNodes, MissingPreferencesTemplateOrParentMakeNothing)
{
    struct Case {
        const char* pszName;
        bool bPreferences, bTemplate, bParent;
        std::vector<std::string> vAsserts;
    };
    // Each row takes away exactly one thing, so each expects exactly one recorded expression.
    const Case cases[] = {
        {"no preferences", false, true, true, {"pPreferences_"}},
        {"no template", true, false, true, {"pTemplate_"}},
        {"no parent", true, true, false, {"pParent"}},
    };
    Node parent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Preferences that no factory has used yet have a null format state, which lets the check
        // below see whether a refused call set it.
        Preferences other;
        GlyphFactory broken(nullptr, c.bPreferences ? &other : nullptr, c.bTemplate ? &templ : nullptr, &layout);
        // A new recorder for each row starts with an empty list, so entries from one row do not
        // reach the next.
        AssertRecorder asserts;
        EXPECT_EQ(broken.CreateChildNode(c.bParent ? &parent : nullptr), nullptr);
        EXPECT_EQ(asserts.Expressions(), c.vAsserts);
        // A root needs no parent, so it can fail only in the first two rows. The call comes after
        // the list is compared, so that whatever it records does not disturb that check.
        if (c.bParent) {
            EXPECT_EQ(broken.CreateRootNode(), nullptr);
        }
        EXPECT_EQ(broken.GlyphCount(), 0u);
        EXPECT_EQ(other.CharFormatState(), nullptr) << "the format state is not touched";
        // Goes through all entries of the row, including those recorded while the root was
        // refused.
        for (const auto& entry : asserts.Entries())
            EXPECT_EQ(entry.file, "Factory.cpp");
    }
    // From here on the complete factory is used, and each of the five calls has a null argument.
    // They record one expression each, in the order of the calls.
    AssertRecorder asserts;
    EXPECT_EQ(factory.CloneNode(nullptr), nullptr);
    EXPECT_EQ(factory.CloneConnector(nullptr), nullptr);
    EXPECT_EQ(factory.CreateConnector(nullptr, &parent), nullptr);
    EXPECT_EQ(factory.CreateFolder(nullptr), nullptr);
    EXPECT_FALSE(factory.HasFolder(nullptr));
    EXPECT_EQ(asserts.Expressions(),
              (std::vector<std::string>{"pGlyph", "pConnector", "pParent", "pParentGlyph", "pGlyph"}));
}

TEST_F(FactoryNodes, CloneConnectorCopiesEverythingButOwnership)
{
    // The clone points at the same two nodes as the source. They are not copied, and both live on
    // the stack until the test ends.
    Node begin, end;
    Connector source(&begin, &end);
    source.SetId(12);
    source.SetEdgeType(4);
    source.Style().SetStops({}, {0xFF010203});
    source.SetEndPoints(1, 2, 3, 4);
    Connector* pClone = factory.CloneConnector(&source);
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->Id(), 12);
    EXPECT_EQ(pClone->EdgeType(), 4);
    EXPECT_EQ(pClone->BeginNode(), &begin);
    EXPECT_EQ(pClone->EndNode(), &end);
    EXPECT_EQ(pClone->Style().StopColors(), std::vector<Color>{0xFF010203});
    EXPECT_EQ((std::vector<int>{pClone->StartX(), pClone->StartY(), pClone->EndX(), pClone->EndY()}),
              (std::vector<int>{1, 2, 3, 4}));
    // Empties the style of the source after the copy. The clone still has its one colour, so the
    // two do not share the list of stops.
    source.Style().SetStops({}, {});
    EXPECT_EQ(pClone->Style().StopColors().size(), 1u);
}

TEST_F(FactoryNodes, FolderTakesItsSizeFromTheTheme)
{
    Node node;
    Folder* pFolder = factory.CreateFolder(&node);
    ASSERT_NE(pFolder, nullptr);
    EXPECT_EQ(pFolder->ButtonWidth(), 14);
    EXPECT_EQ(pFolder->ButtonHeight(), 14);
    EXPECT_EQ(pFolder->ButtonGap(), 10);
    EXPECT_FALSE(factory.HasFolder(&node)) << "making a folder does not attach it";
    // HasFolder looks at what is attached to the node, so it answers true only after this step.
    // CreateChildNode does both steps for the parent.
    node.AddDecorator(pFolder);
    EXPECT_TRUE(factory.HasFolder(&node));
}

// ----------------------------------------------------------------- content

using FactoryContent = FactoryFixture;

TEST_F(FactoryContent, CharacterTakesTheNodesFontAndIsMeasuredWithItsFamily)
{
    Node node;
    // The values all differ, so a character that mixed up height and style, or the two colours,
    // would fail one of the checks.
    node.Font() = FontSpec{u"Verdana", 14, 3, 0xFF112233, 0xFF445566};
    Character* pChar = factory.CreateCharacter(&node, u'A', &bounds);
    ASSERT_NE(pChar, nullptr);
    EXPECT_EQ(pChar->Text(), u"A");
    // The character holds only an index into the factory's table of families, and FontFamily turns
    // it back into the name.
    EXPECT_EQ(factory.FontFamily(pChar->FontFamily()), u"Verdana");
    EXPECT_EQ(pChar->FontHeight(), 14);
    EXPECT_EQ(pChar->Style(), 3);
    EXPECT_EQ(pChar->GetColor(), 0xFF112233u);
    EXPECT_EQ(pChar->BackColor(), 0xFF445566u);
    EXPECT_EQ(pChar->GetNode(), &node);
    EXPECT_TRUE(pChar->IsVisible());
    // FixedBounds gives 10 for one character, and the height is the 14 of the font.
    EXPECT_EQ(pChar->Width(), 10);
    EXPECT_EQ(pChar->Height(), 14);
    // Exactly one measurement took place, and it was given the name of the family rather than the
    // index.
    EXPECT_EQ(bounds.Families(), std::vector<WString>{u"Verdana"});
    EXPECT_EQ(factory.ContentCount(), 1u);
}

TEST_F(FactoryContent, ControlCharactersAreMeasuredButInvisible)
{
    struct Case {
        WChar nCode;
        bool bVisible;
    };
    Node node;
    // Code 31 is the last one before the space, which is 32. The pair marks the border: everything
    // listed below the space is hidden, and the space itself is visible.
    for (const Case& c : {Case{u'\n', false}, Case{u'\r', false}, Case{u'\t', false}, Case{31, false}, Case{u' ', true},
                          Case{u'x', true}}) {
        Character* pChar = factory.CreateCharacter(&node, c.nCode, &bounds);
        ASSERT_NE(pChar, nullptr);
        EXPECT_EQ(pChar->IsVisible(), c.bVisible) << int(c.nCode);
        // The invisible ones keep their width of 10, so they still count in a measurement.
        EXPECT_EQ(pChar->Width(), 10) << int(c.nCode);
    }
}

TEST_F(FactoryContent, TextHoldsTheWholeStringAndIsAlwaysVisible)
{
    Node node;
    // A tab alone would be invisible, as the test above shows, but inside a longer text it does
    // not hide the run.
    Character* pText = factory.CreateText(&node, u"a\tb", &bounds);
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->Text(), u"a\tb");
    EXPECT_TRUE(pText->IsVisible());
    // Three characters at 10 each, with the tab counted like any other.
    EXPECT_EQ(pText->Width(), 30);

    // CloneCharacter gets no bounds object, so the width of 30 has to come from the source and not
    // from a new measurement.
    Character* pClone = factory.CloneCharacter(pText);
    ASSERT_NE(pClone, nullptr);
    EXPECT_NE(pClone, pText);
    EXPECT_EQ(pClone->Text(), u"a\tb");
    EXPECT_EQ(pClone->Width(), 30);
    // The clone is an element of its own in the factory and has to be destroyed separately.
    EXPECT_EQ(factory.ContentCount(), 2u);
}

TEST_F(FactoryContent, MissingArgumentsMakeNoCharacter)
{
    Node node;
    AssertRecorder asserts;
    // Each call lacks one argument, and the list below names them in the order of the calls.
    // Nothing may be left in the content count from a refused call.
    EXPECT_EQ(factory.CreateCharacter(nullptr, u'a', &bounds), nullptr);
    EXPECT_EQ(factory.CreateCharacter(&node, u'a', nullptr), nullptr);
    EXPECT_EQ(factory.CreateText(&node, nullptr, &bounds), nullptr);
    EXPECT_EQ(factory.CreateText(&node, u"a", nullptr), nullptr);
    EXPECT_EQ(factory.CloneCharacter(nullptr), nullptr);
    EXPECT_EQ(asserts.Expressions(),
              (std::vector<std::string>{"pParent", "pBounds", "pszContents", "pBounds", "pChar"}));
    EXPECT_EQ(factory.ContentCount(), 0u);
}

TEST_F(FactoryContent, ImageCopiesItsPixelsAndRejectsBadArguments)
{
    Node node;
    // Two by three pixels at four bytes each make the 24 bytes that the rows below pass as the
    // size.
    const std::vector<unsigned char> vPixels(2 * 3 * 4, 0xAB);
    struct Case {
        const char* pszName;
        Node* pParent;
        WString strPath;
        const unsigned char* pData;
        int nBytes, nWidth, nHeight;
        std::vector<std::string> vAsserts;
    };
    // Each row spoils one argument and leaves the others valid, so the single expected expression
    // shows which check refused it. A negative byte count is refused even though the pixel pointer
    // is valid.
    const Case cases[] = {
        {"no node", nullptr, u"a.png", vPixels.data(), 24, 2, 3, {"pParent"}},
        {"no path", &node, u"", vPixels.data(), 24, 2, 3, {"!strFilePath.empty()"}},
        {"no pixels", &node, u"a.png", nullptr, 24, 2, 3, {"pImageData"}},
        {"zero width", &node, u"a.png", vPixels.data(), 24, 0, 3, {"0<nWidth"}},
        {"negative height", &node, u"a.png", vPixels.data(), 24, 2, -1, {"0<nHeight"}},
        {"negative byte count", &node, u"a.png", vPixels.data(), -24, 2, 3, {"0<=nBytes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        AssertRecorder asserts;
        EXPECT_EQ(factory.CreateImage(c.pParent, c.strPath, c.pData, c.nBytes, c.nWidth, c.nHeight), nullptr);
        EXPECT_EQ(asserts.Expressions(), c.vAsserts);
        EXPECT_EQ(factory.ContentCount(), 0u);
    }

    std::vector<unsigned char> vSource = vPixels;
    Image* pImage = factory.CreateImage(&node, u"a.png", vSource.data(), 24, 2, 3);
    ASSERT_NE(pImage, nullptr);
    // Overwrites the buffer after the image is made. The data still equals vPixels, so the image
    // holds a copy and the caller may reuse or free its own buffer.
    vSource.assign(vSource.size(), 0);
    EXPECT_EQ(std::vector<unsigned char>(pImage->Data(), pImage->Data() + pImage->DataSize()), vPixels);
    EXPECT_EQ(pImage->Path(), u"a.png");
    EXPECT_EQ(pImage->PictureWidth(), 2);
    EXPECT_EQ(pImage->PictureHeight(), 3);
    EXPECT_EQ(factory.ContentCount(), 1u);
    EXPECT_TRUE(factory.DestroyContent(pImage));
    EXPECT_EQ(factory.ContentCount(), 0u);
}

TEST_F(FactoryContent, DestroyContentFreesOnlyWhatTheFactoryMade)
{
    Node node;
    Character* pChar = factory.CreateCharacter(&node, u'a', &bounds);
    // Lives on the stack and was never made by the factory. DestroyContent has to refuse it,
    // because freeing it would be invalid.
    Character foreign(&node, u'b', 0, 10, 0, 0xFF000000, 0xFFFFFFFF);
    AssertRecorder asserts;
    EXPECT_FALSE(factory.DestroyContent(&foreign));
    EXPECT_TRUE(factory.DestroyContent(pChar));
    EXPECT_FALSE(factory.DestroyContent(pChar)) << "already gone";
    EXPECT_EQ(factory.ContentCount(), 0u);
    // Neither the foreign element nor the repeated call counts as an argument error. Only the null
    // pointer below is recorded.
    EXPECT_TRUE(asserts.Empty());
    EXPECT_FALSE(factory.DestroyContent(nullptr));
    EXPECT_EQ(asserts.Expressions(), std::vector<std::string>{"pContent"});
}

// Objects are kept in blocks that grow; any of them can be destroyed alone.
TEST_F(FactoryContent, ManyElementsCanEachBeDestroyedOnce)
{
    Node node;
    std::vector<Character*> vChars;
    for (int i = 0; i < 3000; ++i)
        vChars.push_back(factory.CreateCharacter(&node, static_cast<WChar>(u'a' + i % 26), &bounds));
    // Destroys indices 0, 3, 6 up to 2997, which is 1000 of the 3000 elements, and leaves 2000.
    for (std::size_t i = 0; i < vChars.size(); i += 3)
        EXPECT_TRUE(factory.DestroyContent(vChars[i]));
    EXPECT_EQ(factory.ContentCount(), 2000u);
    // Nothing was created since the first pass, so no new element can have taken over one of these
    // addresses, and every repeated call must return false.
    for (std::size_t i = 0; i < vChars.size(); i += 3)
        EXPECT_FALSE(factory.DestroyContent(vChars[i]));
    // 2998 is not a multiple of 3, so this element survived while its neighbour 2997 was
    // destroyed. 2998 % 26 is 8, which makes its letter 'i'.
    EXPECT_EQ(vChars[2998]->Text(), std::u16string(1, static_cast<WChar>(u'a' + 2998 % 26)));
}

// ------------------------------------------------------------ family table

using FactoryFamilies = FactoryFixture;

TEST_F(FactoryFamilies, IndicesAreStableAndNewFamiliesAreAppended)
{
    // The table is empty at first, so the first name gets index 0. Asking again for a known name
    // returns its old index, and characters that store an index depend on that.
    const Int16 nTahoma = factory.FontFamilyIndex(u"Tahoma");
    EXPECT_EQ(nTahoma, 0);
    EXPECT_EQ(factory.FontFamilyIndex(u"Arial"), 1);
    EXPECT_EQ(factory.FontFamilyIndex(u"Tahoma"), nTahoma);
    EXPECT_EQ(factory.FontFamilyIndex(u"tahoma"), 2) << "names compare case-sensitively";
    EXPECT_EQ(factory.FontFamily(1), u"Arial");
    EXPECT_EQ(factory.FontFamily(2), u"tahoma");
}

TEST_F(FactoryFamilies, BadNamesAndIndicesAreReported)
{
    // With one family in the table 0 is the only valid index, so -1 and 1 test the nearest bad
    // value on each side.
    factory.FontFamilyIndex(u"Tahoma");
    AssertRecorder asserts;
    // The result equals the real index of "Tahoma", so only the recorded expression tells this
    // refusal from a hit.
    EXPECT_EQ(factory.FontFamilyIndex(u""), 0);
    EXPECT_EQ(factory.FontFamily(-1), u"");
    EXPECT_EQ(factory.FontFamily(1), u"");
    EXPECT_EQ(asserts.Expressions(),
              (std::vector<std::string>{"!strFamily.empty()", "0<=nIndex", "nIndex < (Int16)vFontFamiles_.size()"}));
    // The refused calls leave the table as it was.
    EXPECT_EQ(factory.FontFamily(0), u"Tahoma");
}

// The document's new node keeps the connector the factory made with it
// instead of getting a second one that nothing would use.
using FactoryInDocument = Support::DocumentTest;

TEST_F(FactoryInDocument, NewNodeGetsOneConnectorFromItsParent)
{
    // The document already has its root, so the count is taken first and only the difference is
    // checked. The folder that the root gains here is a decorator and does not add to it.
    const std::size_t nGlyphs = doc.Factory()->GlyphCount();
    Node* pNode = doc.NewNode(pRoot);
    ASSERT_NE(pNode, nullptr);
    EXPECT_EQ(doc.Factory()->GlyphCount(), nGlyphs + 2) << "the node and its connector";
    ASSERT_NE(pNode->GetConnector(), nullptr);
    EXPECT_EQ(pNode->GetConnector()->BeginNode(), pRoot);
    EXPECT_EQ(pNode->GetConnector()->EndNode(), pNode);
    EXPECT_EQ(pNode->GetConnector()->EdgeType(), 9);
    EXPECT_EQ(pNode->GetDocument(), &doc);
}

// ----------------------------------------------------------------- ownership

// Nodes still hold rows pointing at content when the factory goes; the
// sanitizer build shows a wrong destruction order.
TEST(FactoryOwnership, DestroysEverythingItMadeIncludingUnlinkedNodes)
{
    Preferences preferences;
    TestTemplate templ;
    FixedBounds bounds;
    // Held by a pointer so that the test can destroy the factory at a chosen moment, while the
    // preferences, the template and the bounds still exist. It is also made without a layout.
    auto pFactory = std::make_unique<GlyphFactory>(nullptr, &preferences, &templ, nullptr);
    Node* pRoot = pFactory->CreateRootNode();
    Node* pChild = pFactory->CreateChildNode(pRoot);
    // AddContent only puts the element into the node's row. The element still belongs to the
    // factory, which has to free both.
    pRoot->AddContent(pFactory->CreateText(pRoot, u"Root", &bounds));
    pChild->AddContent(pFactory->CreateCharacter(pChild, u'x', &bounds));
    pChild->AddContent(pFactory->CreateCharacter(pChild, u'\n', &bounds));
    // After this no tree leads to pChild any more, so a factory that freed its nodes by walking
    // down from the root would miss it.
    pRoot->RemoveChild(pChild);
    EXPECT_EQ(pChild->Composition()->Length(), 2u) << "an unlinked node keeps its content";
    // No check follows: the test passes when the destruction runs to its end. pRoot and pChild
    // must not be used after this line.
    pFactory.reset();
}

} // namespace
} // namespace Quenmar::Savric
