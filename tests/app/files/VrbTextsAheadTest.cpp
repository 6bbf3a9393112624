// Reading a large .vrb file hands the measurer the texts of the nodes the
// parser has read ahead, in the fonts they get, so that it can measure them
// together: as node formats, runs, or the fonts of their levels give them.
#include "VrbTestSupport.h"

#include "support/AheadRecorder.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

constexpr int kBranches = 120;
constexpr int kLeaves = 30;

// The format attributes of node n: on the node (prefix "text-") or a run.
QString Format(int n, const QString& qstrPrefix)
{
    static const char* const kFamilies[] = {"Serif", "Sans", "Mono"};
    QString qstrFormat = QStringLiteral(" %1family=\"%2\" %1height=\"%3\"")
                             .arg(qstrPrefix, QLatin1String(kFamilies[n % 3]))
                             .arg(10 + n % 20);
    if (n % 16 != 0)
        qstrFormat += QStringLiteral(" %1style=\"%2\"").arg(qstrPrefix).arg(n % 16);
    return qstrFormat;
}

// The content of node n in a file of the version: its text, one line in
// seven on two rows, and its format as that version writes it. In 1.1, a
// node in five has two runs, the second ending before the text does (the
// rest is in the level's font); before 0.9 there are no formats at all.
QString NodeStart(int n, const QString& qstrVersion)
{
    const QString qstrText =
        n % 7 == 0 ? QStringLiteral("leaf %1&#10;second row %1").arg(n) : QStringLiteral("leaf %1 of the map").arg(n);
    QString qstrXml = QStringLiteral("<node text=\"%1\"").arg(qstrText);
    if (qstrVersion == QLatin1String("0.8"))
        return qstrXml + QStringLiteral(">");
    if (qstrVersion == QLatin1String("1.1") && n % 5 != 0)
        return qstrXml + Format(n, QStringLiteral("text-")) + QStringLiteral(">");
    return qstrXml + QStringLiteral("><run length=\"4\"%1/><run length=\"3\"%2/>")
                         .arg(Format(n, QString()), Format(n + 1, QString()));
}

// Three levels with every text unique; icons, notes and unknown elements
// (with nodes in them, which are skipped) between the nodes.
QByteArray LargeMap(const QString& qstrVersion)
{
    QString qstrXml = QStringLiteral("<map version=\"%1\">").arg(qstrVersion) + NodeStart(0, qstrVersion);
    int n = 0;
    for (int i = 0; i < kBranches; ++i) {
        qstrXml += NodeStart(++n, qstrVersion) + QStringLiteral("<icon name=\"flag\"/>");
        for (int j = 0; j < kLeaves; ++j) {
            qstrXml += NodeStart(++n, qstrVersion);
            if (j % 9 == 0)
                qstrXml += QStringLiteral("<later><node text=\"not on the map\"/><deeper/></later>");
            qstrXml += QStringLiteral("</node>");
        }
        qstrXml += QStringLiteral("<note html=\"&lt;p&gt;a note&lt;/p&gt;\"/></node>");
    }
    return (qstrXml + QStringLiteral("</node></map>")).toUtf8();
}

// Of the 3,600 nodes, only those read before the fonts of the levels are
// known (the first 256, 7 %) have texts that come unannounced; missing any
// kind of text (runs, rows, the rest after the runs) would make more.
void ExpectAnnouncedAhead(const AheadRecorder& bounds)
{
    EXPECT_GT(bounds.nHits_, 3000u);
    EXPECT_LT(bounds.nMisses_ * 10, bounds.nHits_ + bounds.nMisses_) << bounds.nMisses_ << " of " << bounds.nHits_;
}

// An emptied document whose measurer records the texts handed ahead.
class AheadDocument {
public:
    AheadDocument() : document_(&preferences_, &template_, &converter_, &bounds_) { document_.Clear(); }
    Document* Get() { return &document_; }
    const AheadRecorder& Bounds() const { return bounds_; }

private:
    Preferences preferences_;
    TestTemplate template_;
    WinCharacterConverter converter_;
    AheadRecorder bounds_;
    Document document_;
};

class VrbTextsAhead : public testing::TestWithParam<const char*> {};

} // namespace

TEST_P(VrbTextsAhead, TheTextsOfNodesAheadAreHandedInTheFontsTheyGet)
{
    AheadDocument document;
    QBuffer buffer;
    buffer.setData(LargeMap(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    QString qstrVersion;
    ASSERT_TRUE(FileLoader::Read(buffer, document.Get(), &qstrVersion, QString()));
    ASSERT_EQ(document.Get()->Root()->Children().size(), std::size_t(kBranches));
    ASSERT_EQ(document.Get()->Root()->Children().back()->Children().size(), std::size_t(kLeaves));
    ExpectAnnouncedAhead(document.Bounds());
}

INSTANTIATE_TEST_SUITE_P(Versions, VrbTextsAhead, testing::Values("0.8", "1.0", "1.1"));

TEST(VrbTextsAheadFragment, PastedNodesAreHandedAheadUnderTheNodeTheyGoTo)
{
    AheadDocument document;
    Node* pUnder = document.Get()->NewNode(document.Get()->NewNode(document.Get()->Root()));
    std::vector<Node*> topNodes;
    ASSERT_TRUE(FileLoader::ReadFragment(LargeMap(QStringLiteral("1.1")), document.Get(), pUnder, &topNodes));
    ASSERT_EQ(topNodes.size(), 1u);
    ExpectAnnouncedAhead(document.Bounds());
}
