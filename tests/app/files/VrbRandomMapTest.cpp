// Seeded random maps, with everything a user can set (links and icons
// included), come back from a .vrb
// file as they were saved.

#include "VrbTestSupport.h"

#include "model/Factory.h"
#include "model/GlyphContent.h"
#include "model/TreeWalk.h"
#include "support/RandomMapBuilder.h"

#include <QCryptographicHash>
#include <QImage>

#include <map>
#include <span>
#include <vector>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// The looks cover opaque, half transparent and fully transparent colours, styles from 0 to 15 and
// heights up to 255.
constexpr TextLook kLooks[] = {
    {u"Tahoma", 18, 0, 0xFF000000, 0xFFFFFFFF},
    {u"Serif", 30, 1, 0xFFFF0000, 0xFFFFFFFF},
    {u"DejaVu Sans Mono", 12, 6, 0x80102030, 0xFFFFFF00},
    {u"Noto Sans CJK JP", 255, 15, 0x00000000, 0x00000000},
};

// Pieces of text a user types, pastes or imports.
const WString kPieces[] = {
    u"a", u"Z",  u" ", u"\t", u"\n", u"\r\n",         u"\r",           u"ü",     u"ß", u"日", u"本", u"<",
    u"&", u"\"", u"'", u"]",  u">",  u"\xD83D\xDE00", u"\xD83C\xDDE9", u"\u00a0"};

// Typed characters in a few looks with pictures between them, links and
// icons, and a background colour.
class VrbRandomMap : public RandomMapBuilder {
public:
    // The pictures are drawn from the same random source as the rest, so the seed alone decides
    // the whole map.
    explicit VrbRandomMap(unsigned nSeed) : RandomMapBuilder(nSeed, kPieces)
    {
        for (int i = 0; i < 3; ++i) {
            // At least 1 x 1, so no picture is empty, and at most 5 x 4.
            QImage picture(1 + Pick(5), 1 + Pick(4), QImage::Format_ARGB32);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixel(x, y, static_cast<QRgb>(Random()));
            pictures_.push_back(picture);
        }
    }

private:
    // Works on the whole list of nodes, so a link may name a node that comes later in the file, or
    // the very node that carries it.
    void Finish(Document& document, const std::vector<Node*>& nodes) override
    {
        document.SetBackgroundColor(static_cast<Color>(Random()));
        for (Node* pNode : nodes)
            if (Pick(3) == 0)
                pNode->SetMarks(RandomMarks(nodes));
    }

    // A link of each kind (nodes by their id) and icons of each kind.
    NodeMarks RandomMarks(const std::vector<Node*>& nodes)
    {
        const WString links[] = {u"", u"https://example.org/\u00e4?q=<1>&b=\"2\"", u"/home/ann/plan.vrb#ID_3",
                                 u"notes.txt"};
        const WString icons[] = {u"priority-3", u"flag-blue", u"\U0001F680", u"ext:butterfly", u"star"};
        NodeMarks marks;
        // With four fixed links, Pick(5) gives 0 to 4: 0 to 3 choose from the array, where the
        // first is empty and means no link, and 4 links to a random node by its id.
        const int nLink = Pick(std::size(links) + 1);
        marks.strLink = nLink < static_cast<int>(std::size(links))
                            ? links[nLink]
                            : NodeLink(AnyOf(std::span<Node* const>(nodes))->Id());
        // Up to three icons, and the same one may come up twice, so both repeats and order must be
        // kept.
        for (int i = Pick(4); i > 0; --i)
            marks.vIcons.push_back(AnyOf(std::span<const WString>(icons)));
        return marks;
    }

    void Fill(Document& document, Node* pNode) override
    {
        pNode->ClearContent();
        // From 0 to 11 elements; with 0 the node stays without content, which has to come back as
        // well.
        const int nElements = Pick(12);
        // The look is kept from piece to piece until it is drawn anew, which happens about one
        // time in four, so stretches of equal look arise as well as changes.
        const TextLook* pLook = &AnyOf(std::span<const TextLook>(kLooks));
        for (int i = 0; i < nElements; ++i) {
            if (Pick(8) == 0) {
                const QImage& picture = AnyOf(std::span<const QImage>(pictures_));
                // The path is picked apart from the pixels, so one path can belong to different
                // pictures and one picture to several paths.
                const QString qstrPath = QStringLiteral("/pictures/%1.png").arg(Pick(4));
                document.AddContent(pNode, document.NewImage(pNode, qstrPath.toStdU16String(), picture.constBits(),
                                                             static_cast<int>(picture.sizeInBytes()), picture.width(),
                                                             picture.height()));
                continue;
            }
            if (Pick(4) == 0)
                pLook = &AnyOf(std::span<const TextLook>(kLooks));
            Type(document, pNode, AnyPiece(), *pLook);
        }
    }

    // Adds one character per UTF-16 unit, so an emoji becomes two characters holding half a pair
    // each. The file must bring both halves back together.
    static void Type(Document& document, Node* pNode, const WString& strPiece, const TextLook& look)
    {
        for (WChar nChar : strPiece) {
            Character* pChar = document.NewCharacter(pNode, nChar);
            // Characters hold an index into the font families, not the name, so the name is looked
            // up in this document's factory.
            pChar->SetFontFamily(document.Factory()->FontFamilyIndex(look.family));
            pChar->SetFontHeight(look.height);
            pChar->SetStyle(look.style);
            pChar->SetColor(look.color);
            pChar->SetBackColor(look.backColor);
            document.AddContent(pNode, pChar);
        }
    }

    // Filled in the constructor and only read afterwards; nodes draw from it repeatedly, so the
    // same pixels occur in several places.
    std::vector<QImage> pictures_;
};

// What the user sees of a map: per node its level, fold, side and every
// character with its look and every picture with its pixels, in order.
// Node links name their target by its place in the walk.
QStringList Described(Document* pDocument)
{
    QStringList lines;
    lines.append(QString::number(pDocument->BackgroundColor()));
    // Maps a node's id to its position in the walk, starting at 0. This needs a walk of its own
    // before the lines are built, because a link can point to a node further on.
    std::map<int, int> places;
    WalkTree(pDocument->Root(), [&](Node* pNode, int) {
        places.emplace(pNode->Id(), static_cast<int>(places.size()));
        return WalkStep::Descend;
    });
    WalkTree(pDocument->Root(), [&](Node* pNode, int nLevel) {
        QString qstrLine = QStringLiteral("%1 folded=%2").arg(nLevel).arg(pNode->IsFolded());
        if (LinkKindOf(pNode->Link()) == LinkKind::Node)
            qstrLine += QStringLiteral(" link-to-place=%1").arg(places.at(LinkedNodeId(pNode->Link())));
        else
            qstrLine += QStringLiteral(" link=%1").arg(QString::fromStdU16String(pNode->Link()));
        for (const WString& strIcon : pNode->Icons())
            qstrLine += QStringLiteral(" icon=%1").arg(QString::fromStdU16String(strIcon));
        if (pNode->HasNote())
            qstrLine += QStringLiteral(" note=[%1]").arg(QString::fromStdU16String(pNode->Note()));
        // The side is described only for nodes of level 1.
        if (nLevel == 1)
            qstrLine += QStringLiteral(" side=%1").arg(static_cast<int>(pNode->PlacedSide()));
        for (GlyphContent* pContent : pNode->Contents()) {
            if (auto* pImage = dynamic_cast<Image*>(pContent)) {
                // A hash keeps the line short, while a changed pixel still changes the line.
                const QByteArray pixels(reinterpret_cast<const char*>(pImage->Data()), pImage->DataSize());
                qstrLine +=
                    QStringLiteral(" [%1x%2 %3 %4]")
                        .arg(pImage->PictureWidth())
                        .arg(pImage->PictureHeight())
                        .arg(QString::fromLatin1(QCryptographicHash::hash(pixels, QCryptographicHash::Md5).toHex()),
                             QString::fromStdU16String(pImage->Path()));
            } else if (auto* pChar = dynamic_cast<Character*>(pContent)) {
                WString strFamily;
                // Compares family names, since the index of a family may differ between two
                // documents.
                pDocument->FontFamily(pChar->FontFamily(), strFamily);
                // Characters are listed as numbers, so control characters and half pairs stay
                // visible when a comparison fails.
                for (WChar nChar : pChar->Text())
                    qstrLine += QStringLiteral(" %1/%2/%3/%4/%5/%6")
                                    .arg(static_cast<int>(nChar))
                                    .arg(QString::fromStdU16String(strFamily))
                                    .arg(pChar->FontHeight())
                                    .arg(pChar->Style())
                                    .arg(pChar->GetColor())
                                    .arg(pChar->BackColor());
            }
        }
        lines.append(qstrLine);
        // Folded nodes are entered too, so what they hide is compared as well.
        return WalkStep::Descend;
    });
    return lines;
}

} // namespace

TEST(VrbRandomMaps, ComeBackIdenticalAndSaveToTheSameBytes)
{
    for (unsigned nSeed = 1; nSeed <= 40; ++nSeed) {
        // Names the seed in a failure, which is enough to build the same map again.
        SCOPED_TRACE(nSeed);
        MapDocument document;
        VrbRandomMap(nSeed).Build(*document.Get());
        const QByteArray bytes = Saved(document.Get());
        MapDocument loaded;
        ASSERT_TRUE(Loaded(bytes, loaded)) << bytes.constData();
        // Compared first, because a difference here tells which node and which property changed.
        EXPECT_EQ(Described(loaded.Get()), Described(document.Get()));
        // Node ids are read back too (links name nodes by them).
        EXPECT_EQ(Saved(loaded.Get()).toStdString(), bytes.toStdString());
    }
}
