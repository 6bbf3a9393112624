// Whole texts in nodes and the import of indented text as nodes.
#include "engine/model/DocumentTestSupport.h"

#include "base/Limits.h"

namespace Quenmar::Savric {
namespace {

using Support::Shape;
using Support::TextOf;

// Checks how text gets into nodes: indented lines become a subtree, whole texts replace or extend
// one node's content, and single characters and images go through the document's primitives. Most
// tests work on a node "P" under "Root Node" and compare either its text or its Shape string, such
// as "P(a(b,c),d)". The inherited recorder collects the expression of each refused argument, so
// calls with null are judged by both their result and the recorded list.
class DocumentTextTest : public Support::DocumentTest {
protected:
    DocumentTextTest() { pTarget = Child(pRoot, "P"); }

    // The tree ImportText builds under a fresh node "P".
    std::string Imported(const std::u16string& strText)
    {
        // A new parent for each call keeps the rows of a table from adding to each other's nodes.
        // It has the same text as pTarget but is another node.
        Node* pParent = Child(pRoot, "P");
        doc.ImportText(pParent, strText);
        return Shape(pParent);
    }

    Node* pTarget = nullptr;
};

TEST_F(DocumentTextTest, ImportBuildsTheTreeTheIndentationDescribes)
{
    struct Case {
        const char* pszName;
        std::u16string strText;
        const char* pszShape;
    };
    // One leading tab or four leading spaces make one level, and both may mix: a tab plus four
    // spaces puts c two levels deep, under b. A line goes at most one level below the line before
    // it, so three tabs after "a" still give a child of a, and the next line with three tabs is
    // its sibling. An empty line between others makes an empty node, but a final line end makes
    // none.
    const Case cases[] = {
        {"tabs", u"a\n\tb\n\tc\nd", "P(a(b,c),d)"},
        {"four spaces", u"a\n    b\n    c\nd", "P(a(b,c),d)"},
        {"tab and spaces mixed", u"a\n\tb\n\t    c", "P(a(b(c)))"},
        {"three spaces are text", u"a\n   b", "P(a,   b)"},
        {"CR LF", u"a\r\n\tb\r\nc\r\n", "P(a(b),c)"},
        {"CR only", u"a\r\tb\rc\r", "P(a(b),c)"},
        {"LF", u"a\n\tb\nc\n", "P(a(b),c)"},
        {"mixed line ends", u"a\r\n\tb\rc\nd", "P(a(b),c,d)"},
        {"several levels deeper at once", u"a\n\t\t\tb\n\t\t\tc", "P(a(b,c))"},
        {"several levels back at once", u"a\n\tb\n\t\tc\n\t\t\td\ne", "P(a(b(c(d))),e)"},
        {"back to a middle level", u"a\n\tb\n\t\tc\n\td", "P(a(b(c),d))"},
        {"first line indented", u"\t\ta\nb", "P(a,b)"},
        {"empty line in between", u"a\n\nb", "P(a,,b)"},
        {"no trailing empty node", u"a\n", "P(a)"},
        {"tabs inside a line stay", u"a\tb", "P(a\tb)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Imported(c.strText), c.pszShape) << c.pszName;
    // The root now holds one "P" for each row besides pTarget, so this one call checks the links
    // of all the imported trees.
    EXPECT_EQ(Support::TreeFaults(pRoot), "");
}

TEST_F(DocumentTextTest, ImportReturnsTheFirstNodeAndListsTheTopNodes)
{
    // The list starts with a node in it, so the size of two below shows that ImportText replaces
    // the old entries instead of adding to them.
    Document::NodeList vTop{pRoot};
    Node* pFirst = doc.ImportText(pTarget, u"a\n\ta1\nb\n", &vTop);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(TextOf(pFirst), "a");
    ASSERT_EQ(vTop.size(), 2u);
    EXPECT_EQ(vTop[0], pFirst);
    EXPECT_EQ(TextOf(vTop[1]), "b");
}

TEST_F(DocumentTextTest, ImportOfNothingMakesNoNode)
{
    // Empty text returns null without recording anything. Only the null parent does, which is why
    // the list below has a single entry.
    EXPECT_EQ(doc.ImportText(pTarget, u""), nullptr);
    EXPECT_FALSE(pTarget->HasChildren());
    EXPECT_EQ(doc.ImportText(nullptr, u"a"), nullptr);
    EXPECT_EQ(asserts.Expressions(), std::vector<std::string>{"pParent"});
}

TEST_F(DocumentTextTest, ImportReadsBackTheTextASubtreeCopiesOut)
{
    doc.ImportText(pTarget, u"a\n\tb\n\t\tc\n\t\t\td\n\te\nf");
    WString strCopied;
    pTarget->CollectText(strCopied, true, 0);
    // The copied text begins with the line of pTarget itself, so the import puts a second "P"
    // below pPasted. That is why its first child, and not pPasted, is compared with pTarget.
    Node* pPasted = Child(pRoot, "");
    doc.ImportText(pPasted, strCopied);
    ASSERT_TRUE(pPasted->HasChildren());
    EXPECT_EQ(Shape(pPasted->FirstChild()), Shape(pTarget));
}

// Lines deeper than the depth limit go in at the deepest level: none is lost.
TEST_F(DocumentTextTest, ImportOfThousandsOfLevelsDeepensUpToTheLimit)
{
    constexpr int nLevels = 3000;
    std::u16string strText;
    for (int i = 0; i < nLevels; ++i) {
        // Line i starts with i tabs, so each line asks for one level more than the line before.
        strText.append(static_cast<std::size_t>(i), u'\t');
        strText += u"x\n";
    }
    Node* pNode = doc.ImportText(pTarget, strText);
    int nDepth = 0;
    Node* pDeepest = nullptr;
    // Following first children passes one node per level. The lines beyond the limit are siblings
    // on the last level, so the walk meets just the first of them.
    for (; pNode; pNode = pNode->FirstChild()) {
        ++nDepth;
        pDeepest = pNode;
    }
    EXPECT_EQ(nDepth, kMaxNodeDepth - 1 - pTarget->Level());
    ASSERT_NE(pDeepest, nullptr);
    // Each level above the deepest takes one line, nDepth - 1 in all, and the rest share the last
    // parent. If nDepth were 100, that would be 3000 - 99 = 2901 children.
    EXPECT_EQ(pDeepest->Parent()->Children().size(), static_cast<std::size_t>(nLevels - nDepth + 1));
    doc.UpdateLayout();
}

TEST_F(DocumentTextTest, ImportOfAMegabyteOfTextMakesOneNodePerLine)
{
    constexpr int nLines = 20000;
    std::u16string strText;
    for (int i = 0; i < nLines; ++i) {
        strText += (i % 3 == 0) ? u"" : u"\t";
        strText += u"line of pasted text with some words in it, number ";
        strText += Support::Wide(std::to_string(i));
        strText += u"\r\n";
    }
    ASSERT_GT(strText.size() * sizeof(char16_t), 1u << 20);
    ASSERT_NE(doc.ImportText(pTarget, strText), nullptr);
    std::size_t nNodes = 0;
    // Two levels cover the whole import, since no line has more than one tab.
    for (Node* pTop : pTarget->Children())
        nNodes += 1 + pTop->Children().size();
    EXPECT_EQ(nNodes, static_cast<std::size_t>(nLines));
    EXPECT_EQ(TextOf(pTarget->Children()[1]->FirstChild()), "line of pasted text with some words in it, number 4");
}

TEST_F(DocumentTextTest, ReplaceTextMakesOneRunInTheNodesFont)
{
    doc.ReplaceText(pTarget, u"two words");
    ASSERT_EQ(pTarget->ContentCount(), 1u);
    // The cast relies on the count checked just above: after ReplaceText the single element is a
    // text run.
    auto* pRun = static_cast<Character*>(pTarget->Contents()[0]);
    EXPECT_EQ(pRun->Text(), u"two words");
    // FixedBounds measures 10 per character, and "two words" has nine.
    EXPECT_EQ(pRun->Width(), 90);
    EXPECT_EQ(pRun->FontHeight(), pTarget->Font().height);
    doc.ReplaceText(pTarget, u"");
    EXPECT_FALSE(pTarget->HasContent());
}

TEST_F(DocumentTextTest, AppendTextGoesToTheCaret)
{
    doc.ReplaceText(pTarget, u"ac");
    // ReplaceText leaves one run. It is split first so that caret position 1 lies between 'a' and
    // 'c', where "b" then goes.
    doc.SplitTextRuns(pTarget);
    pTarget->SetSelection(1, 1);
    EXPECT_TRUE(doc.AppendText(pTarget, u"b"));
    EXPECT_EQ(TextOf(pTarget), "abc");
    EXPECT_EQ(doc.AppendTextTo(pTarget, u"d"), pTarget);
    EXPECT_EQ(doc.AppendTextTo(nullptr, u"d"), nullptr);
    EXPECT_TRUE(asserts.Has("pParent"));
}

TEST_F(DocumentTextTest, CopyContentSharesTheElementsAndTheSelection)
{
    doc.ReplaceText(pTarget, u"abc");
    doc.SplitTextRuns(pTarget);
    pTarget->SetSelection(0, 3);
    Node* pCopy = doc.CloneNode(pTarget);
    // Gives the clone a different text first, so that equal contents afterwards can only come from
    // CopyContent.
    doc.ReplaceText(pCopy, u"other");
    doc.CopyContent(pTarget, pCopy);
    EXPECT_EQ(pCopy->Contents(), pTarget->Contents());
    EXPECT_EQ(pCopy->SelectionStart(), 0u);
    EXPECT_EQ(pCopy->SelectionEnd(), 3u);
    // Both nodes now list the same element pointers, yet each element still names pTarget as its
    // node.
    for (GlyphContent* pContent : pTarget->Contents()) {
        EXPECT_TRUE(pContent->IsSelected());
        EXPECT_EQ(pContent->GetNode(), pTarget);
    }
    doc.CopyContent(nullptr, pCopy);
    doc.CopyContent(pCopy, nullptr);
    EXPECT_EQ(asserts.Expressions(), (std::vector<std::string>{"pSrc", "pDest"}));
}

TEST_F(DocumentTextTest, IsLineBreakAsksAboutTheWholeTextOrOnePosition)
{
    // Position -1 asks about the whole text. The break is at index 1, and index 3 lies just past
    // the last character, where the answer is false.
    Character* pChar = doc.Factory()->CreateText(pTarget, u"a\nb", &bounds);
    EXPECT_TRUE(doc.IsLineBreak(pChar, -1));
    EXPECT_FALSE(doc.IsLineBreak(pChar, 0));
    EXPECT_TRUE(doc.IsLineBreak(pChar, 1));
    EXPECT_FALSE(doc.IsLineBreak(pChar, 3));
    EXPECT_FALSE(doc.IsLineBreak(nullptr, 0));
    EXPECT_TRUE(asserts.Has("pContent"));
}

TEST_F(DocumentTextTest, NewCharacterIsMeasuredButNotYetInTheNode)
{
    Character* pChar = doc.NewCharacter(pTarget, u'x');
    ASSERT_NE(pChar, nullptr);
    EXPECT_EQ(pChar->Width(), 10);
    // The one element is still the "P" run. AddCharacter, in contrast, makes and inserts in one
    // call, so the text ends as "Py" without the 'x'.
    EXPECT_EQ(pTarget->ContentCount(), 1u);
    EXPECT_EQ(doc.NewCharacter(nullptr, u'x'), nullptr);
    EXPECT_NE(doc.AddCharacter(pTarget, u'y'), nullptr);
    EXPECT_EQ(TextOf(pTarget), "Py");
}

TEST_F(DocumentTextTest, ContentPrimitivesReportMissingArguments)
{
    Character* pChar = doc.NewCharacter(pTarget, u'x');
    EXPECT_FALSE(doc.AddContent(nullptr, pChar));
    EXPECT_FALSE(doc.AddContent(pTarget, nullptr));
    EXPECT_FALSE(doc.RemoveContent(pTarget, pChar)); // not in the node
    EXPECT_FALSE(doc.DestroyContent(nullptr));
    EXPECT_EQ(doc.CloneCharacter(nullptr), nullptr);
    EXPECT_EQ(doc.NewImage(pTarget, u"p.png", nullptr, 4, 1, 1), nullptr);
    // Real pixel data leaves the zero height as the only bad argument of the next call.
    const unsigned char pixel[4] = {};
    EXPECT_EQ(doc.NewImage(pTarget, u"p.png", pixel, 4, 1, 0), nullptr);
    EXPECT_EQ(asserts.Expressions(),
              (std::vector<std::string>{"pGlyph", "pContent", "pContent", "pChar", "pImageData", "0<nHeight"}));
    // The character never entered a node, so the test destroys it itself. The true result also
    // shows that the refused calls above left it alive.
    EXPECT_TRUE(doc.DestroyContent(pChar));
}

} // namespace
} // namespace Quenmar::Savric
