// Every real FreeMind and Freeplane map in the interop folder imports with its
// whole tree and its texts, and exports to a file FreeMind's schema accepts.

#include "FormatsTestSupport.h"

#include "base/Utf.h"
#include "formats/FreemindExportImport.h"
#include "formats/FreemindIcons.h"
#include "model/GlyphContent.h"
#include "model/NodeMarks.h"
#include "model/TreeWalk.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// Imports the real maps of the interop folder and compares the result with ExpectedMap, a separate
// reading of the same bytes by Qt's XML reader. Both sides flatten the tree into a list in
// document order, so the tests first require equal sizes and then match nodes by index. Further
// tests check rows of multi-line texts and the outcome for damaged files. The last one exports
// each map, has xmllint check it against the schema, and imports it again to compare tree and
// bytes.
const std::filesystem::path kInterop = VORBEL_INTEROP_DIR;

// The order in which a directory is listed is unspecified, so the paths are sorted to make runs
// and failures come in the same order. Subfolders are not searched, and the extension must be
// ".mm" in lower case.
std::vector<std::filesystem::path> MapFiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kInterop / "freemind"))
        if (entry.path().extension() == ".mm")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Binary mode keeps line ends and bytes as they are in the file. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Windows-1251 has one byte per character, and each character takes one UTF-16 unit, so twice the
// input size is enough room. Naming UTF-16LE rather than UTF-16 keeps a byte order mark out of the
// output, and the cast at the end relies on a little-endian machine.
QString FromWindows1251(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1251");
    std::string strOut(bytes.size() * 2, '\0');
    char* pIn = const_cast<char*>(bytes.constData());
    char* pOut = strOut.data();
    std::size_t nIn = bytes.size();
    std::size_t nOut = strOut.size();
    const bool bOk = iconv(cd, &pIn, &nIn, &pOut, &nOut) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    EXPECT_TRUE(bOk);
    // iconv lowers nOut to the bytes left unused. For 10 input bytes the buffer has 20, nOut ends
    // at 0, and the string gets 20 / 2 = 10 units.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(strOut.data()),
                              static_cast<qsizetype>((strOut.size() - nOut) / 2));
}

// The text an HTML text shows, read without an XML parser: the head and the
// tags go, the few references FreeMind writes are decoded.
QString HtmlShownText(QString strHtml)
{
    // The head goes together with its content, since removing tags alone would leave the text of a
    // style element behind. The dot has to match line breaks because a head can span several
    // lines.
    strHtml.remove(
        QRegularExpression(QStringLiteral("<head>.*</head>"),
                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption));
    // Tags go before references are decoded. In the other order "&lt;b&gt;" would turn into "<b>"
    // and be removed as a tag, although it is text the reader sees.
    strHtml.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    static const QRegularExpression reference(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-z]+);"));
    QString strText;
    qsizetype nAt = 0;
    for (const QRegularExpressionMatch& match : reference.globalMatch(strHtml)) {
        // Copies the text between the last reference and this one. For "a &amp; b" that is "a ",
        // then "&" is added, and the return statement appends the remaining " b".
        strText += strHtml.mid(nAt, match.capturedStart() - nAt);
        const QString strName = match.captured(1);
        const std::map<QString, char32_t> named{
            {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"nbsp", U'\u00a0'}};
        char32_t nCode = 0;
        if (strName.startsWith(u"#x"))
            nCode = strName.mid(2).toUInt(nullptr, 16);
        else if (strName.startsWith(u'#'))
            nCode = strName.mid(1).toUInt();
        else if (named.count(strName))
            nCode = named.at(strName);
        // A code of 0 means that the name is unknown or the number unusable. The reference then
        // stays as written, so "&foo;" remains "&foo;".
        strText += nCode ? QString::fromUcs4(&nCode, 1) : match.captured(0);
        nAt = match.capturedEnd();
    }
    return strText + strHtml.mid(nAt);
}

// One node of the flattened tree. The root has depth 0, and depth together with document order
// determines the shape of the tree, so equal lists mean equal trees.
struct ExpectedNode {
    int nDepth;
    QString strText;
    bool bRich; // the text comes from rich content: compared without white space
    QString strId;
    QString strLink;
    QStringList icons; // the BUILTIN names, in order
};

// An independent reading of a map with Qt's strict XML reader. Three real maps
// are not well-formed; they are mended first the way FreeMind reads them: the
// reference to U+0000 goes, &nbsp; is a no-break space, and the file that is
// not UTF-8 is read in the encoding of the Russian system that wrote it.
class ExpectedMap {
public:
    explicit ExpectedMap(QByteArray bytes)
    {
        // The replacements work on the raw bytes, before the encoding is known. That is possible
        // because the sequences are plain ASCII, which has the same bytes in UTF-8 and
        // Windows-1251.
        bytes.replace("&#x0;", "");
        bytes.replace("&nbsp;", "&#160;");
        // The decoder does its work when the result is turned into a QString, so hasError() has to
        // be asked after that. One invalid sequence is enough to have the whole file decoded again
        // as Windows-1251.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString strText = utf8(bytes);
        if (utf8.hasError())
            strText = FromWindows1251(bytes);
        Read(strText);
    }

    std::vector<ExpectedNode> Outline() const
    {
        std::vector<ExpectedNode> outline;
        // A std::function is used so that the lambda can call itself. A node is added before its
        // children, which gives document order.
        std::function<void(const Tree&, int)> flatten = [&](const Tree& tree, int nDepth) {
            outline.push_back({nDepth, tree.strText, tree.bRich, tree.strId, tree.strLink, tree.icons});
            for (const auto& pChild : tree.children)
                flatten(*pChild, nDepth + 1);
        };
        // Without any node element there is no root, and the outline stays empty.
        if (pRoot_)
            flatten(*pRoot_, 0);
        return outline;
    }
    int NodeElements() const { return nNodeElements_; }
    QString Error() const { return strError_; }

private:
    // Children are held by pointer so that a Tree keeps its address while its parent's list grows;
    // the parser holds raw pointers to open nodes. bHasText is separate from the text because an
    // empty TEXT attribute still counts as one.
    struct Tree {
        QString strText;
        bool bRich = false;
        bool bHasText = false;
        QString strId;
        QString strLink;
        QStringList icons;
        std::vector<std::unique_ptr<Tree>> children;
    };
    // There is one entry for each open element, node or not, so every end tag can simply pop one.
    // bNode tells whether the element directly around is a node, which keeps an icon nested deeper
    // in some other element from being credited to the node.
    struct Open {
        Tree* pParent; // the nearest enclosing node, for this element's children
        bool bNode;
    };

    void Read(const QString& strText)
    {
        QXmlStreamReader xml(strText);
        std::vector<Open> open;
        int nRichDepth = 0; // > 0 while inside the rich content being collected
        int nHeadDepth = 0;
        Tree* pRichNode = nullptr;
        while (!xml.atEnd()) {
            xml.readNext();
            Tree* pCurrent = open.empty() ? nullptr : open.back().pParent;
            if (xml.isStartElement()) {
                // Inside rich content every element is markup, even one called "node". The head
                // has its own depth: with richcontent at 1 and html at 2, head makes nRichDepth 3
                // and nHeadDepth 1, and a style inside it 4 and 2. Text is skipped until
                // nHeadDepth is back at 0.
                if (nRichDepth > 0) {
                    ++nRichDepth;
                    nHeadDepth += (nHeadDepth > 0 || xml.name() == u"head") ? 1 : 0;
                    open.push_back({pCurrent, false});
                } else if (xml.name() == u"node") {
                    ++nNodeElements_;
                    Tree* pNode = pCurrent;
                    // No enclosing node means this is the root. A second node at the top would
                    // share the same Tree, but NodeElements() counts it all the same, so the two
                    // size checks in the import test could not both hold.
                    if (!pNode) {
                        if (!pRoot_)
                            pRoot_ = std::make_unique<Tree>();
                        pNode = pRoot_.get();
                    } else {
                        pNode->children.push_back(std::make_unique<Tree>());
                        pNode = pNode->children.back().get();
                    }
                    pNode->strId = xml.attributes().value("ID").toString();
                    pNode->strLink = xml.attributes().value("LINK").toString();
                    pNode->bHasText = xml.attributes().hasAttribute("TEXT");
                    if (pNode->bHasText) {
                        pNode->strText = xml.attributes().value("TEXT").toString();
                        // FreeMind 0.8 writes formatted texts as HTML into TEXT.
                        pNode->bRich = pNode->strText.trimmed().startsWith(u"<html", Qt::CaseInsensitive);
                        // After XML decoding the attribute still contains HTML with its own tags
                        // and references, so it needs this second reading to give the text shown.
                        if (pNode->bRich)
                            pNode->strText = HtmlShownText(pNode->strText);
                    }
                    open.push_back({pNode, true});
                } else if (xml.name() == u"richcontent" && xml.attributes().value("TYPE") == u"NODE" && !open.empty() &&
                           open.back().bNode && !pCurrent->bHasText && !pCurrent->bRich) {
                    // Reached for a node without a TEXT attribute and without earlier rich
                    // content: TEXT takes precedence, and bRich, set here, keeps a second
                    // richcontent from being appended to the first.
                    pRichNode = pCurrent;
                    pRichNode->bRich = true;
                    nRichDepth = 1;
                    open.push_back({pCurrent, false});
                } else {
                    if (xml.name() == u"icon" && !open.empty() && open.back().bNode &&
                        xml.attributes().hasAttribute("BUILTIN"))
                        pCurrent->icons << xml.attributes().value("BUILTIN").toString();
                    open.push_back({pCurrent, false});
                }
            } else if (xml.isEndElement()) {
                // The reader reports an end only for an element it has also started, so there is
                // an entry to pop. The two depths fall in step with it, and nRichDepth reaches 0
                // at the end of the richcontent element itself.
                open.pop_back();
                if (nRichDepth > 0)
                    --nRichDepth;
                if (nHeadDepth > 0)
                    --nHeadDepth;
            } else if (xml.isCharacters() && nRichDepth > 0 && nHeadDepth == 0) {
                // The reader may deliver one text in several pieces, so they are appended rather
                // than assigned.
                pRichNode->strText += xml.text();
            }
        }
        // After an error the tree holds what was read so far, so a caller must look at Error()
        // before relying on the outline.
        if (xml.hasError())
            strError_ = xml.errorString() + " at line " + QString::number(xml.lineNumber());
    }

    std::unique_ptr<Tree> pRoot_;
    int nNodeElements_ = 0;
    QString strError_;
};

// Rich text has line breaks and indentation that belong to the HTML's layout, and the two readings
// may treat them differently. What must agree are the remaining characters, in their order.
QString WithoutWhiteSpace(const QString& strText)
{
    QString strOut;
    for (QChar c : strText)
        if (!c.isSpace())
            strOut += c;
    return strOut;
}

QString ToQString(const WString& strText)
{
    return QString::fromStdU16String(strText);
}

// Accepted means that xmllint ended with status 0. It must be installed, since a command that
// cannot be run also gives a non-zero status and counts as a rejection.
bool SchemaAccepts(const std::string& strXml, const std::string& strName, std::string& strReport)
{
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / ("export-" + strName);
    const std::filesystem::path log = file.string() + ".log";
    {
        // The block closes the stream, so the file is completely written before xmllint opens it.
        std::ofstream out(file, std::ios::binary);
        out << strXml;
    }
    const std::string strCommand = "xmllint --noout --schema '" + (kInterop / "freemind.xsd").string() + "' '" +
                                   file.string() + "' > '" + log.string() + "' 2>&1";
    const bool bAccepted = std::system(strCommand.c_str()) == 0;
    // The log is read before it is deleted, and cut to 2000 bytes so that a file with many errors
    // does not flood the test output.
    strReport = ReadAll(log).substr(0, 2000);
    std::filesystem::remove(file);
    std::filesystem::remove(log);
    return bAccepted;
}

} // namespace

TEST(InteropMaps, TheFolderHoldsTheRealMaps)
{
    // The other tests loop over the folder and would pass without checking anything if it were
    // empty.
    EXPECT_GE(MapFiles().size(), 14u);
}

TEST(InteropMaps, ImportWithTheirWholeTreesAndTexts)
{
    for (const auto& file : MapFiles()) {
        SCOPED_TRACE(file.filename().string());
        const std::string strBytes = ReadAll(file);
        const ExpectedMap expected(QByteArray::fromStdString(strBytes));
        // A map Qt could not read to its end would give a shortened expectation, so the comparison
        // is not started.
        ASSERT_TRUE(expected.Error().isEmpty()) << expected.Error().toStdString();

        MapDocument map;
        FreemindExportImport format;
        ASSERT_TRUE(format.ImportFile(file.c_str(), &map.document));
        const Outline outline = OutlineOf(map.document);
        const std::vector<ExpectedNode> expectedOutline = expected.Outline();
        // Both sizes must match before the loop, which uses one index for both lists.
        ASSERT_EQ(static_cast<std::size_t>(expected.NodeElements()), outline.size());
        ASSERT_EQ(expectedOutline.size(), outline.size());
        int nRich = 0;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const ExpectedNode& node = expectedOutline[i];
            ASSERT_EQ(node.nDepth, outline[i].first) << "node " << i;
            const QString strText = ToQString(outline[i].second);
            if (node.bRich) {
                ++nRich;
                EXPECT_EQ(WithoutWhiteSpace(node.strText), WithoutWhiteSpace(strText)) << "rich node " << i;
                // The comparison above ignores white space, so this checks separately that the
                // import left none at either end of a rich text.
                EXPECT_EQ(strText.trimmed(), strText) << "rich node " << i;
            } else {
                EXPECT_EQ(node.strText, strText) << "node " << i;
            }
        }
        // A rich-content map that loses its rich texts would pass the loop above.
        if (strBytes.find("<richcontent TYPE=\"NODE\"") != std::string::npos) {
            EXPECT_GT(nRich, 0);
        }
    }
}

// Links and icons arrive as the file has them: icons in order under their
// FreeMind names, links as written, links to nodes at the node the file's
// ID names (or as written when the file holds no such ID).
TEST(InteropMaps, ImportLinksAndIconsOfEveryNode)
{
    int nLinks = 0, nNodeLinks = 0, nIcons = 0;
    for (const auto& file : MapFiles()) {
        SCOPED_TRACE(file.filename().string());
        const ExpectedMap expected(QByteArray::fromStdString(ReadAll(file)));
        const std::vector<ExpectedNode> outline = expected.Outline();
        MapDocument map;
        FreemindExportImport format;
        ASSERT_TRUE(format.ImportFile(file.c_str(), &map.document));
        std::vector<Node*> nodes;
        for (Node* pRoot : map.document.Roots())
            WalkTree(pRoot, [&](Node* pNode, int) {
                nodes.push_back(pNode);
                return WalkStep::Descend;
            });
        ASSERT_EQ(nodes.size(), outline.size());
        // Maps a file ID to the node's index, which is valid for both lists because their order is
        // the same. If an ID occurs twice, emplace keeps the first node.
        std::map<QString, std::size_t> byId;
        for (std::size_t i = 0; i < outline.size(); ++i)
            byId.emplace(outline[i].strId, i);
        for (std::size_t i = 0; i < outline.size(); ++i) {
            QStringList icons;
            // The icons are turned back into FreeMind names, so a name stored with "ext:" is
            // compared in the form the file has.
            for (const WString& strIcon : nodes[i]->Icons())
                icons << ToQString(FreemindIconName(strIcon));
            EXPECT_EQ(icons, outline[i].icons) << "node " << i;
            nIcons += static_cast<int>(icons.size());
            const QString& strLink = outline[i].strLink;
            nLinks += strLink.isEmpty() ? 0 : 1;
            // A link to a node in the same file starts with "#": "#ID_5" is looked up as "ID_5". A
            // link such as "other.mm#ID_1" does not start that way and is compared as text, as is
            // one whose ID is not found.
            const auto target = strLink.startsWith('#') ? byId.find(strLink.mid(1)) : byId.end();
            if (target == byId.end()) {
                EXPECT_EQ(ToQString(nodes[i]->Link()), strLink) << "node " << i;
                continue;
            }
            ++nNodeLinks;
            EXPECT_EQ(nodes[i]->Link(), NodeLink(nodes[target->second]->Id())) << "node " << i;
        }
    }
    // The maps hold many of each.
    EXPECT_GT(nLinks, 20);
    EXPECT_GT(nNodeLinks, 3);
    EXPECT_GT(nIcons, 100);
}

// Every line of a multi-line text is a row of its own, as the maps' authors
// saw it (no wrapping in the engine's default preferences).
TEST(InteropMaps, MultiLineTextsShowOneRowPerLine)
{
    int nMultiLine = 0;
    for (const auto& file : MapFiles()) {
        SCOPED_TRACE(file.filename().string());
        MapDocument map;
        FreemindExportImport format;
        ASSERT_TRUE(format.ImportFile(file.c_str(), &map.document));
        std::vector<Node*> vPending(map.document.Roots().begin(), map.document.Roots().end());
        while (!vPending.empty()) {
            Node* pNode = vPending.back();
            vPending.pop_back();
            vPending.insert(vPending.end(), pNode->Children().begin(), pNode->Children().end());
            if (!pNode->HasContent())
                continue; // no rows at all
            WString strText;
            pNode->CollectText(strText, false, 0);
            std::uint32_t nBreaks = 0;
            // Steps over a whole break at once, so a break of more than one character counts as
            // one. Otherwise it moves on by a single character.
            for (std::size_t i = 0; i < strText.size();) {
                const std::size_t nBreak = LineBreakLength(strText, i);
                nBreaks += nBreak ? 1 : 0;
                i += nBreak ? nBreak : 1;
            }
            nMultiLine += nBreaks ? 1 : 0;
            // Breaks separate rows, so there is one row more than breaks: "a\nb" has 1 break and 2
            // rows, and a break at the very end adds an empty last row.
            EXPECT_EQ(pNode->Composition()->Length(), nBreaks + 1) << "node " << pNode->Id();
        }
    }
    // Texts of a single line pass the row check trivially, so enough texts with breaks must have
    // been seen for the test to mean something.
    EXPECT_GT(nMultiLine, 10);
}

TEST(InteropMaps, DamagedTextsComeInAsFreeMindShowsThem)
{
    // With bExpected true, at least one node must match. With false the predicate describes a sign
    // of damage, and no node of the map may match it.
    struct Case {
        const char* pszFile;
        const char* pszWhat;
        std::function<bool(const WString&)> matches;
        bool bExpected;
    } cases[] = {
        {"freemind-0.8.0beta5_flash-index_nul-charref.mm", "the text after the U+0000 reference is whole",
         [](const WString& s) { return s == u"error in ApplyPatternAction"; }, true},
        {"freeplane-1.9.8_exam-notes_2148-nodes_nbsp-entity.mm", "no text shows the entity's letters",
         [](const WString& s) { return s.find(u"nbsp;") != WString::npos; }, false},
        {"freemind-0.9.0_user-guide_ru_not-utf8-crlf.mm", "Windows-1251 rich text is Russian",
         [](const WString& s) {
             return s.find(u"\u0414\u043b\u044f \u0441\u0441\u044b\u043b\u043a\u0438") != WString::npos;
         },
         true},
        {"freemind-0.9.0_user-guide_ru_not-utf8-crlf.mm", "no replacement characters",
         [](const WString& s) { return s.find(u'\ufffd') != WString::npos; }, false},
        {"freeplane-1.11.1_pester-notes_raw-utf8-emoji.mm", "characters beyond the BMP",
         [](const WString& s) { return s.find(u"\U0001F34E") != WString::npos; }, true},
        {"freemind-mmx-1.0.0_git-notes_zh_utf8-decl.mm", "Chinese text",
         [](const WString& s) { return s.find(u"\u4e2d") != WString::npos || s.find(u"\u7684") != WString::npos; },
         true},
    };
    for (const Case& c : cases) {
        MapDocument map;
        FreemindExportImport format;
        // A failed import ends the test, since an empty outline would satisfy the cases that
        // expect no match.
        ASSERT_TRUE(format.ImportFile((kInterop / "freemind" / c.pszFile).c_str(), &map.document)) << c.pszFile;
        const Outline outline = OutlineOf(map.document);
        const bool bFound =
            std::any_of(outline.begin(), outline.end(), [&](const auto& node) { return c.matches(node.second); });
        EXPECT_EQ(c.bExpected, bFound) << c.pszFile << ": " << c.pszWhat;
    }
}

TEST(InteropMaps, ExportToValidFreeMindFilesThatImportToTheSameTree)
{
    for (const auto& file : MapFiles()) {
        SCOPED_TRACE(file.filename().string());
        MapDocument map;
        FreemindExportImport format;
        ASSERT_TRUE(format.ImportFile(file.c_str(), &map.document));
        const std::string strXml = ExportBytes(format, map.document);
        std::string strReport;
        // A rejection by the schema does not stop the test, so the same run also shows whether the
        // file can still be imported.
        EXPECT_TRUE(SchemaAccepts(strXml, file.filename().string(), strReport)) << strReport;

        MapDocument again;
        ASSERT_TRUE(ImportBytes(format, strXml, again.document));
        EXPECT_EQ(OutlineOf(map.document), OutlineOf(again.document));
        // The bytes are compared with the node IDs included. Both documents come from an import,
        // so the IDs given to their nodes must agree too.
        EXPECT_EQ(strXml, ExportBytes(format, again.document));
    }
}
