/*
 * Checks that maps nested as deep as FileLoader::MaxNodeDepth load and can be worked with, and
 * that one level more is refused. NestedMap writes a single chain of nodes and ChainDepth counts
 * it again after loading. The last test takes one map of the greatest depth through saving,
 * layout, selection, painting, editing, undo and clearing. Its steps build on each other: the
 * bytes saved at the start are reloaded at the end, and each undo restores the depth the next step
 * needs.
 */
#include "VrbTestSupport.h"

#include "painter/Painter.h"

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// Builds nDepth nodes, the root included, each the only child of the one before.
QByteArray NestedMap(int nDepth)
{
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"0.8\">\n";
    // Each level takes 26 bytes: 19 for the opening tag and 7 for "</node>".
    bytes.reserve(bytes.size() + nDepth * 26);
    for (int i = 0; i < nDepth; ++i)
        bytes += "<node text=\"level\">";
    for (int i = 0; i < nDepth; ++i)
        bytes += "</node>";
    return bytes + "</map>\n";
}

// Follows first children and counts the given node too; null gives 0. Being a loop, it needs no
// more stack for a deep chain. It measures the whole depth only where the first child leads to the
// deepest node, as in NestedMap.
int ChainDepth(Node* pNode)
{
    int nDepth = 0;
    for (; pNode; pNode = pNode->FirstChild())
        ++nDepth;
    return nDepth;
}

// Both picks find nothing at any position, so painting and hit testing get a driver that needs no
// screen.
class SilentDriver : public PainterDriver {
public:
    Node* PickNode(int, int, Node*) override { return nullptr; }
    ISelectable* PickGlyph(int, int) override { return nullptr; }
};

} // namespace

TEST(VrbDepth, LoadsNestingUpToTheLimit)
{
    for (int nDepth : {1000, FileLoader::MaxNodeDepth}) {
        SCOPED_TRACE(nDepth);
        MapDocument document;
        DiagnosticRecorder diagnostics;
        ASSERT_TRUE(Loaded(NestedMap(nDepth), document));
        EXPECT_EQ(ChainDepth(document.Root()), nDepth);
        EXPECT_TRUE(DiagnosticRecorder::Lines().isEmpty());
    }
}

TEST(VrbDepth, RefusesDeeperNestingCleanly)
{
    // The first depth is the smallest one refused; the second is far beyond the limit.
    for (int nDepth : {FileLoader::MaxNodeDepth + 1, 100000}) {
        SCOPED_TRACE(nDepth);
        QTemporaryDir dir;
        const QString qstrFile = dir.filePath(QStringLiteral("deep.vrb"));
        ASSERT_TRUE(WriteBytes(qstrFile, NestedMap(nDepth)));
        MapDocument document;
        DiagnosticRecorder diagnostics;
        QString qstrVersion;
        const FormatResult result = FileLoader::Load(qstrFile, document.Get(), &qstrVersion);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.qstrReason,
                  QStringLiteral("Node elements nested deeper than %1 levels").arg(FileLoader::MaxNodeDepth));
        EXPECT_TRUE(DiagnosticRecorder::Lines().isEmpty());
        // The levels read before the error stay in the document, so the chain ends exactly at the
        // limit.
        EXPECT_EQ(ChainDepth(document.Root()), FileLoader::MaxNodeDepth);
    }
}

// What the program does with a loaded map must cope with the deepest one the reader accepts.
TEST(VrbDepth, EveryWalkCopesWithTheDeepestAcceptedMap)
{
    MapDocument document;
    ASSERT_TRUE(Loaded(NestedMap(FileLoader::MaxNodeDepth), document));

    const QByteArray saved = Saved(document.Get());
    EXPECT_EQ(saved.count("<node "), FileLoader::MaxNodeDepth);
    // Indentation stops growing, so the file grows with the nodes only.
    EXPECT_LT(saved.size(), FileLoader::MaxNodeDepth * 600) << saved.size();
    // Looks for 129 spaces in a row, one more than 32 steps of 4.
    EXPECT_FALSE(saved.contains(QByteArray(4 * 32 + 1, ' ')));
    WString strOutline;
    document.Root()->CollectText(strOutline, true, 0);
    // Each text "level" has 5 characters; the outline must hold them all and something besides.
    EXPECT_GT(strOutline.size(), static_cast<std::size_t>(FileLoader::MaxNodeDepth) * 5);

    document->UpdateLayout();
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    document->Bounds(nX, nY, nWidth, nHeight);
    EXPECT_GT(nWidth, FileLoader::MaxNodeDepth);
    document->Translate(10, 10);
    Node::NodeList vSelected;
    // The bounds were taken before the shift by 10, so the map now ends at nX + nWidth + 10. The
    // extra 20 keeps the rectangle around it, and every node must be selected.
    document->SelectInRect(nX, nY, nX + nWidth + 20, nY + nHeight + 20, vSelected);
    EXPECT_EQ(vSelected.size(), static_cast<std::size_t>(FileLoader::MaxNodeDepth));
    SilentDriver driver;
    document->SetDriver(&driver);
    document->Paint();
    document.Root()->HitTest(nX, nY);

    Node* pDeepest = document.Root();
    while (pDeepest->HasChildren())
        pDeepest = pDeepest->FirstChild();
    document->SetActiveNode(pDeepest);
    // No deeper map can be built than the readers take.
    EXPECT_EQ(document->CreateChildNode(), nullptr);
    // The root's only child carries all other levels, so deleting it removes the whole chain at
    // once and the undo has to bring it all back.
    Node* pTop = document.Root()->FirstChild();
    document->SetActiveNode(pTop);
    ASSERT_NE(document->DeleteNode(), nullptr);
    EXPECT_FALSE(document.Root()->HasChildren());
    ASSERT_NE(document->Undo(), nullptr);
    EXPECT_EQ(ChainDepth(document.Root()), FileLoader::MaxNodeDepth);
    // pDeepest was found before the deletion, so this relies on Undo putting the same node objects
    // back, not copies.
    ASSERT_NE(document->MoveNode(pDeepest, document.Root(), nullptr), nullptr);
    ASSERT_NE(document->Undo(), nullptr);
    document->UpdateLayout();

    // Loads the bytes saved before the edits, which shows that the writer's output at full depth
    // is accepted by the reader.
    MapDocument reloaded;
    ASSERT_TRUE(Loaded(saved, reloaded));
    EXPECT_EQ(ChainDepth(reloaded.Root()), FileLoader::MaxNodeDepth);
    document->Clear();
}
