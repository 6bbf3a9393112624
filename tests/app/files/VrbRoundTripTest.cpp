#include "VrbTestSupport.h"

#include "model/GlyphContent.h"

#include <QImage>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

TEST(VrbRoundTrip, TextsComeBackIdentical)
{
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
    for (std::uint32_t nIndex : {0u, 2u}) {
        Image* pImage = document->NewImage(pPictured, qstrPicture.toStdU16String(), picture.constBits(),
                                           static_cast<int>(picture.sizeInBytes()), 5, 4);
        pPictured->InsertContent(nIndex, pImage);
    }
    document->NewNode(pPictured); // no content at all

    const QByteArray first = Saved(document.Get());
    MapDocument loaded;
    ASSERT_TRUE(Loaded(first, loaded));
    const QByteArray second = Saved(loaded.Get());
    EXPECT_EQ(WithoutIds(second), WithoutIds(first));
    EXPECT_EQ(first.count("<image "), 2);
}

TEST(VrbRoundTrip, BranchSidesComeBackAndMapsWithoutThemKeepTheirLayout)
{
    MapDocument document;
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

// Each file is a map as the writer writes it: loading and saving it again gives
// the same bytes.
TEST(VrbRoundTrip, GoldenFilesAreWrittenBackUnchanged)
{
    const QStringList files = DataFiles(QStringLiteral("golden"));
    ASSERT_FALSE(files.isEmpty());
    for (const QString& qstrFile : files) {
        SCOPED_TRACE(qstrFile.toStdString());
        MapDocument document;
        QString qstrVersion;
        ASSERT_TRUE(FileLoader::Load(qstrFile, document.Get(), &qstrVersion));
        EXPECT_EQ(qstrVersion, "0.8");
        EXPECT_EQ(QString::fromUtf8(WithoutIds(Saved(document.Get()))),
                  QString::fromUtf8(WithoutIds(ReadBytes(qstrFile))));
    }
}
