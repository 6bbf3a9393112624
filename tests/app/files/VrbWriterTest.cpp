/*
 * Checks the XML that XmlWriteVisitor produces for a map, mostly as exact text. A test builds a
 * MapDocument, changes its nodes, turns it into bytes with Saved(), and compares the whole output,
 * a fragment of it, or the one start tag that NodeLine() picks out. Where it matters what survives
 * a save, the bytes are loaded into a second MapDocument and the texts are compared. Node ids are
 * read through Id() once the nodes exist, so the expectations do not depend on how the document
 * numbers them.
 */
#include "VrbTestSupport.h"

#include "files/XmlTextWriter.h"
#include "files/XmlWriteContentVisitor.h"
#include "files/XmlWriteVisitor.h"
#include "model/GlyphContent.h"
#include "support/WriteRecorder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// Room for exactly one picture of 4 by 3 pixels at 4 bytes each, 48 bytes. Images made from it
// have equal pixels, which is why files with several image paths still refer to the single picture
// 1.
const unsigned char kPixels[4 * 4 * 3] = {};

// The index counts characters and images alike: 0 puts the image before the text, ContentCount()
// after everything. The size is fixed at 4 by 3 to match kPixels.
Image* AddImage(MapDocument& document, Node* pNode, std::uint32_t nIndex, const WString& strPath = u"/pictures/sun.png")
{
    Image* pImage = document->NewImage(pNode, strPath, kPixels, sizeof(kPixels), 4, 3);
    pNode->InsertContent(nIndex, pImage);
    return pImage;
}

// The PNG data of a picture of kPixels, in base64.
QString PngBase64(int nWidth, int nHeight)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // QImage uses the pixels in place without copying them, so nWidth * nHeight * 4 must not
    // exceed the 48 bytes of kPixels.
    QImage(kPixels, nWidth, nHeight, nWidth * 4, QImage::Format_ARGB32).save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

QString Id(Node* pNode)
{
    return QString::number(pNode->Id());
}

// The attributes the writer gives a node element, as written.
QString NodeLine(const QByteArray& bytes, Node* pNode)
{
    // The closing quote is part of the search text: without it, id 1 would also match id 12.
    const QString qstrStart = QStringLiteral("<node id=\"%1\"").arg(Id(pNode));
    // Splitting at line breaks works because the writer starts each element on a line of its own
    // and escapes breaks inside a text, so a start tag is not cut in two.
    for (const QString& qstrLine : QString::fromUtf8(bytes).split(u'\n'))
        if (qstrLine.trimmed().startsWith(qstrStart))
            return qstrLine.trimmed();
    // An empty result for a node that was not written makes the caller's comparison fail.
    return QString();
}

} // namespace

// The root's text has one format, but the root also holds an image, so the format goes into a run
// and the node element carries no text-family; the two nodes below hold only text and need no run.
// Opaque black text and a white text background are left out, while 0xFFFF0000 is written in
// decimal as 4294901760. Only the node directly under the root gets a side.
TEST(VrbWriting, WritesTheTreeAsIndentedElementsWithImagesBeforeChildren)
{
    MapDocument document;
    Node* pRoot = document.Root();
    document->ReplaceText(pRoot, u"Hi");
    document->ApplyFont(pRoot, u"Tahoma", 14, 3, 0xFFFF0000, 0xFFFFFFFF);
    // The image comes before the H, yet the run still has length 2, because runs count characters
    // only.
    AddImage(document, pRoot, 0);
    Node* pChild = document.Add(pRoot, u"Leaf");
    document->ApplyFont(pChild, u"Tahoma", 12, 0, 0xFF000000, 0xFFFFFFFF);
    Node* pGrandChild = document.Add(pChild, u"Deep");
    // A negative height has to come out with its sign.
    document->ApplyFont(pGrandChild, u"Tahoma", -5, 0, 0xFF000000, 0xFFFFFFFF);
    document->SetBackgroundColor(0xFFFFFFFF);

    // The picture data stands once, ahead of the root node, and the image element points to it by
    // number.
    const QString qstrExpected =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<map version=\"1.1\" background-color=\"4294967295\">\n"
                       "    <picture id=\"1\" width=\"4\" height=\"3\">%4</picture>\n"
                       "    <node id=\"%1\" text=\"Hi\" text-height=\"14\" text-style=\"3\" "
                       "text-color=\"4294901760\">\n"
                       "        <image index=\"0\" width=\"4\" height=\"3\" "
                       "path=\"/pictures/sun.png\" picture=\"1\"/>\n"
                       "        <run length=\"2\" family=\"Tahoma\" height=\"14\" style=\"3\" "
                       "color=\"4294901760\"/>\n"
                       "        <node id=\"%2\" text=\"Leaf\" text-family=\"Tahoma\" text-height=\"12\" "
                       "side=\"right\">\n"
                       "            <node id=\"%3\" text=\"Deep\" text-family=\"Tahoma\" text-height=\"-5\"/>\n"
                       "        </node>\n"
                       "    </node>\n"
                       "</map>\n")
            .arg(Id(pRoot), Id(pChild), Id(pGrandChild), PngBase64(4, 3));
    EXPECT_EQ(QString::fromUtf8(Saved(document.Get())), qstrExpected);
}

// Height, style and colour on the node element come from the first character, here the x. Because
// the y differs, the text has no single format, so text-family is missing and the tag stays open
// for the runs. Style 0 and opaque black are left out, but colour 0 is written, since it differs
// from 0xFF000000 in its alpha.
TEST(VrbWriting, FormatAttributesDescribeTheFirstCharacterOnly)
{
    struct Case {
        const char* name;
        Int16 nStyle;
        Color color;
        const char* attributes;
    } cases[] = {
        {"plain black", 0, 0xFF000000, " text-height=\"12\""},
        {"strike-out", 8, 0xFF000000, " text-height=\"12\" text-style=\"8\""},
        {"blue", 0, 0xFF0000FF, " text-height=\"12\" text-color=\"4278190335\""},
        {"transparent black", 0, 0x00000000, " text-height=\"12\" text-color=\"0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapDocument document;
        Node* pNode = document.Add(document.Root(), u"x");
        document->ApplyFont(pNode, u"Tahoma", 12, c.nStyle, c.color, 0xFFFFFFFF);
        // A second run in another format does not change what is written.
        document->AppendText(pNode, u"y");
        // The cast relies on AppendText() having put the y last. The setters then change that one
        // character and leave the x as it was.
        auto* pSecond = static_cast<Character*>(pNode->Contents().back());
        pSecond->SetFontHeight(40);
        pSecond->SetStyle(1);
        pSecond->SetColor(0xFF00FF00);
        EXPECT_EQ(NodeLine(Saved(document.Get()), pNode),
                  QStringLiteral("<node id=\"%1\" text=\"xy\"%2 side=\"right\">")
                      .arg(Id(pNode), QLatin1String(c.attributes)));
    }
}

// Most nodes hold a text in one format: it goes into the node element, which
// then needs no run element.
TEST(VrbWriting, ATextInOneFormatKeepsItOnTheNodeWithoutARun)
{
    // The background appears only where it is not opaque white: 0xFFFFFF00 as 4294967040, and a
    // fully transparent 0 as well.
    struct Case {
        const char* name;
        const char16_t* family;
        Int16 nStyle;
        Color color;
        Color backColor;
        const char* attributes;
    } cases[] = {
        {"plain", u"Serif", 0, 0xFF000000, 0xFFFFFFFF, " text-family=\"Serif\" text-height=\"12\""},
        {"every attribute", u"Noto \"Sans\" & <CJK>", 8, 0xFF0000FF, 0xFFFFFF00,
         " text-family=\"Noto &quot;Sans&quot; &amp; &lt;CJK&gt;\" text-height=\"12\" text-style=\"8\" "
         "text-color=\"4278190335\" text-background=\"4294967040\""},
        {"transparent", u"Serif", 0, 0x00000000, 0x00000000,
         " text-family=\"Serif\" text-height=\"12\" text-color=\"0\" text-background=\"0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapDocument document;
        // The root starts with a text of its own. Once emptied it cannot contribute a run, so the
        // search for runs below concerns the new node alone.
        document.Root()->ClearContent();
        Node* pNode = document.Add(document.Root(), u"two\nlines");
        document->ApplyFont(pNode, c.family, 12, c.nStyle, c.color, c.backColor);
        const QByteArray bytes = Saved(document.Get());
        // The tag closes itself, as nothing is left to write inside the node. The quotes,
        // ampersand and angle brackets of the family name are escaped just as in a text.
        EXPECT_EQ(NodeLine(bytes, pNode), QStringLiteral("<node id=\"%1\" text=\"two&#10;lines\"%2 side=\"right\"/>")
                                              .arg(Id(pNode), QString::fromUtf8(c.attributes)));
        EXPECT_FALSE(bytes.contains("<run ")) << bytes.constData();
    }
}

// Without a first character there is nothing to take a format from, so the text attribute is empty
// and no format attributes follow, whether the node is bare or holds images. The second image gets
// index 1 because the first one takes up a place.
TEST(VrbWriting, NodesWithoutCharactersGetAnEmptyTextAndNoFormat)
{
    MapDocument document;
    Node* pRoot = document.Root();
    pRoot->ClearContent();
    Node* pImageOnly = document->NewNode(pRoot);
    AddImage(document, pImageOnly, 0);
    AddImage(document, pImageOnly, 1, u"/pictures/moon.png");

    const QByteArray bytes = Saved(document.Get());
    EXPECT_EQ(NodeLine(bytes, pRoot), QStringLiteral("<node id=\"%1\" text=\"\">").arg(Id(pRoot)));
    EXPECT_EQ(NodeLine(bytes, pImageOnly),
              QStringLiteral("<node id=\"%1\" text=\"\" side=\"right\">").arg(Id(pImageOnly)));
    EXPECT_TRUE(
        bytes.contains("<image index=\"1\" width=\"4\" height=\"3\" path=\"/pictures/moon.png\" picture=\"1\"/>"));
}

// The smallest map has no picture element and a root that closes itself. The background colour is
// written even when it is 0.
TEST(VrbWriting, EmptyRootIsOneEmptyElement)
{
    MapDocument document;
    document.Root()->ClearContent();
    document->SetBackgroundColor(0);
    EXPECT_EQ(QString::fromUtf8(Saved(document.Get())), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                                       "<map version=\"1.1\" background-color=\"0\">\n"
                                                                       "    <node id=\"%1\" text=\"\"/>\n"
                                                                       "</map>\n")
                                                            .arg(Id(document.Root())));
}

// An XML parser turns raw tabs and line breaks in an attribute into spaces, so they are written as
// character references to survive loading. The apostrophe can stay as it is because the values
// stand in double quotes.
TEST(VrbWriting, EscapesMarkupAndLineBreaksInAttributeValues)
{
    MapDocument document;
    Node* pNode = document.Add(document.Root(), u"a\nb\rc\td<e&f\"g'h>");
    // Placed after the first character, the image splits the contents, yet the text attribute must
    // still hold all the characters in one piece.
    AddImage(document, pNode, 1, u"/my \"pictures\" & <more>/a.png");
    const QByteArray bytes = Saved(document.Get());
    EXPECT_TRUE(NodeLine(bytes, pNode).contains(QStringLiteral("text=\"a&#10;b&#13;c&#9;d&lt;e&amp;f&quot;g'h&gt;\"")))
        << bytes.constData();
    EXPECT_TRUE(bytes.contains("path=\"/my &quot;pictures&quot; &amp; &lt;more&gt;/a.png\"")) << bytes.constData();
}

// The stream writer refuses characters XML 1.0 cannot hold and would fail the
// whole save; they are invisible control codes, so the map is saved without them.
TEST(VrbWriting, LeavesOutCharactersXmlCannotHold)
{
    // The literals are broken after an escape because a hex escape swallows the hex digits that
    // follow it: \x01 directly before b would be read as one longer number.
    struct Case {
        const char* name;
        WString strText;
        WString strWritten;
    } cases[] = {
        {"control codes",
         u"a\x01"
         "b\x0B"
         "c\x1F",
         u"abc"},
        {"non-characters",
         u"a\xFFFE"
         "b\xFFFF",
         u"ab"},
        {"unpaired surrogates",
         u"\xD800"
         "a\xDC00"
         "b\xD83D",
         u"ab"},
        {"surrogate pair kept", u"\xD83D\xDE00!", u"\xD83D\xDE00!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapDocument document;
        document.Add(document.Root(), c.strText);
        // Loading the bytes again shows that a parser accepts them. A lone D83D is gone
        // afterwards, while D83D followed by DE00 stays, as the pair encodes one valid character.
        const QByteArray bytes = Saved(document.Get());
        MapDocument loaded;
        ASSERT_TRUE(Loaded(bytes, loaded)) << bytes.constData();
        ASSERT_EQ(loaded.Root()->Children().size(), 1u);
        EXPECT_EQ(Text(loaded.Root()->Children()[0]), QString::fromStdU16String(c.strWritten));
    }
}

// The contents are a, b, image, c, image at places 0 to 4, so the images get the indexes 2 and 4
// while the text joins up to abc.
TEST(VrbWriting, ImageIndexCountsTheCharactersAndImagesBeforeIt)
{
    MapDocument document;
    Node* pNode = document->NewNode(document.Root());
    for (WChar nChar : {u'a', u'b'})
        document->AddCharacter(pNode, nChar);
    document->AddContent(pNode, document->NewImage(pNode, u"/p/1.png", kPixels, sizeof(kPixels), 4, 3));
    document->AddCharacter(pNode, u'c');
    document->AddContent(pNode, document->NewImage(pNode, u"/p/2.png", kPixels, sizeof(kPixels), 4, 3));

    const QByteArray bytes = Saved(document.Get());
    EXPECT_TRUE(bytes.contains("<image index=\"2\" width=\"4\" height=\"3\" path=\"/p/1.png\" picture=\"1\"/>"))
        << bytes.constData();
    EXPECT_TRUE(bytes.contains("<image index=\"4\" width=\"4\" height=\"3\" path=\"/p/2.png\" picture=\"1\"/>"))
        << bytes.constData();
    // Cutting the tag before text-height leaves the id and the text. A text-family between them
    // would fail the comparison: with images in the node, the family belongs to the run.
    EXPECT_EQ(NodeLine(bytes, pNode).left(NodeLine(bytes, pNode).indexOf(u" text-height")),
              QStringLiteral("<node id=\"%1\" text=\"abc\"").arg(Id(pNode)));
}

// Drives the content visitor without the rest of the writer: Visit() takes in one node of the
// snapshot, and Write() then puts out its content, so the calls go in this order. Root Node has 9
// characters, which puts the two images at 9 and 10. The visitor's second argument is empty here,
// and the image elements carry no picture attribute.
TEST(VrbWriting, ContentVisitorWritesRunsAndImagesInOrder)
{
    MapDocument document;
    AddImage(document, document.Root(), document.Root()->ContentCount(), u"/p.png");
    AddImage(document, document.Root(), document.Root()->ContentCount(), u"/p.png");
    const MapSnapshot snapshot = MapSnapshot::Take(*document.Get());
    QString text;
    XmlTextWriter xmlWriter(text);
    XmlWriteContentVisitor contentVisitor(snapshot, {});
    contentVisitor.Visit(snapshot.nodes.front());
    contentVisitor.Write(xmlWriter);
    EXPECT_EQ(text,
              QStringLiteral("\n<run length=\"9\" family=\"Tahoma\" height=\"30\" style=\"1\" color=\"4294967295\"/>"
                             "\n<image index=\"9\" width=\"4\" height=\"3\" path=\"/p.png\"/>"
                             "\n<image index=\"10\" width=\"4\" height=\"3\" path=\"/p.png\"/>"));
}

// A large map's file goes to the device a few MiB at a time, never held
// whole beside the map; the pieces make the whole file, and once a write
// fails nothing more is written and the save fails.
TEST(VrbWriting, ALargeMapGoesToTheFileInPieces)
{
    MapDocument document;
    // 1,000 branches with 100 leaves each make 101,000 nodes besides the root.
    for (int i = 0; i < 1000; ++i) {
        Node* pBranch = document.Add(document.Root(), u"A branch with a text of some length");
        for (int j = 0; j < 100; ++j)
            document.Add(pBranch, u"A leaf whose text is about as long as in real maps");
    }
    WriteRecorder recorder;
    XmlWriteVisitor writer;
    ASSERT_TRUE(writer.Write(recorder, document.Get()));
    ASSERT_GT(recorder.vWrites.size(), 1u);
    // If the largest piece is under half the file, there are at least three pieces, since two of
    // them could not add up to the whole.
    EXPECT_LT(*std::max_element(recorder.vWrites.begin(), recorder.vWrites.end()), recorder.bytes.size() / 2);
    EXPECT_EQ(recorder.bytes, Saved(document.Get()));
    MapDocument loaded;
    ASSERT_TRUE(Loaded(recorder.bytes, loaded));
    // Outlines hold texts and depth but no ids, so two documents that number their nodes
    // differently can be compared.
    EXPECT_EQ(Outline(loaded.Root()), Outline(document.Root()));

    // A complete save takes at least three writes, as shown above, so two recorded writes mean
    // that the writer stopped early instead of reaching the end.
    WriteRecorder full(1);
    EXPECT_FALSE(writer.Write(full, document.Get()));
    EXPECT_EQ(full.vWrites.size(), 2u);
}
