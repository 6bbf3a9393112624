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
