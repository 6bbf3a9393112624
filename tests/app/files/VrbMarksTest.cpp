// Links, icons and the node ids links name, in .vrb files.
#include "VrbTestSupport.h"

#include "model/Factory.h"
#include "model/NodeMarks.h"

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

TEST(VrbMarks, WritesLinksAndIconsWhereOlderReadersSkipThem)
{
    MapDocument document;
    Node* pA = document.Add(document.Root(), u"a");
    // The link holds "&", "<" and ">", which must be escaped in the attribute, and the second icon
    // name lies outside the 16-bit range of Unicode.
    pA->SetMarks(NodeMarks{u"https://example.org/?a=1&b=<2>", {u"star", u"\U0001F680"}});
    const QString qstrXml = QString::fromUtf8(Saved(document.Get()));
    EXPECT_TRUE(qstrXml.contains(QStringLiteral("link=\"https://example.org/?a=1&amp;b=&lt;2&gt;\"")))
        << qstrXml.toStdString();
    EXPECT_TRUE(qstrXml.contains(QStringLiteral("<icon name=\"star\"/>"))) << qstrXml.toStdString();
    EXPECT_TRUE(qstrXml.contains(QStringLiteral("<icon name=\"\U0001F680\"/>"))) << qstrXml.toStdString();
    // Icons come after the runs, before the children.
    EXPECT_LT(qstrXml.indexOf(QStringLiteral("<run")), qstrXml.lastIndexOf(QStringLiteral("<icon")));
}

TEST(VrbMarks, ReaderKeepsIdsAndSkipsWhatItCannotUse)
{
    // The root links to id 30 before that node has been read. Further down, 30 appears a second
    // time and -4 is no valid id, and the icons include an empty name, a missing name and one with
    // an unknown child element.
    const QByteArray bytes = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="0.9" background-color="0">
    <node id="10" text="root" link="#ID_30">
        <icon name="idea"/>
        <icon name=""/>
        <icon/>
        <icon name="ext:butterfly"><unknown/></icon>
        <node id="30" text="a">
            <node id="30" text="same id"/>
            <node id="-4" text="bad id" link=""/>
        </node>
    </node>
</map>
)";
    MapDocument document;
    ASSERT_TRUE(Loaded(bytes, document));
    Node* pRoot = document.Root();
    EXPECT_EQ(pRoot->Id(), 10);
    EXPECT_EQ(pRoot->Link(), u"#ID_30");
    // Two of the four icon elements remain: those without a usable name are dropped, while the
    // unknown element inside the last one is skipped without losing its icon.
    const std::vector<WString> vIcons = {u"idea", u"ext:butterfly"};
    EXPECT_EQ(pRoot->Icons(), vIcons);
    ASSERT_EQ(pRoot->Children().size(), 1u);
    Node* pA = pRoot->Children()[0];
    // The first node to use an id keeps it, so the root's link still leads here and not to the
    // duplicate.
    EXPECT_EQ(pA->Id(), 30);
    EXPECT_EQ(Outline(pRoot), QStringList({"root", " a", "  same id", "  bad id"}));
    // The duplicate and the invalid id get ids of their own, above the file's.
    const int nSame = pA->Children()[0]->Id();
    const int nBad = pA->Children()[1]->Id();
    EXPECT_GT(nSame, 30);
    EXPECT_GT(nBad, 30);
    EXPECT_NE(nSame, nBad);
    // An empty link attribute counts as no link at all.
    EXPECT_TRUE(pA->Children()[1]->Marks().IsEmpty());
    // New nodes continue above the ids the reader handed out itself, so a node added after loading
    // cannot collide with them.
    EXPECT_GT(document->NewNode(pRoot)->Id(), std::max(nSame, nBad));
}
