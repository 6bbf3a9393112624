// Pictures travel inside the map file, and what the current version adds
// stays invisible to readers of the former one.

#include "VrbTestSupport.h"

#include "model/GlyphContent.h"

#include <QBuffer>
#include <QImage>
#include <QXmlStreamReader>

#include <vector>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// Fills the picture with one colour except for the top left pixel, so a flipped picture larger
// than one pixel would not compare equal.
QImage Picture(int nWidth, int nHeight, QRgb colour)
{
    QImage picture(nWidth, nHeight, QImage::Format_ARGB32);
    picture.fill(colour);
    // Half transparent with tiny colour values: multiplied by its alpha, the 3 becomes about 1.5,
    // and rounding to 1 or 2 gives about 2 or 4 on the way back. A detour through a premultiplied
    // format would therefore show.
    picture.setPixel(0, 0, qRgba(1, 2, 3, 128));
    return picture;
}

// Makes the image first and then adds it at the end of the node's content. The size passed is
// width * height * 4, as ARGB32 rows have no padding: 96 bytes for a picture of 6 x 4.
Image* Insert(MapDocument& document, Node* pNode, const QImage& picture, const QString& qstrPath)
{
    Image* pImage = document->NewImage(pNode, qstrPath.toStdU16String(), picture.constBits(),
                                       static_cast<int>(picture.sizeInBytes()), picture.width(), picture.height());
    document->AddContent(pNode, pImage);
    return pImage;
}

// Contents mix characters and pictures; the cast gives null for the former, so only pictures
// remain, in their order. The pointers still belong to the document and are of use only while it
// lives.
std::vector<Image*> Images(Node* pNode)
{
    std::vector<Image*> images;
    for (GlyphContent* pContent : pNode->Contents())
        if (auto* pImage = dynamic_cast<Image*>(pContent))
            images.push_back(pImage);
    return images;
}

// A QImage built on foreign memory only borrows it; copy() gives the result pixels of its own, so
// it may outlive the document.
QImage Pixels(const Image* pImage)
{
    return QImage(pImage->Data(), pImage->PictureWidth(), pImage->PictureHeight(), QImage::Format_ARGB32).copy();
}

// The tree and texts as a reader following the 0.8 rules gets them: node
// elements with their text attribute, every other element skipped whole.
QStringList OutlineByFormerRules(const QByteArray& bytes)
{
    QStringList outline;
    QXmlStreamReader reader(bytes);
    // Starts at -1 so that the root gets no space, its children one and so on, the same form
    // Outline gives.
    int nDepth = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        // The map element must be entered. Falling through to the skip below would consume the
        // whole file.
        if (reader.isStartElement() && reader.name() == u"map")
            continue;
        if (reader.isStartElement() && reader.name() == u"node") {
            ++nDepth;
            outline.append(QString(nDepth, u' ') + reader.attributes().value(QLatin1String("text")).toString());
        } else if (reader.isStartElement()) {
            // Reads up to the matching end tag, so nothing inside an unknown element is seen and
            // nDepth counts node elements only.
            reader.skipCurrentElement();
        } else if (reader.isEndElement() && reader.name() == u"node") {
            --nDepth;
        }
    }
    // atEnd() is also true after an error, so without this check a broken file would pass for a
    // short outline.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return outline;
}

// A PNG file whose header says it is nWidth x nHeight; its pixel data is
// missing, so only a reader that decodes it finds out.
QByteArray PngHeader(quint32 nWidth, quint32 nHeight)
{
    // The CRC-32 that PNG uses, one bit at a time. 0 - (nCrc & 1) is all ones when the lowest bit
    // is set and 0 otherwise, so the polynomial is mixed in only for a set bit.
    const auto Crc = [](const QByteArray& data) {
        quint32 nCrc = 0xFFFFFFFFu;
        for (const char c : data) {
            nCrc ^= static_cast<unsigned char>(c);
            for (int i = 0; i < 8; ++i)
                nCrc = (nCrc >> 1) ^ (0xEDB88320u & (0u - (nCrc & 1u)));
        }
        return ~nCrc;
    };
    // PNG stores numbers with the highest byte first: 12000 is 0x2EE0 and becomes 00 00 2E E0.
    const auto Be = [](quint32 n) {
        const char bytes[] = {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                              static_cast<char>(n)};
        return QByteArray(bytes, 4);
    };
    // The length counts the data alone, while the checksum covers the type and the data. For IEND
    // the length is 0 and the checksum is that of its type.
    const auto Chunk = [&](const QByteArray& type, const QByteArray& data) {
        return Be(static_cast<quint32>(data.size())) + type + data + Be(Crc(type + data));
    };
    // The lengths 8 and 5 are given because the header bytes contain zeros, at which a plain
    // literal would end. IHDR comes to 4 + 4 + 5 = 13 bytes: the size, then 8 bits per channel,
    // RGBA and three zeros.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           Chunk("IHDR", Be(nWidth) + Be(nHeight) + QByteArray("\x08\x06\0\0\0", 5)) +
           Chunk("IDAT", QByteArray(16, '\0')) + Chunk("IEND", QByteArray());
}

} // namespace

// A small file naming one picture hundreds of times costs that picture once.
TEST(VrbPictures, APictureUsedManyTimesIsDecodedOnceAndShared)
{
    QTemporaryDir folder;
    const QImage sun = Picture(40, 30, 0xFFFFCC00);
    ASSERT_TRUE(sun.save(folder.filePath(QStringLiteral("sun.png"))));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(sun.save(&buffer, "PNG"));
    }
    constexpr int kUses = 400;
    // The same picture reaches the map in two ways: as a file beside it and as base64 text inside
    // it. Both heads leave the root node open for the nodes added in the loop.
    const struct {
        const char* name;
        QByteArray head;
        QByteArray image;
    } cases[] = {
        {"0.8, one picture file", "<map version=\"0.8\"><node text=\"a\">", "<image index=\"1\" path=\"sun.png\"/>"},
        {"0.9, one picture element",
         "<map version=\"0.9\"><picture id=\"1\" width=\"40\" height=\"30\">" + png.toBase64() +
             "</picture><node text=\"a\">",
         "<image index=\"1\" path=\"sun.png\" picture=\"1\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.head;
        for (int i = 0; i < kUses; ++i)
            bytes += "<node text=\"n\">" + c.image + "</node>";
        // The map has to lie in the same folder as sun.png, since the first case names the picture
        // by a relative path.
        const QString qstrMap = folder.filePath(QStringLiteral("map.vrb"));
        ASSERT_TRUE(WriteBytes(qstrMap, bytes + "</node></map>"));
        MapDocument document;
        ASSERT_TRUE(FileLoader::Load(qstrMap, document.Get(), nullptr));
        ASSERT_EQ(document.Root()->Children().size(), static_cast<std::size_t>(kUses));
        const Image* pFirst = Images(document.Root()->Children().front()).at(0);
        EXPECT_EQ(Pixels(pFirst), sun);
        for (Node* pNode : document.Root()->Children()) {
            const std::vector<Image*> images = Images(pNode);
            ASSERT_EQ(images.size(), 1u);
            // Compares addresses, not pixels: equal copies would fail, only shared memory passes.
            EXPECT_EQ(images[0]->Data(), pFirst->Data());
        }
        // Saved, the shared picture is one picture element.
        EXPECT_EQ(Saved(document.Get()).count("<picture "), 1);
    }
}

// Pictures that would need more memory than the budget are not decoded: the
// file is refused, naming the reason and the line, rather than opened with
// pictures missing that the next save would lose.
TEST(VrbPictures, PicturesBeyondTheMemoryBudgetRefuseTheFile)
{
    QTemporaryDir folder;
    // 12000 * 12000 * 4 is 576,000,000 bytes, above 512 MiB, which is 536,870,912. The file itself
    // has only 73 bytes, so its size gives no hint of the memory needed.
    const QByteArray huge = PngHeader(12000, 12000); // 576 MB of pixels
    ASSERT_TRUE(WriteBytes(folder.filePath(QStringLiteral("huge.png")), huge));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"picture file", "<map version=\"0.8\">\n<node text=\"a\">\n<image index=\"1\" path=\"huge.png\"/>"},
        {"picture element", "<map version=\"0.9\"><picture id=\"1\">" + huge.toBase64() +
                                "</picture>\n<node text=\"a\">\n<image index=\"1\" path=\"x.png\" picture=\"1\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString qstrMap = folder.filePath(QStringLiteral("map.vrb"));
        ASSERT_TRUE(WriteBytes(qstrMap, c.bytes + "</node></map>"));
        MapDocument document;
        const FormatResult result = FileLoader::Load(qstrMap, document.Get(), nullptr);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.qstrReason, QStringLiteral("the map's pictures need more than 512 MiB of memory"));
        EXPECT_EQ(result.nLine, 3) << "the line of the image";
    }
}

TEST(VrbPictures, AMapMovedWithoutItsPictureFilesKeepsThem)
{
    QTemporaryDir folder;
    const QImage sun = Picture(6, 4, 0xFFFFCC00);
    const QImage moon = Picture(3, 5, 0x80C0C0FF);
    const QString qstrSun = folder.filePath(QStringLiteral("sun.png"));
    ASSERT_TRUE(sun.save(qstrSun));

    MapDocument document;
    Node* pFirst = document.Add(document.Root(), u"sky");
    // The sun is inserted twice under different paths, and the moon under a path with no file, so
    // neither the path nor a file on disk can stand in for comparing the pixels.
    Insert(document, pFirst, sun, qstrSun);
    Insert(document, pFirst, moon, QStringLiteral("/gone/moon.png"));
    Node* pSecond = document.Add(document.Root(), u"again");
    Insert(document, pSecond, sun, QStringLiteral("/elsewhere/sun-copy.png"));
    const QByteArray bytes = Saved(document.Get());
    // Each distinct picture once, whatever its path.
    EXPECT_EQ(bytes.count("<picture "), 2) << bytes.constData();
    // Removed before loading, so the sun's pixels can come only from the map.
    ASSERT_TRUE(QFile::remove(qstrSun));

    MapDocument loaded;
    ASSERT_TRUE(Loaded(bytes, loaded));
    ASSERT_EQ(loaded.Root()->Children().size(), 2u);
    const std::vector<Image*> sky = Images(loaded.Root()->Children()[0]);
    const std::vector<Image*> again = Images(loaded.Root()->Children()[1]);
    ASSERT_EQ(sky.size(), 2u);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(Pixels(sky[0]), sun);
    EXPECT_EQ(Pixels(sky[1]), moon);
    EXPECT_EQ(Pixels(again[0]), sun);
    // The path the picture was inserted from is kept for information.
    EXPECT_EQ(QString::fromStdU16String(sky[0]->Path()), qstrSun);
    EXPECT_EQ(QString::fromStdU16String(again[0]->Path()), QStringLiteral("/elsewhere/sun-copy.png"));
    EXPECT_EQ(WithoutIds(Saved(loaded.Get())), WithoutIds(bytes));
}

TEST(VrbPictures, WithoutItsDataAPictureComesFromItsPathBesideTheMap)
{
    QTemporaryDir folder;
    const QImage sun = Picture(2, 2, 0xFF00FF00);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("pictures")));
    ASSERT_TRUE(sun.save(folder.filePath(QStringLiteral("pictures/sun.png"))));
    const QString qstrMap = folder.filePath(QStringLiteral("map.vrb"));
    // Three ways to have no usable picture data: no reference at all, a reference to an id that no
    // picture element has, and an element whose content is not a PNG. Each must fall back to the
    // path.
    const struct {
        const char* name;
        QByteArray image;
    } cases[] = {
        {"0.8, relative path", "<map version=\"0.8\"><node text=\"a\"><image index=\"1\" path=\"pictures/sun.png\"/>"},
        {"0.9, missing picture", "<map version=\"0.9\"><node text=\"a\"><image index=\"1\" path=\"pictures/sun.png\" "
                                 "picture=\"7\"/>"},
        {"0.9, picture that is no PNG",
         "<map version=\"0.9\"><picture id=\"1\">bm90IGEgcGljdHVyZQ==</picture>"
         "<node text=\"a\"><image index=\"1\" path=\"pictures/sun.png\" picture=\"1\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(qstrMap, c.image + "</node></map>"));
        MapDocument document;
        QString qstrVersion;
        // Loads from the real file because the relative path is resolved against the map's folder.
        ASSERT_TRUE(FileLoader::Load(qstrMap, document.Get(), &qstrVersion));
        const std::vector<Image*> images = Images(document.Root());
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(Pixels(images[0]), sun);
    }
}

TEST(VrbPictures, ReadersOfTheFormerVersionGetTheSameTreeAndTexts)
{
    MapDocument document;
    Node* pRoot = document.Root();
    Node* pLeft = document.Add(pRoot, u"left \xD83D\xDE00");
    pLeft->SetSide(BranchSide::Left);
    Insert(document, pLeft, Picture(2, 3, 0xFF123456), QStringLiteral("/p.png"));
    document->AppendText(pLeft, u" after");
    // The cast holds because AppendText has just put characters behind the picture, so the last
    // content is one of them.
    static_cast<Character*>(pLeft->Contents().back())->SetStyle(2);
    Node* pFolded = document.Add(pLeft, u"two\nlines");
    document.Add(pFolded, u"hidden");
    // Folding hides the child on screen only; "hidden" must still be written and appear in the
    // outline.
    pFolded->SetFolded(true);
    document.Add(pRoot, u"right");

    const QByteArray bytes = Saved(document.Get());
    // The expected side comes from the document in memory, the other from the bytes read by the
    // former rules, so side, style, fold and picture may add to the file but not disturb its tree
    // or texts.
    EXPECT_EQ(OutlineByFormerRules(bytes), Outline(pRoot)) << bytes.constData();
}
