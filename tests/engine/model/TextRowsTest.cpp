// A node's text as rows: one per line however the text arrived, and rows that
// wrap at the wrap width.
#include "engine/model/DocumentTestSupport.h"
#include "engine/model/GlyphStore.h"

namespace Quenmar::Savric {
namespace {

using Rows = std::vector<WString>;
using Support::RowTexts;

class TextRowsTest : public Support::DocumentTest {
protected:
    Node* NodeWith(const WString& strText)
    {
        Node* pNode = doc.NewNode(pRoot);
        doc.ReplaceText(pNode, strText);
        return pNode;
    }

    struct Size {
        int nWidth = 0;
        int nHeight = 0;
    };
    static Size SizeOf(Node* pNode)
    {
        int nX = 0, nY = 0;
        Size size;
        pNode->GetBounds(nX, nY, size.nWidth, size.nHeight);
        return size;
    }

    // The widest row as drawn: elements not drawn take no room.
    static int WidestRow(const Node& node)
    {
        int nWidest = 0;
        for (GlyphContent* pRow : node.Composition()->Elements()) {
            int nWidth = 0;
            for (GlyphContent* pElement : pRow->Elements())
                nWidth += pElement->IsVisible() ? pElement->Width() : 0;
            nWidest = std::max(nWidest, nWidth);
        }
        return nWidest;
    }
};

// Loaded, pasted and imported texts arrive whole; every form of line break
// still ends a row, and the text reads back as it came.
TEST_F(TextRowsTest, EveryFormOfLineBreakInATextEndsARow)
{
    struct Case {
        WString strText;
        Rows expected;
    };
    const Case cases[] = {
        {u"Line one\nLine two", {u"Line one\n", u"Line two"}},
        {u"Line one\r\nLine two", {u"Line one\r\n", u"Line two"}},
        {u"Line one\rLine two", {u"Line one\r", u"Line two"}},
        {u"a\n\nb", {u"a\n", u"\n", u"b"}},
        {u"\nb", {u"\n", u"b"}},
        {u"a\n", {u"a\n", u""}},
        {u"a\r\n\r\nb", {u"a\r\n", u"\r\n", u"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Support::Narrow(c.strText));
        Node* pNode = NodeWith(c.strText);
        EXPECT_EQ(RowTexts(*pNode), c.expected);
        WString strText;
        pNode->CollectText(strText, false, 0);
        EXPECT_EQ(strText, c.strText);
    }
}

// The box holds the rows: as wide as the widest line, one line higher per
// row, an empty line included.
TEST_F(TextRowsTest, ANodeIsMeasuredFromItsRows)
{
    const Size one = SizeOf(NodeWith(u"Line one"));
    const Size two = SizeOf(NodeWith(u"Line one\nLine"));
    const Size blank = SizeOf(NodeWith(u"Line one\n\nLine"));
    const Size crlf = SizeOf(NodeWith(u"Line\r\nLine one"));
    const Size three = SizeOf(NodeWith(u"Line one\nLine\nLine"));
    EXPECT_EQ(two.nWidth, one.nWidth);
    EXPECT_EQ(crlf.nWidth, one.nWidth);
    EXPECT_EQ(crlf.nHeight, two.nHeight);
    EXPECT_GT(two.nHeight, one.nHeight);
    EXPECT_EQ(blank.nHeight, three.nHeight);
    EXPECT_EQ(blank.nWidth, one.nWidth);
}

TEST_F(TextRowsTest, EditingALoadedTwoLineTextKeepsItsRows)
{
    Node* pNode = NodeWith(u"ab\ncd");
    doc.SetActiveNode(pNode);
    doc.CaretEnd(pNode);
    Type("e");
    EXPECT_EQ(RowTexts(*pNode), (Rows{u"ab\n", u"cde"}));
    // A typed Return (CR) becomes an LF and starts a row.
    doc.InsertCharacter(u'\r');
    Type("f");
    EXPECT_EQ(RowTexts(*pNode), (Rows{u"ab\n", u"cde\n", u"f"}));
    doc.CaretHome(pNode);
    doc.RemoveContent(0); // forwards: a
    doc.RemoveContent(0); // b
    doc.RemoveContent(0); // the break
    EXPECT_EQ(RowTexts(*pNode), (Rows{u"cde\n", u"f"}));
}

// With 10 units a character, 100 units hold 10 characters.
TEST_F(TextRowsTest, LongTextsWrapAtTheWrapWidthAndBreaksStillBreak)
{
    doc.SetWrapWidth(100);
    Node* pLong = NodeWith(u"aaaa bbbb cccc dddd eeee");
    EXPECT_EQ(RowTexts(*pLong), (Rows{u"aaaa bbbb ", u"cccc dddd ", u"eeee"}));
    EXPECT_LE(WidestRow(*pLong), 100);
    EXPECT_EQ(Support::TextOf(pLong), "aaaa bbbb cccc dddd eeee");
    Node* pBroken = NodeWith(u"aa\nbbbb cccc dddd");
    EXPECT_EQ(RowTexts(*pBroken), (Rows{u"aa\n", u"bbbb cccc ", u"dddd"}));
    Node* pWord = NodeWith(u"abcdefghijklmnopqrstuvwxy z"); // one word wider than a row
    EXPECT_EQ(RowTexts(*pWord), (Rows{u"abcdefghij", u"klmnopqrst", u"uvwxy z"}));
    Node* pShort = NodeWith(u"short one");
    EXPECT_EQ(RowTexts(*pShort), (Rows{u"short one"}));
    EXPECT_EQ(pShort->ContentCount(), 1u); // short lines stay one run
}

TEST_F(TextRowsTest, ChangingTheWrapWidthWrapsEveryNodeAgain)
{
    Node* pLong = NodeWith(u"aaaa bbbb cccc dddd");
    doc.SetActiveNode(pLong);
    doc.CaretEnd(pLong);
    Type(" ffff"); // typed characters wrap too
    EXPECT_EQ(RowTexts(*pLong), (Rows{u"aaaa bbbb cccc dddd ffff"}));
    const int nOneRow = SizeOf(pLong).nHeight;

    doc.SetWrapWidth(100);
    EXPECT_EQ(RowTexts(*pLong), (Rows{u"aaaa bbbb ", u"cccc dddd ", u"ffff"}));
    EXPECT_GT(SizeOf(pLong).nHeight, nOneRow);
    EXPECT_EQ(pRoot->Children().back(), pLong);

    doc.SetWrapWidth(0);
    EXPECT_EQ(RowTexts(*pLong), (Rows{u"aaaa bbbb cccc dddd ffff"}));
    EXPECT_EQ(SizeOf(pLong).nHeight, nOneRow);
    EXPECT_EQ(Support::TextOf(pLong), "aaaa bbbb cccc dddd ffff");
    EXPECT_TRUE(asserts.Empty());
}

} // namespace
} // namespace Quenmar::Savric
