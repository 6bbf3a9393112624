// A snapshot of a map is written as the map was when it was taken, whatever
// happens to the map afterwards, and taken again it follows the map.
#include "VrbTestSupport.h"

#include "files/MapSnapshot.h"
#include "model/GlyphContent.h"

#include <functional>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

const unsigned char kPixels[2 * 2 * 4] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};

// A map with some of everything a file holds: formatted runs, a picture,
// a note, a link, icons, a folded branch and a deeper chain.
void Fill(MapDocument& document)
{
    Node* pRoot = document.Root();
    Node* pPlan = document.Add(pRoot, u"Plan");
    document->ApplyFont(pPlan, u"Serif", 18, 1, 0xFF0000FF, 0xFFFFFF00);
    document->AppendText(pPlan, u" more");
    document->AddContent(pPlan, document->NewImage(pPlan, u"/p/sun.png", kPixels, sizeof(kPixels), 2, 2));
    pPlan->SetNote(u"<p>why</p>");
    Node* pIdea = document.Add(pRoot, u"Idea");
    pIdea->SetMarks(NodeMarks{u"https://example.org/", {u"star", u"idea"}});
    Node* pDeep = pIdea;
    for (const char16_t* pszText : {u"a", u"b", u"c"})
        pDeep = document.Add(pDeep, pszText);
    document.Add(pPlan, u"hidden");
    pPlan->SetFolded(true);
}

Node* Child(Node* pNode, std::size_t nIndex)
{
    return pNode->Children().at(nIndex);
}

struct Edit {
    const char* pszName;
    std::function<void(MapDocument&)> apply;
};

} // namespace

TEST(MapSnapshots, AreWrittenAsTheMapWasWhenTaken)
{
    const Edit edits[] = {
        {"typing", [](MapDocument& d) { d->AddCharacter(Child(d.Root(), 1), u'!'); }},
        {"new text", [](MapDocument& d) { d->ReplaceText(Child(d.Root(), 0), u"Other"); }},
        {"font", [](MapDocument& d) { d->ApplyFont(Child(d.Root(), 1), u"Mono", 30, 2, 0xFF00FF00, 0xFFFFFFFF); }},
        {"picture",
         [](MapDocument& d) {
             Node* pNode = Child(d.Root(), 1);
             d->AddContent(pNode, d->NewImage(pNode, u"/p/moon.png", kPixels, sizeof(kPixels), 1, 4));
         }},
        {"note", [](MapDocument& d) { Child(d.Root(), 0)->SetNote(u"<p>changed</p>"); }},
        {"marks",
         [](MapDocument& d) {
             Child(d.Root(), 1)->SetMarks(NodeMarks{u"#ID_1", {u"stop"}});
         }},
        {"fold", [](MapDocument& d) { Child(d.Root(), 0)->SetFolded(false); }},
        {"background", [](MapDocument& d) { d->SetBackgroundColor(0xFF102030); }},
        {"new node", [](MapDocument& d) { d.Add(Child(Child(d.Root(), 1), 0), u"new"); }},
        {"detached branch", [](MapDocument& d) { d->DetachNode(Child(d.Root(), 1)); }},
        // Everything the snapshot was taken from is destroyed.
        {"new map", [](MapDocument& d) { d.Reset(); }},
    };
    for (const Edit& edit : edits) {
        MapDocument document;
        Fill(document);
        const QByteArray before = Saved(document.Get());
        const MapSnapshot snapshot = MapSnapshot::Take(*document.Get());
        edit.apply(document);
        ASSERT_NE(Saved(document.Get()), before) << edit.pszName << " changes nothing";
        EXPECT_EQ(XmlWriteVisitor::ToBytes(snapshot), before) << edit.pszName;
        // Taken again in the same room, it holds the map as it is now.
        MapSnapshot again = snapshot;
        again.Retake(*document.Get());
        EXPECT_EQ(XmlWriteVisitor::ToBytes(again), Saved(document.Get())) << edit.pszName;
    }
}

TEST(MapSnapshots, TakenIntoRoomMadeBeforeHoldTheMap)
{
    MapDocument document;
    Fill(document);
    // Room for fewer nodes than the map has, and for many more.
    for (const std::size_t nNodes : {std::size_t{2}, MapSnapshot::NodesAbout(*document.Get()), std::size_t{5000}}) {
        MapSnapshot snapshot;
        snapshot.MakeRoom(nNodes);
        snapshot.Retake(*document.Get());
        EXPECT_EQ(XmlWriteVisitor::ToBytes(snapshot), Saved(document.Get())) << nNodes;
    }
}

// A map large enough to be read on several threads: every node's record
// holds the node, its content, marks and note, with its children after it in
// the map's order, and read back the file gives the same tree.
TEST(MapSnapshots, OfALargeMapReadInPartsHoldEveryNode)
{
    MapDocument document;
    std::vector<Node*> vNodes{document.Root()};
    std::uint32_t nSeed = 7;
    const auto Pick = [&nSeed](std::size_t nCount) {
        nSeed = nSeed * 1103515245u + 12345u;
        return static_cast<std::size_t>((nSeed >> 8) % nCount);
    };
    for (int i = 1; i < 40000; ++i) {
        // Mostly under a recent node, so that branches grow deep as well as wide.
        Node* pParent = vNodes[vNodes.size() - 1 - Pick(std::min<std::size_t>(vNodes.size(), Pick(4) ? 30 : 40000))];
        Node* pNode = document.Add(pParent, u"n" + WString(1 + Pick(20), static_cast<char16_t>(u'a' + Pick(26))));
        if (Pick(50) == 0)
            pNode->SetMarks(NodeMarks{u"#ID_" + WString(1, u'1'), {u"star"}});
        if (Pick(70) == 0)
            pNode->SetNote(u"<p>note " + WString(1 + Pick(5), u'x') + u"</p>");
        if (Pick(90) == 0)
            document->AddContent(pNode, document->NewImage(pNode, u"/p/sun.png", kPixels, sizeof(kPixels), 2, 2));
        vNodes.push_back(pNode);
    }
    const MapSnapshot snapshot = MapSnapshot::Take(*document.Get());
    ASSERT_EQ(snapshot.nodes.size(), vNodes.size());
    // The records in writing order against a walk of the map.
    std::vector<Node*> vWalk;
    std::vector<Node*> vStack{document.Root()};
    while (!vStack.empty()) {
        Node* pNode = vStack.back();
        vStack.pop_back();
        vWalk.push_back(pNode);
        for (auto it = pNode->Children().rbegin(); it != pNode->Children().rend(); ++it)
            vStack.push_back(*it);
    }
    const std::vector<MapSnapshot::Placed> vOrder = snapshot.WritingOrder();
    ASSERT_EQ(vOrder.size(), vWalk.size());
    for (std::size_t i = 0; i < vWalk.size(); ++i) {
        const MapSnapshot::NodeRecord& record = snapshot.nodes[vOrder[i].first];
        Node* pNode = vWalk[i];
        QString qstrText;
        std::size_t nPictures = 0;
        for (std::uint32_t nPiece = record.nFirstPiece; nPiece < record.nFirstPiece + record.nPieces; ++nPiece) {
            const MapSnapshot::Piece& piece = snapshot.pieces[nPiece];
            if (piece.nImage >= 0)
                nPictures += snapshot.Text(snapshot.pictures.at(static_cast<std::size_t>(piece.nImage)).path) ==
                             QStringLiteral("/p/sun.png");
            else
                qstrText += snapshot.Text(piece.text).toString();
        }
        QStringList icons;
        for (std::uint32_t nIcon = record.nFirstIcon; nIcon < record.nFirstIcon + record.nIcons; ++nIcon)
            icons += snapshot.Text(snapshot.icons[nIcon]).toString();
        ASSERT_EQ(record.nId, static_cast<std::uint32_t>(pNode->Id())) << i;
        ASSERT_EQ(record.nChildren, pNode->Children().size()) << i;
        ASSERT_EQ(qstrText, Text(pNode)) << i;
        ASSERT_EQ(nPictures, pNode->ContentCount() > 0 ? pNode->ContentCount() - 1 : 0) << i;
        ASSERT_EQ(snapshot.Text(record.link).toString(), QString::fromStdU16String(pNode->Link())) << i;
        ASSERT_EQ(icons.join(u','), pNode->Icons().empty() ? QString() : QStringLiteral("star")) << i;
        ASSERT_EQ(record.bHasNote ? snapshot.Text(record.note).toString() : QString(),
                  QString::fromStdU16String(pNode->Note()))
            << i;
    }
    MapDocument read;
    const QByteArray bytes = XmlWriteVisitor::ToBytes(snapshot);
    ASSERT_TRUE(Loaded(bytes, read));
    EXPECT_EQ(Outline(read.Root()), Outline(document.Root()));
    // Taken again, twice into the same room, and joined where it is written.
    MapSnapshot again;
    for (int i = 0; i < 2; ++i) {
        again.Retake(*document.Get());
        again.Join();
        EXPECT_EQ(XmlWriteVisitor::ToBytes(again), bytes) << i;
    }
}
