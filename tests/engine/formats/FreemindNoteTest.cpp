// Notes in FreeMind files: read from real maps (rich content and the note
// hooks of 0.8), written as rich content, and kept through export and import.
#include "FormatsTestSupport.h"

#include "formats/FreemindExportImport.h"
#include "formats/NoteMarkup.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// Checks FreeMind notes by comparing the importer with a second, independent reading of the same
// maps, then by sending notes through export and import. NotesReadByQt and NotesImported both
// return one entry per node in document order, empty where there is no note, so the two lists can
// be compared index by index. Both pass their texts through Collapsed, so differences in white
// space alone do not count. The remaining tests look at the markup itself: what is kept, what is
// repaired, and that it does not style the node.
const std::filesystem::path kInterop = VORBEL_INTEROP_DIR;

// Blocks and line breaks separate words as the rendering does; inline
// elements do not.
bool IsBlock(QStringView name)
{
    // The pattern is anchored at both ends, so "thead" does not count as "th". Lowering the name
    // first makes "P" and "p" the same.
    static const QRegularExpression block(QStringLiteral("^(p|br|li|ul|ol|div|pre|h[1-6]|tr|td|th|table)$"));
    return block.match(name.toString().toLower()).hasMatch();
}

QString Collapsed(QString strText)
{
    // A no-break space counts as an ordinary one, runs of white space shrink to one space and the
    // ends are trimmed.
    return strText.replace(QChar(0xA0), QLatin1Char(' ')).simplified();
}

// Each node element's note in document order, as its words: read
// independently with Qt's XML reader, every character inside the note's rich
// content (or its hook's text element) joined and its white space collapsed.
// Empty for a node without a note.
std::vector<QString> NotesReadByQt(const std::filesystem::path& file)
{
    QFile in(QString::fromStdString(file.string()));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    // XML itself does not define the entity nbsp, and the reader would stop with an error at an
    // undeclared one. A numeric reference needs no declaration.
    bytes.replace("&nbsp;", "&#160;");
    QXmlStreamReader reader(bytes);
    std::vector<QString> notes;
    // Indexes are kept rather than pointers, because notes may move its elements as it grows.
    std::vector<std::size_t> open; // the note slot of each open node element
    int nInNote = 0;               // depth inside a note's element
    QString strNote;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (nInNote > 0) {
                // Every element inside the note is counted, whatever its name, so the depth
                // returns to 0 exactly at the note's own end. With richcontent at 1, html is 2,
                // body 3 and p 4.
                ++nInNote;

                // A space goes in at both the start and the end of a block: "<p>a</p><p>b</p>"
                // becomes " a  b " and collapses to "a b", while "a<b>b</b>" stays "ab".
                if (IsBlock(reader.name()))
                    strNote += QLatin1Char(' ');
            } else if (reader.name() == QLatin1String("node")) {
                open.push_back(notes.size());
                // The slot is made when the node starts, which fixes its place in document order
                // even if its note follows its child nodes.
                notes.emplace_back();
            } else if ((reader.name() == QLatin1String("richcontent") &&
                        reader.attributes().value(QLatin1String("TYPE")) == QLatin1String("NOTE")) ||
                       (reader.name() == QLatin1String("hook") &&
                        reader.attributes().value(QLatin1String("NAME")).contains(QLatin1String("NodeNote")))) {
                nInNote = 1;
                strNote.clear();
            }
        } else if (reader.isEndElement()) {
            if (nInNote > 0 && IsBlock(reader.name()))
                strNote += QLatin1Char(' ');
            // The test itself lowers the depth. When it reaches 0 the note is complete and goes to
            // the innermost open node. An end tag named "node" inside a note leaves the depth
            // above 0 and so does not pop the stack.
            if (nInNote > 0 && --nInNote == 0 && !open.empty())
                notes[open.back()] = Collapsed(strNote);
            else if (nInNote == 0 && reader.name() == QLatin1String("node"))
                open.pop_back();
        } else if (reader.isCharacters() && nInNote > 0) {
            strNote += reader.text();
        }
    }
    // The loop also ends on a parse error, so without this check a partly read map would pass for
    // the full expectation.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return notes;
}

std::vector<QString> NotesImported(const Document& document)
{
    std::vector<QString> notes;
    // Roots and children are pushed in reverse, so the first one is popped first and the walk
    // follows document order, as NotesReadByQt does.
    std::vector<const Node*> pending(document.Roots().rbegin(), document.Roots().rend());
    while (!pending.empty()) {
        const Node* pNode = pending.back();
        pending.pop_back();
        notes.push_back(Collapsed(QString::fromStdU16String(NotePlainText(pNode->Note()))));
        pending.insert(pending.end(), pNode->Children().rbegin(), pNode->Children().rend());
    }
    return notes;
}

TEST(FreemindNotes, RealMapsImportEveryNoteWithItsText)
{
    // The fixed counts guard against both readers missing the same notes: two lists of empty
    // strings would agree with each other.
    const struct {
        const char* pszFile;
        std::size_t nNotes;
    } maps[] = {
        {"freemind-0.8.0_features-doc_notes.mm", 8},
        {"freemind-0.9.0_user-guide_ja_richcontent.mm", 41},
        {"freemind-1.0.0_testmap_small.mm", 1},
        {"freemind-1.0.1_user-guide_de_multiline.mm", 15},
    };
    for (const auto& map : maps) {
        SCOPED_TRACE(map.pszFile);
        const std::filesystem::path file = kInterop / "freemind" / map.pszFile;
        MapDocument imported;
        FreemindExportImport format;
        ASSERT_TRUE(format.ImportFile(file.c_str(), &imported.document));
        const std::vector<QString> expected = NotesReadByQt(file);
        const std::vector<QString> notes = NotesImported(imported.document);
        // This has to stop the test, because the loop below uses the same index for both lists.
        ASSERT_EQ(notes.size(), expected.size());
        std::size_t nNotes = 0;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i].toStdString(), expected[i].toStdString()) << "node " << i;
            nNotes += notes[i].isEmpty() ? 0 : 1;
        }
        EXPECT_EQ(nNotes, map.nNotes);
    }
}

TEST(FreemindNotes, ANotesMarkupAndLinesComeThrough)
{
    MapDocument imported;
    FreemindExportImport format;
    ASSERT_TRUE(
        format.ImportFile((kInterop / "freemind" / "freemind-1.0.0_testmap_small.mm").c_str(), &imported.document));
    // The table above gives this map a single note, so the order of the search does not matter.
    const Node* pNoted = nullptr;
    std::vector<const Node*> pending{imported.document.Root()};
    while (!pending.empty() && !pNoted) {
        const Node* pNode = pending.back();
        pending.pop_back();
        if (pNode->HasNote())
            pNoted = pNode;
        pending.insert(pending.end(), pNode->Children().begin(), pNode->Children().end());
    }
    ASSERT_NE(pNoted, nullptr);
    const QString strNote = QString::fromStdU16String(pNoted->Note());
    EXPECT_TRUE(strNote.contains(QStringLiteral("<b>note</b>"))) << strNote.toStdString();
    EXPECT_TRUE(strNote.contains(QStringLiteral("<ul>"))) << strNote.toStdString();
    const WString strText = NotePlainText(pNoted->Note());
    // The text up to the first line break must be this line alone, which shows that the break in
    // the markup became a newline.
    EXPECT_EQ(strText.substr(0, strText.find(u'\n')), u"This linebreak:");
}

TEST(FreemindNotes, NotesSurviveExportAndImport)
{
    // The notes must come back character for character, so they are spelled the way the import
    // returns them, with "<br/>" closed and quotes escaped. Between them they cover escapes,
    // nested lists, a link with "&amp;" in an attribute, and characters outside ASCII and beyond
    // the BMP.
    const WString notes[] = {
        u"<p>plain</p>",
        u"<p>a &lt; b &amp; &quot;c&quot; <b>bold</b> <i>it</i></p><ul><li>one</li><li>two</li></ul>",
        u"<p>caf\u00e9 \U0001F600 \u4e2d</p><ol><li><a href=\"https://example.org/?a=1&amp;b=2\">link</a></li></ol>",
        u"<p>line<br/>break</p>",
    };
    MapDocument map;
    Node* pRoot = map.document.Root();
    pRoot->SetNote(notes[0]);
    for (std::size_t i = 1; i < std::size(notes); ++i)
        map.document.NewNode(pRoot)->SetNote(notes[i]);
    map.document.NewNode(pRoot); // without a note
    FreemindExportImport format;
    const std::string strXml = ExportBytes(format, map.document);
    // The export wraps the note in html, head and body. The import has to take that wrapper off
    // again for the comparison below to hold.
    EXPECT_NE(strXml.find("<richcontent TYPE=\"NOTE\"><html><head /><body><p>plain</p></body></html></richcontent>"),
              std::string::npos);

    MapDocument again;
    ASSERT_TRUE(ImportBytes(format, strXml, again.document));
    const Node* pAgain = again.document.Root();
    EXPECT_EQ(pAgain->Note(), notes[0]);
    // The root carries notes[0], so the children are three with notes and one without: four, the
    // same number as the array has. Child i - 1 belongs to notes[i].
    ASSERT_EQ(pAgain->Children().size(), std::size(notes));
    for (std::size_t i = 1; i < std::size(notes); ++i)
        EXPECT_EQ(pAgain->Children()[i - 1]->Note(), notes[i]) << "note " << i;
    // A node without a note must not come back with an empty one.
    EXPECT_FALSE(pAgain->Children().back()->HasNote());
}

TEST(FreemindNotes, MarkupThatIsNotWellFormedIsRepairedOrWrittenAsItsText)
{
    // One case has a start tag without an end, another an end tag without a start. The tags in
    // question go, the text stays inside one paragraph, and in the last case "a" and "b" are
    // joined with nothing between them.
    const struct {
        const char16_t* pszNote;
        const char16_t* pszWritten;
    } cases[] = {
        // HTML's void elements are closed, as in rich text read from a map.
        {u"<p>one<br>two</p>", u"<p>one<br/>two</p>"},
        // Elements that do not nest go as their text: nothing is lost.
        {u"<p>open <b>never closed</p>", u"<p>open never closed</p>"},
        {u"<p>a</p></div><p>b</p>", u"<p>ab</p>"},
    };
    for (const auto& c : cases) {
        MapDocument map;
        map.document.Root()->SetNote(c.pszNote);
        FreemindExportImport format;
        MapDocument again;
        ASSERT_TRUE(ImportBytes(format, ExportBytes(format, map.document), again.document));
        // The length tells the cases apart in a failure message: 17, 27 and 22 characters.
        EXPECT_EQ(again.document.Root()->Note(), c.pszWritten) << std::u16string(c.pszNote).size();
    }
}

TEST(FreemindNotes, FontsInsideANoteLeaveTheNodesFontAlone)
{
    // The font element sets family, size and colour, the properties a node's own style can hold as
    // well. A count of 0 style changes shows that none of them reached the node, and the last
    // check that the note was still read.
    const std::string strMap = "<map version=\"1.0.1\"><node TEXT=\"root\"><richcontent TYPE=\"NOTE\"><html><head/>"
                               "<body><p><font face=\"Serif\" size=\"7\" color=\"#ff0000\">big</font></p></body>"
                               "</html></richcontent></node></map>";
    MapDocument map;
    FreemindExportImport format;
    ASSERT_TRUE(ImportBytes(format, strMap, map.document));
    EXPECT_EQ(map.document.Root()->StyleChanges(), 0u);
    EXPECT_TRUE(map.document.Root()->HasNote());
}

} // namespace
