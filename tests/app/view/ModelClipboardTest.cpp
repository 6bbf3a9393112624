/*
 * Checks copying, cutting and pasting of map branches through the system clipboard. A copy leaves
 * two forms there, tab-indented text and a fragment under its own MIME type, and the tests read or
 * plant either one through static helpers. Most tests build a small tree, make a node active, run
 * a clipboard command on the model and then look at the tree, the clipboard and the undo state.
 * Paste(false) makes nodes, while Paste(true) puts the text into the active node.
 */
#include "model/GlyphContent.h"
#include "support/ModelTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Quenmar::Savric;
using Quenmar::Savric::Support::ModelSpies;

namespace {

class ModelClipboardTest : public Support::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The clipboard belongs to the application and outlives a test. Without this, text copied
        // by an earlier test would still be there when the empty clipboard is pasted.
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    }
    static QString ClipboardText() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); }
    static void SetClipboardText(const QString& qstrText)
    {
        QGuiApplication::clipboard()->setText(qstrText, QClipboard::Clipboard);
    }
    // What another instance of the program would put on the clipboard.
    static void SetClipboardFragment(const QByteArray& fragment, const QString& qstrText = QStringLiteral("text"))
    {
        auto* pMimeData = new QMimeData;
        // Text and fragment travel in the same object, so a paste finds both and the test can tell
        // from the result which one was used.
        pMimeData->setText(qstrText);
        pMimeData->setData(QLatin1String(Model::FragmentMimeType), fragment);
        // The clipboard takes ownership of the object, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(pMimeData, QClipboard::Clipboard);
    }
    static QByteArray ClipboardFragment()
    {
        const QMimeData* pMimeData = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        // An empty array stands both for a clipboard without data and for data without a fragment;
        // callers need only isEmpty().
        return pMimeData ? pMimeData->data(QLatin1String(Model::FragmentMimeType)) : QByteArray();
    }
    static Int16 FirstStyle(const Node* pNode)
    {
        const Character* pChar = pNode->FirstCharacter();
        // -1 marks a node without characters, so a comparison with an expected style such as 3
        // fails instead of following a null pointer.
        return pChar ? pChar->Style() : Int16(-1);
    }
    // The node must have a child, as back() of an empty list is undefined. Pasted branches are
    // looked for here because they go behind the existing children.
    static Node* Last(Node* pNode) { return pNode->Children().back(); }
};

TEST_F(ModelClipboardTest, CopyPutsTheSubtreeAsIndentedLines)
{
    Node* pA = AddChild(Root(), u"A");
    Node* pB = AddChild(pA, u"B");
    AddChild(pB, u"C");
    AddChild(pA, u"D");
    model().SetActiveNode(pA);

    ASSERT_TRUE(model().Copy());
    // One tab for each level below the copied node: C is two levels below A and gets two. The root
    // is not part of the copy, and no line feed follows the last line.
    EXPECT_EQ(QStringLiteral("A\n\tB\n\t\tC\n\tD"), ClipboardText());
    // AddChild builds nodes without a command and Copy only reads, so there is still nothing to
    // undo.
    EXPECT_FALSE(model().CanUndo());
    EXPECT_FALSE(model().IsModified());
}

TEST_F(ModelClipboardTest, CopyGivesEveryLineBreakAsLineFeed)
{
    Node* pA = AddChild(Root(), u"one\r\ntwo\rthree\nfour");
    AddChild(pA, u"five\r\nsix");
    model().SetActiveNode(pA);
    ASSERT_TRUE(model().Copy());
    // CR LF counts as one break, so no blank line appears between "one" and "two". Only the first
    // line of a node is indented: "five" has a tab, its second line "six" has none.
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
    // Plain text without a fragment: the paste has to build the levels from the tabs, which puts y
    // under x.
    SetClipboardText(QStringLiteral("x\n\ty"));
    ASSERT_TRUE(model().Paste(false));
    ASSERT_EQ(1u, Root()->Children().size());
    Node* pX = Root()->FirstChild();
    EXPECT_EQ(u"x", Text(pX));
    ASSERT_TRUE(pX->HasChildren());
    EXPECT_EQ(u"y", Text(pX->FirstChild()));
    // The top node of the pasted branch becomes active, not the one added last.
    EXPECT_EQ(pX, model().ActiveNode());
    EXPECT_TRUE(model().IsModified());

    // Both nodes belong to one step, so a single undo removes x together with y.
    ASSERT_TRUE(model().Undo());
    EXPECT_FALSE(Root()->HasChildren());
}

TEST_F(ModelClipboardTest, PasteAsTextGoesIntoTheNode)
{
    SetClipboardText(QStringLiteral("!"));
    // The text goes in at the caret, so its place decides where the "!" ends up.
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
    // The active node went away with the branch, so its parent takes over.
    EXPECT_EQ(Root(), model().ActiveNode());

    // Cutting the root copies it but deletes nothing.
    EXPECT_FALSE(model().Cut());
    // The clipboard was filled although Cut returned false: the result tells whether something was
    // deleted, not whether something was copied.
    EXPECT_EQ(QStringLiteral("Root Node"), ClipboardText());
}

// Copy puts a fragment beside the text; pasting it gives back what text
// cannot hold: formats, notes, folds and the side of a first-level branch.
TEST_F(ModelClipboardTest, CopiedNodesComeBackWithFormatsNotesFoldsAndSides)
{
    Node* pA = AddChild(Root(), u"A");
    Node* pB = AddChild(pA, u"B");
    AddChild(pB, u"C");
    Node* pTarget = AddChild(Root(), u"target");
    GetDocument()->ApplyFont(pA, u"Tahoma", 14, 3, 0xFFFF0000, 0xFFFFFFFF);
    pB->SetNote(u"<p>the <b>note</b></p>");
    pB->SetFolded(true);
    pA->SetSide(BranchSide::Left);
    NodeMarks marks;
    marks.strLink = u"https://example.org/";
    marks.vIcons = {u"idea", u"star"};
    pA->SetMarks(marks);
    // The changes above went straight to the nodes and the document, not through a model command,
    // so the layout is brought up to date by hand.
    GetDocument()->UpdateLayout();
    model().SetActiveNode(pA);
    ASSERT_TRUE(model().Copy());
    // The text form holds only the names and levels. What the checks below find beyond that must
    // come from the fragment.
    EXPECT_EQ(QStringLiteral("A\n\tB\n\t\tC"), ClipboardText());
    ASSERT_FALSE(ClipboardFragment().isEmpty());

    // Under the root the branch keeps its side; under another node it is a child.
    for (Node* pUnder : {Root(), pTarget}) {
        SCOPED_TRACE(pUnder == Root() ? "under the root" : "under a node");
        model().SetActiveNode(pUnder);
        ASSERT_TRUE(model().Paste(false));
        // The root already has A and "target" as children, so the copy is its last child; under
        // "target" it is the only one.
        Node* pCopy = Last(pUnder);
        ASSERT_NE(pCopy, pA);
        EXPECT_EQ(pCopy, model().ActiveNode());
        EXPECT_EQ(u"A", Text(pCopy));
        EXPECT_EQ(3, FirstStyle(pCopy));
        EXPECT_EQ(0xFFFF0000u, pCopy->FirstCharacter()->GetColor());
        EXPECT_EQ(u"https://example.org/", pCopy->Link());
        EXPECT_EQ((std::vector<WString>{u"idea", u"star"}), pCopy->Icons());
        // The id is not carried over, since the original is still in the map.
        EXPECT_NE(pA->Id(), pCopy->Id());
        ASSERT_EQ(1u, pCopy->Children().size());
        Node* pCopyB = pCopy->FirstChild();
        EXPECT_EQ(u"<p>the <b>note</b></p>", pCopyB->Note());
        EXPECT_TRUE(pCopyB->IsFolded());
        ASSERT_EQ(1u, pCopyB->Children().size());
        EXPECT_EQ(u"C", Text(pCopyB->FirstChild()));
        if (pUnder == Root()) {
            EXPECT_EQ(BranchSide::Left, pCopy->PlacedSide());
        }
    }

    // One step each: undo takes the pasted subtree away, redo brings it back.
    ASSERT_TRUE(model().Undo());
    // The paste under "target" came last, so it is the one this undo takes back.
    EXPECT_FALSE(pTarget->HasChildren());
    ASSERT_TRUE(model().Redo());
    ASSERT_EQ(1u, pTarget->Children().size());
    // The path leads from "target" to the copy of A and on to the copy of B, which had the note.
    EXPECT_EQ(u"<p>the <b>note</b></p>", pTarget->FirstChild()->FirstChild()->Note());
}

TEST_F(ModelClipboardTest, CutAndPasteMovesTheNoteWithTheNode)
{
    Node* pA = AddChild(Root(), u"A");
    Node* pTarget = AddChild(Root(), u"target");
    pA->SetNote(u"<p>kept</p>");
    GetDocument()->UpdateLayout();
    model().SetActiveNode(pA);
    ASSERT_TRUE(model().Cut());
    ASSERT_EQ(1u, Root()->Children().size());
    model().SetActiveNode(pTarget);
    // The node has left the map by now, so the note has to come back through the clipboard.
    ASSERT_TRUE(model().Paste(false));
    ASSERT_EQ(1u, pTarget->Children().size());
    EXPECT_EQ(u"<p>kept</p>", pTarget->FirstChild()->Note());
}

// Several selected subtrees, one nested in another: each top one once, in order.
TEST_F(ModelClipboardTest, CopyOfSeveralSubtreesPastesEachTopOneOnce)
{
    Node* pA = AddChild(Root(), u"A");
    Node* pB = AddChild(pA, u"B");
    Node* pC = AddChild(Root(), u"C");
    Node* pTarget = AddChild(Root(), u"target");
    GetDocument()->UpdateLayout();
    model().SetActiveNode(pA);
    // B is selected beside its own parent A. Taken as a branch of its own, it would arrive twice:
    // inside A and next to it.
    GetDocument()->SetSelectedNodes({pA, pB, pC});
    ASSERT_TRUE(model().Copy());
    model().SetActiveNode(pTarget);
    ASSERT_TRUE(model().Paste(false));
    // Three selected nodes give two pasted ones, as B comes along inside A.
    ASSERT_EQ(2u, pTarget->Children().size());
    EXPECT_EQ(u"A", Text(pTarget->Children()[0]));
    EXPECT_EQ(1u, pTarget->Children()[0]->Children().size());
    EXPECT_EQ(u"C", Text(pTarget->Children()[1]));
}

// A fragment that cannot be read is refused with its reason; the map stays
// as it was, with no step to undo, and its text is not pasted instead.
TEST_F(ModelClipboardTest, BadFragmentsAreRefusedAndChangeNothing)
{
    Node* pA = AddChild(Root(), u"A");
    GetDocument()->UpdateLayout();
    // The last two cases hold complete nodes ahead of the break: y in "cut short", x in "broken
    // after nodes". They show that nothing read before the break is kept.
    const struct {
        const char* pName;
        QByteArray fragment;
    } cases[] = {
        {"not XML", "\x01\x02garbage"},
        {"not a map", "<html><node text=\"x\"/></html>"},
        {"too old", "<map version=\"0.5\"><node text=\"x\"/></map>"},
        {"no node", "<map version=\"1.0\"/>"},
        {"cut short", "<map version=\"1.0\"><node text=\"x\"><node text=\"y\"/><node text=\"z\">"},
        {"broken after nodes", "<map version=\"1.0\"><node text=\"x\"/><node text=\"y\"></map>"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.pName);
        // The default text goes along with the fragment, so falling back to it would show up as a
        // child of A.
        SetClipboardFragment(testCase.fragment);
        model().SetActiveNode(pA);
        QSignalSpy refused(&model(), &Model::editRefused);
        EXPECT_FALSE(model().Paste(false));
        EXPECT_EQ(1, refused.count());
        EXPECT_FALSE(pA->HasChildren());
        EXPECT_EQ(1u, Root()->Children().size());
        EXPECT_FALSE(model().CanUndo());
        EXPECT_FALSE(model().IsModified());
    }
}

// A fragment comes from any program: the pictures it names on disk are not
// read, only those it holds.
TEST_F(ModelClipboardTest, FragmentPicturesComeOnlyFromTheFragment)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString qstrPicture = dir.filePath(QStringLiteral("secret.png"));
    ASSERT_TRUE(picture.save(qstrPicture));
    // %1 becomes the path of the picture saved above. The file exists and can be read, so a
    // missing file cannot be the reason that no image appears.
    SetClipboardFragment(QStringLiteral("<map version=\"1.0\"><node text=\"x\"><image index=\"0\" path=\"%1\"/>"
                                        "</node></map>")
                             .arg(qstrPicture)
                             .toUtf8());
    ASSERT_TRUE(model().Paste(false));
    ASSERT_EQ(1u, Root()->Children().size());
    for (GlyphContent* pContent : Root()->FirstChild()->Contents())
        EXPECT_EQ(nullptr, dynamic_cast<Image*>(pContent));

    // A picture copied from a map travels inside the fragment.
    Node* pWithPicture = Root()->FirstChild();
    // The pixels are handed over raw: 4 by 4 pixels of 4 bytes make 64 bytes.
    Image* pImage = GetDocument()->NewImage(pWithPicture, u"p.png", picture.constBits(),
                                            static_cast<int>(picture.sizeInBytes()), 4, 4);
    ASSERT_NE(nullptr, pImage);
    GetDocument()->AddContent(pWithPicture, pImage);
    GetDocument()->UpdateLayout();
    model().SetActiveNode(pWithPicture);
    ASSERT_TRUE(model().Copy());
    model().SetActiveNode(Root());
    ASSERT_TRUE(model().Paste(false));
    int nImages = 0;
    // The comparison counts as 1 for a picture and 0 for other content, so the sum is the number
    // of pictures.
    for (GlyphContent* pContent : Last(Root())->Contents())
        nImages += dynamic_cast<Image*>(pContent) != nullptr;
    EXPECT_EQ(1, nImages);
}

} // namespace
