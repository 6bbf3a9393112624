/*
 * Parses small map texts written out in the tests and checks what the loader makes of them: the
 * tree, its layout, colours, pictures and the reported version. Map() wraps a body in a map
 * element, Loaded() turns the bytes into a document, and Outline() or ContentKinds() flattens the
 * result into strings that read well in a failure. A document begins with a single node called
 * "Root Node", so finding just that node afterwards is the sign that a refused file built nothing.
 * Image elements carry a path, not pixels, so a PictureFolder has to outlive the load that reads
 * from it.
 */
#include "VrbTestSupport.h"

#include "model/GlyphContent.h"

#include <QFileInfo>
#include <QImage>

#include <cstring>
#include <sys/stat.h>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// Passing attributes replaces the default pair as a whole: a caller that gives just a version gets
// a map without a background colour. The default version matters too, since 0.8 is read without
// runs, folding or text formats.
QByteArray Map(const QByteArray& body, const QByteArray& attributes = "version=\"0.8\" background-color=\"4294967295\"")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map " + attributes + ">\n" + body + "</map>\n";
}

// What a node's content is made of: "text" for a character run, the file name for an image.
QStringList ContentKinds(Node* pNode)
{
    QStringList result;
    for (GlyphContent* pContent : pNode->Contents()) {
        if (pContent->IsText())
            result.append(QString::fromStdU16String(static_cast<Character*>(pContent)->Text()));
        else
            result.append(QFileInfo(QString::fromStdU16String(static_cast<Image*>(pContent)->Path())).fileName());
    }
    return result;
}

// A 3 by 2 picture with a distinct colour in each corner.
class PictureFolder {
public:
    // Failures are reported with EXPECT, because the ASSERT macros return from the function and
    // cannot be used in a constructor. A test therefore goes on even when a picture could not be
    // written.
    PictureFolder()
    {
        // This format keeps colour and alpha independent, so the half transparent blue below is
        // stored with its full blue value of 0xFF instead of one scaled by the alpha.
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(0xFF808080);
        image.setPixel(0, 0, 0xFFFF0000);
        image.setPixel(2, 0, 0xFF00FF00);
        image.setPixel(0, 1, 0x800000FF);
        EXPECT_TRUE(image.save(Path("one.png")));
        EXPECT_TRUE(image.save(Path("two.png")));
        // The suffix promises a picture and the content is none, so leaving this file out takes a
        // look at more than its name.
        EXPECT_TRUE(WriteBytes(Path("notes.png"), "not a picture"));
        // Nothing ever writes to this pipe. Opening it for reading in the ordinary way would
        // block, so a loader that did so would hang the test instead of failing it.
        EXPECT_EQ(mkfifo(Path("pipe").toLocal8Bit().constData(), 0600), 0);
    }
    QString Path(const char* pszName) const { return dir_.filePath(QLatin1String(pszName)); }
    // A null index drops the attribute altogether, whereas an empty but non-null one would write
    // index="". The path goes in unescaped, so it must not contain quotes or ampersands. Inside
    // this class the method's name hides the model's Image type.
    QByteArray Image(const char* pszName, const QByteArray& index) const
    {
        const QByteArray indexAttribute = index.isNull() ? QByteArray() : " index=\"" + index + "\"";
        return "<image" + indexAttribute + " width=\"3\" height=\"2\" path=\"" + Path(pszName).toUtf8() + "\"/>";
    }

private:
    // Deletes the folder and everything in it when the object is destroyed.
    QTemporaryDir dir_;
};

} // namespace

TEST(VrbReading, RestoresTheTreeWithTheThemesFormat)
{
    MapDocument document;
    ASSERT_TRUE(Loaded(Map("<node id=\"7\" text=\"Root\" text-height=\"99\" text-style=\"15\" text-color=\"1\">"
                           "<node id=\"8\" text=\"A\"><node text=\"A1\"/><node text=\"A2\"/></node>"
                           "<node id=\"9\" text=\"B\" text-height=\"3\"/></node>"),
                       document));
    EXPECT_EQ(Outline(document.Root()), (QStringList{"Root", " A", "  A1", "  A2", " B"}));
    // The format attributes are not read back: texts take their node's font.
    for (Node* pNode : {document.Root(), document.Root()->Children()[1]}) {
        const Character* pChar = pNode->FirstCharacter();
        ASSERT_NE(pChar, nullptr);
        EXPECT_EQ(pChar->FontHeight(), pNode->Font().height);
        EXPECT_EQ(pChar->Style(), pNode->Font().style);
        EXPECT_EQ(pChar->GetColor(), pNode->Font().color);
    }
    // The four letters of "Root" come back as one content element, which is what the image indexes
    // further down count against.
    EXPECT_EQ(document.Root()->ContentCount(), 1u);
}

TEST(VrbReading, LaysTheMapOutAsTheDocumentDoes)
{
    MapDocument built;
    Node* pA = built.Add(built.Root(), u"A");
    built.Add(pA, u"A1");
    built.Add(built.Root(), u"B");
    built.Add(built.Root(), u"C");
    built->UpdateLayout();

    MapDocument loaded;
    ASSERT_TRUE(Loaded(Saved(built.Get()), loaded));
    // Two stacks walk both trees in step. They stay aligned because each round pops one node from
    // both and pushes the same number of children to both.
    std::vector<Node*> vBuilt{built.Root()}, vLoaded{loaded.Root()};
    while (!vBuilt.empty()) {
        Node* pBuilt = vBuilt.back();
        Node* pLoaded = vLoaded.back();
        vBuilt.pop_back();
        vLoaded.pop_back();
        SCOPED_TRACE(Text(pBuilt).toStdString());
        EXPECT_EQ(pLoaded->X(), pBuilt->X());
        EXPECT_EQ(pLoaded->Y(), pBuilt->Y());
        // This has to end the test at once: with differing child counts the stacks would no longer
        // pair the same nodes, and the shorter one could be read while empty.
        ASSERT_EQ(pLoaded->Children().size(), pBuilt->Children().size());
        vBuilt.insert(vBuilt.end(), pBuilt->Children().begin(), pBuilt->Children().end());
        vLoaded.insert(vLoaded.end(), pLoaded->Children().begin(), pLoaded->Children().end());
    }
    // Guards against an empty success: if neither map had been laid out, equal default positions
    // would satisfy all comparisons above.
    EXPECT_NE(loaded.Root()->Children()[0]->X(), loaded.Root()->X());
}

TEST(VrbReading, ParsesTheBackgroundColourAsUnsignedDecimal)
{
    // The accepted range is that of an unsigned 32-bit number: 4294967295 is 0xFFFFFFFF, and
    // 4294967296, one more, gives 0 just like a word, a negative number or a missing attribute.
    // 16711680 is 0x00FF0000, so an alpha of zero is kept as it stands.
    struct Case {
        QByteArray attribute;
        Color expected;
    } cases[] = {
        {" background-color=\"4294967295\"", 0xFFFFFFFF},
        {" background-color=\"16711680\"", 0x00FF0000},
        {"", 0},
        {" background-color=\"white\"", 0},
        {" background-color=\"-1\"", 0},
        {" background-color=\"4294967296\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute.toStdString());
        MapDocument document;
        // Starting from a colour that no case expects shows that a missing or malformed attribute
        // sets 0 and does not leave the former colour.
        document->SetBackgroundColor(0x12345678);
        ASSERT_TRUE(Loaded(Map("<node text=\"x\"/>", "version=\"0.8\"" + c.attribute), document));
        EXPECT_EQ(document->BackgroundColor(), c.expected);
    }
}

// Versions compare as plain strings: whatever sorts before the current one is
// refused silently, and the caller learns which version it was.
TEST(VrbReading, AcceptsTheCurrentVersionAndEveryOneSortingAfterIt)
{
    // The boundary lies at 0.8, compared character by character: "0.10" is refused because its
    // third character '1' sorts before '8', although ten is the greater number. An empty or absent
    // version sorts before everything and is refused as well.
    struct Case {
        QByteArray attribute;
        bool bLoads;
        QString version;
    } cases[] = {
        {"version=\"0.8\"", true, "0.8"},      {"version=\"0.9\"", true, "0.9"},  {"version=\"1.0\"", true, "1.0"},
        {"version=\"1.1\"", true, "1.1"},      {"version=\"0.5\"", false, "0.5"}, {"version=\"0.10\"", false, "0.10"},
        {"version=\"0.7.9\"", false, "0.7.9"}, {"version=\"\"", false, ""},       {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute.toStdString());
        MapDocument document;
        document->SetBackgroundColor(0x12345678);
        DiagnosticRecorder diagnostics;
        // A placeholder that no file contains, so the comparison below proves the version is
        // handed out on refusal too, including the empty one of a map without the attribute.
        QString qstrVersion = QStringLiteral("unset");
        EXPECT_EQ(Loaded(Map("<node text=\"Loaded\"><node text=\"child\"/></node>",
                             c.attribute + " background-color=\"255\""),
                         document, &qstrVersion),
                  c.bLoads);
        EXPECT_EQ(qstrVersion, c.version);
        EXPECT_TRUE(DiagnosticRecorder::Lines().isEmpty());
        const QStringList expected = c.bLoads ? QStringList{"Loaded", " child"} : QStringList{"Root Node"};
        EXPECT_EQ(Outline(document.Root()), expected);
        // The file's 255 may arrive only with an accepted version. After a refusal the earlier
        // colour stands, so the version has to be checked before any attribute is applied to the
        // document.
        EXPECT_EQ(document->BackgroundColor(), c.bLoads ? 255u : 0x12345678u);
    }
}

// Versions up to 1.0 wrote opaque black behind every run formatted through
// the tool bar; read as it was meant, that is no background. Other colours,
// and black in later versions, are kept.
TEST(VrbReading, OpaqueBlackRunBackgroundsOfEarlierVersionsAreNone)
{
    // 4278190080 is 0xFF000000, opaque black, and becomes 0xFFFFFFFF, the value for no background.
    // The match is exact: 4278255360 is 0xFF00FF00 and stays, and so does 0, which is black too
    // but fully transparent.
    struct Case {
        QByteArray version;
        QByteArray background;
        Color expected;
    } cases[] = {
        {"0.9", "4278190080", 0xFFFFFFFF}, {"1.0", "4278190080", 0xFFFFFFFF}, {"1.0", "4278255360", 0xFF00FF00},
        {"1.0", "0", 0x00000000},          {"1.1", "4278190080", 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.version + " " + c.background).toStdString());
        MapDocument document;
        ASSERT_TRUE(Loaded(Map("<node text=\"ab\"><run length=\"2\" family=\"Serif\" height=\"12\" background=\"" +
                                   c.background + "\"/></node>",
                               "version=\"" + c.version + "\""),
                           document));
        ASSERT_NE(document.Root()->FirstCharacter(), nullptr);
        EXPECT_EQ(document.Root()->FirstCharacter()->BackColor(), c.expected);
    }
}

TEST(VrbReading, KeepsTheCallersVersionWhenNoMapElementIsReached)
{
    MapDocument document;
    DiagnosticRecorder diagnostics;
    QString qstrVersion = QStringLiteral("unset");
    // The caller's string stays untouched here, which sets this case apart from a map element
    // without a version, where it becomes empty.
    EXPECT_FALSE(Loaded("<?xml version=\"1.0\"?>\n<!-- no map -->\n", document, &qstrVersion));
    EXPECT_EQ(qstrVersion, "unset");
}

TEST(VrbReading, TopLevelNodesAllAddressTheOneRoot)
{
    MapDocument document;
    ASSERT_TRUE(Loaded(Map("<node text=\"A\"><node text=\"a1\"/></node><node text=\"B\"><node text=\"b1\"/></node>"),
                       document));
    EXPECT_EQ(document->Roots().size(), 1u);
    // The second node replaces the text of the first but adds to its children: "A" gives way to
    // "B", while a1 stays and b1 follows it. The single content element confirms that the texts
    // are not joined.
    EXPECT_EQ(Outline(document.Root()), (QStringList{"B", " a1", " b1"}));
    EXPECT_EQ(document.Root()->ContentCount(), 1u);
}

TEST(VrbReading, AnEmptyTextLeavesTheNodeWithoutCharacters)
{
    MapDocument document;
    // The inner node has no text attribute at all and must end up like the outer one, whose text
    // is present but empty.
    ASSERT_TRUE(Loaded(Map("<node text=\"\"><node/></node>"), document));
    EXPECT_FALSE(document.Root()->HasContent());
    EXPECT_FALSE(document.Root()->Children()[0]->HasContent());
}

// Unknown elements, say from a later version, are skipped with everything in
// them, so their children cannot turn up in the wrong node.
// A first-level branch takes its stored side; one without a usable side, and
// every deeper node, is laid out by its place as before.
TEST(VrbReading, BranchSidesOfTheRootsChildrenAreRestored)
{
    MapDocument document;
    ASSERT_TRUE(Loaded(Map("<node text=\"Root\">"
                           "<node text=\"a\" side=\"left\"><node text=\"a1\" side=\"right\"/></node>"
                           "<node text=\"b\" side=\"right\"/>"
                           "<node text=\"c\" side=\"LEFT\"/>"
                           "<node text=\"d\"/>"
                           "</node>\n"),
                       document));
    Node* pRoot = document.Root();
    ASSERT_EQ(pRoot->Children().size(), 4u);
    // The first two sides are the stored ones. "LEFT" does not count because the value is
    // case-sensitive, so c at index 2 goes right by its place, and d at index 3, which has no
    // side, goes left.
    const BranchSide expected[] = {BranchSide::Left, BranchSide::Right, BranchSide::Right, BranchSide::Left};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        Node* pChild = pRoot->Children()[i];
        EXPECT_EQ(pChild->Side(), expected[i]) << "child " << i;
        // Comparing two truth values covers both directions: a right branch must lie beyond the
        // root's X and a left one must not.
        EXPECT_EQ(pChild->X() > pRoot->X(), expected[i] == BranchSide::Right) << "child " << i;
    }
    Node* pA1 = pRoot->Children()[0]->FirstChild();
    EXPECT_LT(pA1->X(), pRoot->Children()[0]->X()); // follows its left parent
}

TEST(VrbReading, SkipsUnknownElementsWhole)
{
    MapDocument document;
    // Nodes are hidden at two depths, beside the root and inside it, and neither may surface. The
    // comment, the processing instruction and the loose text must not end the list of children
    // early, or B would be lost. The last image belongs to no node and is skipped.
    ASSERT_TRUE(Loaded(Map("<settings zoom=\"3\"><node text=\"not a root\"/></settings>"
                           "<node text=\"Root\" future=\"1\"><note><node text=\"hidden\"/></note>"
                           "<node text=\"A\"/><!-- comment --><?pi data?>text<node text=\"B\"/></node>"
                           "<image index=\"0\" path=\"/nowhere.png\"/>"),
                       document));
    EXPECT_EQ(Outline(document.Root()), (QStringList{"Root", " A", " B"}));
}

TEST(VrbReading, AcceptsCarriageReturnLineEnds)
{
    MapDocument document;
    QByteArray bytes = Map("<node text=\"R\">\n    <node text=\"A\"/>\n</node>\n");
    // Converts the line ends around the map element as well as those between the nodes.
    bytes.replace("\n", "\r\n");
    ASSERT_TRUE(Loaded(bytes, document));
    EXPECT_EQ(Outline(document.Root()), (QStringList{"R", " A"}));
}

TEST(VrbReading, LoadsImagesAsArgbPixelsTopRowFirst)
{
    PictureFolder pictures;
    MapDocument document;
    ASSERT_TRUE(Loaded(Map("<node text=\"R\">" + pictures.Image("one.png", "0") + "</node>"), document));
    ASSERT_EQ(ContentKinds(document.Root()), (QStringList{"one.png", "R"}));
    const auto* pImage = static_cast<const Image*>(document.Root()->Contents()[0]);
    EXPECT_EQ(pImage->Path(), pictures.Path("one.png").toStdU16String());
    EXPECT_EQ(pImage->PictureWidth(), 3);
    EXPECT_EQ(pImage->PictureHeight(), 2);
    // Four bytes per pixel with no padding between rows gives 24. It must hold before the copy
    // below, which reads exactly that many bytes.
    ASSERT_EQ(pImage->DataSize(), 3 * 2 * 4);
    std::uint32_t pixels[6];
    // Copying avoids reading the byte buffer through a pointer to a wider type, whose alignment it
    // need not have.
    std::memcpy(pixels, pImage->Data(), sizeof(pixels));
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[2], 0xFF00FF00u);
    // A pixel sits at y * 3 + x, so index 3 is the leftmost pixel of the second row. Rows stored
    // bottom first would put this colour at index 0.
    EXPECT_EQ(pixels[3], 0x800000FFu);
    EXPECT_EQ(pixels[5], 0xFF808080u);
}

// An index counts the elements of the node as it was saved, while a loaded
// text is one element: one beyond the content puts the image at the end.
TEST(VrbReading, PlacesImagesByIndex)
{
    PictureFolder pictures;
    // The loaded text "ab" counts as one element, so index 1 already means the end. Images are
    // placed one after another: with indexes 0 and 3 the first gives one.png, ab, and the second,
    // being beyond those two, is appended. A picture that cannot be used costs only itself, never
    // the node or the load.
    struct Case {
        const char* name;
        QByteArray images;
        QStringList content;
    } cases[] = {
        {"index 0 goes first", pictures.Image("one.png", "0"), {"one.png", "ab"}},
        {"missing index counts as 0", pictures.Image("one.png", QByteArray()), {"one.png", "ab"}},
        {"index at the content length goes last", pictures.Image("one.png", "1"), {"ab", "one.png"}},
        {"index beyond the content goes last", pictures.Image("one.png", "7"), {"ab", "one.png"}},
        {"images beyond the content keep their order",
         pictures.Image("one.png", "2") + pictures.Image("two.png", "3"),
         {"ab", "one.png", "two.png"}},
        {"images around the text",
         pictures.Image("one.png", "0") + pictures.Image("two.png", "3"),
         {"one.png", "ab", "two.png"}},
        {"a negative index is not inserted", pictures.Image("one.png", "-1"), {"ab"}},
        {"a missing file is left out", pictures.Image("gone.png", "0"), {"ab"}},
        {"a file that is no picture is left out", pictures.Image("notes.png", "0"), {"ab"}},
        {"no path", "<image index=\"0\"/>", {"ab"}},
        {"a folder is left out", pictures.Image(".", "0"), {"ab"}},
        {"a named pipe is left out without reading it", pictures.Image("pipe", "0"), {"ab"}},
        {"an image element's content is skipped",
         "<image index=\"0\" path=\"" + pictures.Path("one.png").toUtf8() + "\"><node text=\"x\"/></image>",
         {"one.png", "ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapDocument document;
        ASSERT_TRUE(Loaded(
            Map("<node text=\"R\"><node text=\"ab\">" + c.images + "</node><node text=\"after\"/></node>"), document));
        // The sibling "after" shows that reading resumes at the right depth behind each image
        // element, and that the node nested in an image has not become a child of "ab".
        ASSERT_EQ(Outline(document.Root()), (QStringList{"R", " ab", " after"}));
        EXPECT_EQ(ContentKinds(document.Root()->Children()[0]), c.content);
    }
}

TEST(VrbReading, AFileThatCannotBeOpenedGivesTheReasonWithoutPrinting)
{
    QTemporaryDir dir;
    // The second path exists but is a folder, so the failure comes from opening it and not from a
    // missing name.
    for (const QString& qstrPath : {dir.filePath(QStringLiteral("missing.vrb")), dir.path()}) {
        MapDocument document;
        DiagnosticRecorder diagnostics;
        AssertRecorder recorder;
        QString qstrVersion = QStringLiteral("0.8");
        // Calls the loader directly because the reason is part of its result.
        const FormatResult result = FileLoader::Load(qstrPath, document.Get(), &qstrVersion);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.qstrReason.isEmpty());
        EXPECT_TRUE(DiagnosticRecorder::Lines().isEmpty());
        EXPECT_TRUE(recorder.Empty());
        EXPECT_EQ(Outline(document.Root()), QStringList{"Root Node"});
    }
}

TEST(VrbReading, RefusesAMissingNameOrDocument)
{
    MapDocument document;
    AssertRecorder recorder;
    QString qstrVersion;
    EXPECT_FALSE(FileLoader::Load(QString(), document.Get(), &qstrVersion));
    EXPECT_FALSE(FileLoader::Load(QStringLiteral("/tmp/map.vrb"), nullptr, &qstrVersion));
    // One entry per call, in call order, so each bad argument trips its own check and no other.
    // The strings spell out the loader's conditions, and renaming its parameters means changing
    // them here.
    EXPECT_EQ(recorder.Expressions(), (std::vector<std::string>{"!qstrFileName.isEmpty()", "pDocument"}));
}

// The file is parsed ahead of the map being built; a file refused early on
// stops the parsing although much of it is still to come.
TEST(VrbReading, ARefusedFileStopsItsReadingAtOnce)
{
    // One node takes 39 bytes, which makes about 2.3 million for the whole body, enough that
    // plenty is left to parse when the first element is refused.
    const QByteArray nodes = QByteArray("<node text=\"n\"><run length=\"1\"/></node>").repeated(60000);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"an older version", "<map version=\"0.7\">" + nodes + "</map>"},
        {"not a map", "<mindmap version=\"1.1\">" + nodes + "</mindmap>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapDocument document;
        EXPECT_FALSE(Loaded(c.bytes, document));
        EXPECT_EQ(Outline(document.Root()), QStringList{"Root Node"});
    }
}
