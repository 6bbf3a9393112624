#include "support/ModelTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Quenmar::Savric;
using Quenmar::Savric::Support::ModelSpies;

namespace {

class ModelClipboardTest : public Support::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    }
    static QString ClipboardText() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); }
    static void SetClipboardText(const QString& qstrText)
    {
        QGuiApplication::clipboard()->setText(qstrText, QClipboard::Clipboard);
    }
};

TEST_F(ModelClipboardTest, CopyPutsTheSubtreeAsIndentedLines)
{
    Node* pA = AddChild(Root(), u"A");
    Node* pB = AddChild(pA, u"B");
    AddChild(pB, u"C");
    AddChild(pA, u"D");
    model().SetActiveNode(pA);

    ASSERT_TRUE(model().Copy());
    EXPECT_EQ(QStringLiteral("A\n\tB\n\t\tC\n\tD"), ClipboardText());
    EXPECT_FALSE(model().CanUndo());
    EXPECT_FALSE(model().IsModified());
}

TEST_F(ModelClipboardTest, CopyGivesEveryLineBreakAsLineFeed)
{
    Node* pA = AddChild(Root(), u"one\r\ntwo\rthree\nfour");
    AddChild(pA, u"five\r\nsix");
    model().SetActiveNode(pA);
    ASSERT_TRUE(model().Copy());
    EXPECT_EQ(QStringLiteral("one\ntwo\nthree\nfour\n\tfive\nsix"), ClipboardText());
}

TEST_F(ModelClipboardTest, PasteOfAnEmptyClipboardDoesNothing)
{
    ModelSpies spies(model());
    EXPECT_FALSE(model().Paste(false));
    EXPECT_FALSE(model().Paste(true));
    EXPECT_EQ(0, spies.Total());
    EXPECT_FALSE(model().CanUndo());
    EXPECT_FALSE(Root()->HasChildren());
}

TEST_F(ModelClipboardTest, PasteAsNodesBuildsTheSubtree)
{
    SetClipboardText(QStringLiteral("x\n\ty"));
    ASSERT_TRUE(model().Paste(false));
    ASSERT_EQ(1u, Root()->Children().size());
    Node* pX = Root()->FirstChild();
    EXPECT_EQ(u"x", Text(pX));
    ASSERT_TRUE(pX->HasChildren());
    EXPECT_EQ(u"y", Text(pX->FirstChild()));
    EXPECT_EQ(pX, model().ActiveNode());
    EXPECT_TRUE(model().IsModified());

    ASSERT_TRUE(model().Undo());
    EXPECT_FALSE(Root()->HasChildren());
}

TEST_F(ModelClipboardTest, PasteAsTextGoesIntoTheNode)
{
    SetClipboardText(QStringLiteral("!"));
    model().CaretEnd();
    ASSERT_TRUE(model().Paste(true));
    EXPECT_EQ(u"Root Node!", Text(Root()));
    EXPECT_FALSE(Root()->HasChildren());
}

TEST_F(ModelClipboardTest, CutCopiesThenDeletes)
{
    Node* pA = AddChild(Root(), u"A");
    AddChild(pA, u"B");
    model().SetActiveNode(pA);
    ASSERT_TRUE(model().Cut());
    EXPECT_EQ(QStringLiteral("A\n\tB"), ClipboardText());
    EXPECT_FALSE(Root()->HasChildren());
    EXPECT_EQ(Root(), model().ActiveNode());

    // Cutting the root copies it but deletes nothing.
    EXPECT_FALSE(model().Cut());
    EXPECT_EQ(QStringLiteral("Root Node"), ClipboardText());
}

} // namespace
