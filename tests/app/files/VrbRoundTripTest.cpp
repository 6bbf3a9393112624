/*
 * Saves documents, loads the bytes into a second document and compares the two by text, by the
 * format of each character, or by saving once more. Comparisons of whole files leave the node ids
 * out on both sides. What the loader honours depends on the version in the file: runs and folding
 * count from 0.9 on, a node's own text format from 1.1 on. Several tests therefore put the same
 * body under different versions, and the golden tests lead from an older version's folder to the
 * matching file in the current one.
 */
#include "VrbTestSupport.h"

#include "model/Factory.h"
#include "model/GlyphContent.h"

#include <QFileInfo>
#include <QImage>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

TEST(VrbRoundTrip, TextsComeBackIdentical)
{
    // Texts are stored in an attribute, where an XML parser turns literal tabs and line breaks
    // into spaces and a literal "\r\n" into a single one. They survive only if the writer emits
    // them as character references. The emoji are surrogate pairs, which have to be encoded as one
    // character each.
    const WString texts[] = {
        u"plain",
        u"Grüße, ĳ, Ωμέγα, 日本語",
        u"emoji \xD83D\xDE00 and \xD83C\xDDE9\xD83C\xDDEA",
        u"two\nlines",
        u"dos\r\nline\r\nends",
        u"lone\rreturn",
        u"\ttabbed\t\tcolumns",
        u"<tag attr=\"v\"> & 'quotes' ]]> &amp;",
        u"  leading and trailing  ",
        u"\n",
        u"",
    };
    MapDocument document;
    for (const WString& strText : texts)
        document.Add(document.Root(), strText);

    MapDocument loaded;
    ASSERT_TRUE(Loaded(Saved(document.Get()), loaded));
    // Must hold before the loop, which indexes the loaded children by the position of the text.
    ASSERT_EQ(loaded.Root()->Children().size(), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(Text(loaded.Root()->Children()[i]).toStdU16String(), texts[i]) << "text " << i;
}

TEST(VrbRoundTrip, SavingLoadingAndSavingAgainWritesTheSameBytes)
{
    QTemporaryDir pictures;
    const QString qstrPicture = pictures.filePath(QStringLiteral("p.png"));
    QImage picture(5, 4, QImage::Format_ARGB32);
    picture.fill(0xFF2080C0);
    ASSERT_TRUE(picture.save(qstrPicture));

    MapDocument document;
    document->SetBackgroundColor(0xFF102030);
    Node* pRoot = document.Root();
    document->ReplaceText(pRoot, u"Centre\nof <it> all");
    for (int i = 0; i < 4; ++i) {
        Node* pChild = document.Add(pRoot, u"child " + QString::number(i).toStdU16String());
        for (int j = 0; j < 3; ++j)
            document.Add(pChild, u"grand \"child\" & " + QString::number(j).toStdU16String());
    }
    Node* pPictured = pRoot->Children()[1];
    // The second index counts the picture already inserted at 0. Both positions have to come
    // through the load unchanged, or the second save would differ.
    for (std::uint32_t nIndex : {0u, 2u}) {
        Image* pImage = document->NewImage(pPictured, qstrPicture.toStdU16String(), picture.constBits(),
                                           static_cast<int>(picture.sizeInBytes()), 5, 4);
        pPictured->InsertContent(nIndex, pImage);
    }
    // Must survive as a node of its own, although it has neither text nor picture to write.
    document->NewNode(pPictured); // no content at all

    const QByteArray first = Saved(document.Get());
    MapDocument loaded;
    ASSERT_TRUE(Loaded(first, loaded));
    const QByteArray second = Saved(loaded.Get());
    EXPECT_EQ(WithoutIds(second), WithoutIds(first));
    // Without this the comparison would also pass if the writer dropped both pictures, since the
    // two saves would then agree on having none.
    EXPECT_EQ(first.count("<image "), 2);
}

TEST(VrbRoundTrip, BranchSidesComeBackAndMapsWithoutThemKeepTheirLayout)
{
    MapDocument document;
    // The unset branch does not come back unset: the writer stores the side it is laid out on,
    // left for index 3, and loading then finds an explicit side.
    const BranchSide sides[] = {BranchSide::Left, BranchSide::Left, BranchSide::Right, BranchSide::Unset};
    for (BranchSide side : sides)
        document.Add(document.Root(), u"branch")->SetSide(side);
    const QByteArray bytes = Saved(document.Get());
    EXPECT_EQ(bytes.count("side=\"left\""), 3) << bytes.constData(); // the last one by its place
    MapDocument loaded;
    ASSERT_TRUE(Loaded(bytes, loaded));
    const BranchSide expected[] = {BranchSide::Left, BranchSide::Left, BranchSide::Right, BranchSide::Left};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(loaded.Root()->Children()[i]->Side(), expected[i]) << "branch " << i;
}

namespace {

// Each golden file of the folder, read (in the version given) and saved
// again, is the file of the same name in the current version's folder.
void ExpectGoldenFilesSavedAsCurrent(const QString& qstrFolder, const char* pszVersion)
{
    const QStringList files = DataFiles(qstrFolder);
    // With no files the loop would not run and the test would pass without checking anything. The
    // return type is void because ASSERT needs it, and a failure leaves only this helper, not the
    // calling test.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& qstrFile : files) {
        SCOPED_TRACE(qstrFile.toStdString());
        MapDocument document;
        QString qstrVersion;
        ASSERT_TRUE(FileLoader::Load(qstrFile, document.Get(), &qstrVersion));
        // Catches a file that lies in the wrong version's folder.
        EXPECT_EQ(qstrVersion, pszVersion);
        // The expected result is looked up by name, so a file added to an older folder needs a
        // counterpart in golden. The slash belongs to the argument because the name is appended
        // directly.
        const QString qstrCurrent = DataDir(QStringLiteral("golden/")) + QFileInfo(qstrFile).fileName();
        EXPECT_EQ(QString::fromUtf8(WithoutIds(Saved(document.Get()))),
                  QString::fromUtf8(WithoutIds(ReadBytes(qstrCurrent))));
    }
}

} // namespace

// Each file is a map as the writer writes it: loading and saving it again gives
// the same bytes.
TEST(VrbRoundTrip, GoldenFilesAreWrittenBackUnchanged)
{
    // Here the folder is both the input and the expected result, so a change of the written format
    // or version shows up in this test first.
    ExpectGoldenFilesSavedAsCurrent(QStringLiteral("golden"), "1.1");
}

TEST(VrbRoundTrip, FilesOfVersionOneZeroReadAsBeforeAndSaveAsTheCurrentOne)
{
    ExpectGoldenFilesSavedAsCurrent(QStringLiteral("golden-1.0"), "1.0");
}

TEST(VrbRoundTrip, FilesOfVersionZeroNineReadAsBeforeAndSaveAsTheCurrentOne)
{
    ExpectGoldenFilesSavedAsCurrent(QStringLiteral("golden-0.9"), "0.9");
}

// Maps saved by the previous version open as they always did: each text one
// run in the theme's font of its level.
TEST(VrbRoundTrip, FilesOfTheFormerVersionReadAsBeforeAndSaveAsTheCurrentOne)
{
    ExpectGoldenFilesSavedAsCurrent(QStringLiteral("golden-0.8"), "0.8");
}

namespace {

// The family is held by name because an index has meaning only together with the document that
// resolves it, and the entries compared come from different documents. Each entry stands for one
// UTF-16 unit, so an emoji makes two of them.
struct CharacterFormat {
    WString text;
    WString family;
    int height;
    int style;
    Color color;
    Color backColor;
    bool operator==(const CharacterFormat&) const = default;
};

// Every character of the node with its format, however the text is split
// into elements.
std::vector<CharacterFormat> Characters(Document* pDocument, Node* pNode)
{
    // The node must belong to the given document, which resolves its font family indexes. Working
    // by character makes a text typed as single characters equal to the same text loaded as a few
    // runs.
    std::vector<CharacterFormat> result;
    for (GlyphContent* pContent : pNode->Contents()) {
        // Pictures are passed over, so they neither add entries nor disturb the comparison.
        auto* pChar = dynamic_cast<Character*>(pContent);
        if (!pChar)
            continue;
        WString strFamily;
        pDocument->FontFamily(pChar->FontFamily(), strFamily);
        for (WChar nChar : pChar->Text())
            result.push_back({WString(1, nChar), strFamily, pChar->FontHeight(), pChar->Style(), pChar->GetColor(),
                              pChar->BackColor()});
    }
    return result;
}

} // namespace

TEST(VrbRoundTrip, EveryRunKeepsItsFormatAndFoldsStayFolded)
{
    MapDocument document;
    Node* pNode = document.Add(document.Root(), u"");
    // The WString matters: looping over the bare literal would also add its terminating zero as a
    // character.
    for (WChar nChar : WString(u"bold \xD83D\xDE00 plain"))
        document->AddCharacter(pNode, nChar);
    const auto& contents = pNode->Contents();
    // The first four elements are the letters of "bold". The space and the emoji behind them keep
    // the node's font, so the format has to change in the middle of the text.
    for (std::size_t i = 0; i < 4; ++i) {
        auto* pChar = static_cast<Character*>(contents[i]);
        pChar->SetStyle(1);
        pChar->SetFontHeight(40);
        pChar->SetColor(0xFF00AA00);
        pChar->SetBackColor(0xFFFFFF00);
    }
    // Gives the last character a family of its own. That makes a third format and decides which
    // font the loaded node goes on with.
    static_cast<Character*>(contents.back())->SetFontFamily(document->Factory()->FontFamilyIndex(u"Serif"));
    document.Add(pNode, u"hidden child");
    pNode->SetFolded(true);
    // An open node with a child is the counterpart to the folded one: it shows that the fold is
    // read per node and not set on every parent.
    Node* pOpen = document.Add(document.Root(), u"open");
    document.Add(pOpen, u"shown");

    const QByteArray bytes = Saved(document.Get());
    MapDocument loaded;
    ASSERT_TRUE(Loaded(bytes, loaded));
    ASSERT_EQ(loaded.Root()->Children().size(), 2u);
    Node* pLoaded = loaded.Root()->Children()[0];
    EXPECT_EQ(Characters(loaded.Get(), pLoaded), Characters(document.Get(), pNode)) << bytes.constData();
    EXPECT_TRUE(pLoaded->IsFolded());
    EXPECT_FALSE(loaded.Root()->Children()[1]->IsFolded());
    // Text typed after loading continues in the format of the last run.
    EXPECT_EQ(pLoaded->Font().family, u"Serif");
    EXPECT_EQ(WithoutIds(Saved(loaded.Get())), WithoutIds(bytes));
}

TEST(VrbRoundTrip, RunsReadOnlyFromFilesOfTheirVersion)
{
    // The run covers only the "a". Under 0.9 that gives heights of 40 and 30, under 0.8 the run is
    // ignored and both are 30, the height of the root's font. The folded attribute follows the
    // same boundary, and the text is complete either way.
    const QByteArray body = "<node text=\"ab\" folded=\"true\"><run length=\"1\" family=\"Serif\" height=\"40\"/>"
                            "<node text=\"c\"/></node>";
    for (const char* pszVersion : {"0.8", "0.9"}) {
        SCOPED_TRACE(pszVersion);
        MapDocument document;
        ASSERT_TRUE(Loaded("<map version=\"" + QByteArray(pszVersion) + "\">" + body + "</map>", document));
        const bool bCurrent = QByteArray(pszVersion) == "0.9";
        EXPECT_EQ(document.Root()->IsFolded(), bCurrent);
        const auto characters = Characters(document.Get(), document.Root());
        ASSERT_EQ(characters.size(), 2u);
        EXPECT_EQ(characters[0].height, bCurrent ? 40 : 30);
        // The text beyond the runs keeps the node's own font.
        EXPECT_EQ(characters[1].height, 30);
        EXPECT_EQ(Text(document.Root()), "ab");
    }
}

// A text without runs takes the format its node element gives, with the same
// fallbacks as a run, from the version that writes it so; earlier versions
// give it the theme's font as they always did.
TEST(VrbRoundTrip, ATextWithoutRunsTakesTheNodesFormatFromTheCurrentVersionOn)
{
    // 4278190335 is 0xFF0000FF, opaque blue, and 4294967040 is 0xFFFFFF00, opaque yellow. The
    // closing bracket is left to the cases, as one of them goes on with a run inside the node.
    const QByteArray full = "text-family=\"Serif\" text-height=\"40\" text-style=\"3\" text-color=\"4278190335\" "
                            "text-background=\"4294967040\"";
    // Each malformed value falls back by itself: an empty family and a height of 256 give the font
    // of this level, Tahoma 18, and the others give style 0, opaque black and no background. A run
    // takes the same fallbacks and not the node's attributes, which is why the run case expects
    // style 0 and not 3.
    struct Case {
        const char* name;
        QByteArray version;
        QByteArray node;
        CharacterFormat expected;
    } cases[] = {
        {"every attribute", "1.1", full + ">", {u"", u"Serif", 40, 3, 0xFF0000FF, 0xFFFFFF00}},
        {"malformed values",
         "1.1",
         "text-family=\"\" text-height=\"256\" text-style=\"bold\" text-color=\"-1\" text-background=\"\">",
         {u"", u"Tahoma", 18, 0, 0xFF000000, 0xFFFFFFFF}},
        {"runs come first",
         "1.1",
         full + "><run length=\"2\" family=\"Mono\" height=\"20\"/>",
         {u"", u"Mono", 20, 0, 0xFF000000, 0xFFFFFFFF}},
        {"an earlier version", "1.0", full + ">", {u"", u"Tahoma", 18, 0, 0xFF000000, 0xFFFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapDocument document;
        // The line break is written as a reference because a literal one would be read as a space.
        // It counts as a character, so the run of length 2 covers the whole text.
        ASSERT_TRUE(Loaded("<map version=\"" + c.version + "\"><node text=\"root\"><node text=\"a&#10;\" " + c.node +
                               "</node></node></map>",
                           document));
        ASSERT_EQ(document.Root()->Children().size(), 1u);
        Node* pNode = document.Root()->Children().front();
        // Both characters share the case's format and differ only in their text, which is filled
        // in afterwards.
        std::vector<CharacterFormat> expected(2, c.expected);
        expected[0].text = u"a";
        expected[1].text = u"\n";
        EXPECT_EQ(Characters(document.Get(), pNode), expected);
        // Text typed into the node continues in that format.
        EXPECT_EQ(pNode->Font().family, c.expected.family);
        EXPECT_EQ(pNode->Font().height, c.expected.height);
    }
}

// A reader of 1.0 gets the same tree and texts from a current file, in the
// theme's fonts.
TEST(VrbRoundTrip, ReadersOfVersionOneZeroGetTheSameTreeAndTexts)
{
    MapDocument document;
    Node* pChild = document.Add(document.Root(), u"one\nformat");
    // One format for the whole text lets the writer put it on the node element and leave runs out.
    // A run would be honoured under 1.0 as well and would bring Serif back.
    document->ApplyFont(pChild, u"Serif", 40, 1, 0xFF0000FF, 0xFFFFFF00);
    document.Add(pChild, u"grandchild");
    QByteArray bytes = Saved(document.Get());
    ASSERT_FALSE(bytes.contains("<run ")) << bytes.constData();
    // Relabelling the bytes makes the loader treat them as a 1.0 file, so it passes over the
    // node's format attributes.
    ASSERT_TRUE(bytes.replace("<map version=\"1.1\"", "<map version=\"1.0\"").contains("version=\"1.0\""));
    MapDocument former;
    ASSERT_TRUE(Loaded(bytes, former));
    EXPECT_EQ(Outline(former.Root()), Outline(document.Root()));
    const auto characters = Characters(former.Get(), former.Root()->Children().front());
    ASSERT_FALSE(characters.empty());
    // Tahoma at 18 is the theme's font for this level. Serif at 40 would mean that the attributes
    // had been read after all.
    EXPECT_EQ(characters.front().family, u"Tahoma");
    EXPECT_EQ(characters.front().height, 18);
}
