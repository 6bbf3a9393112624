/*
 * Writes a document as an OPML outline and reads such a file back. Writing walks the nodes once,
 * builds the XML in memory and hands it to the stream only after every text has been encoded.
 * Reading parses the whole input, chooses the code page, gathers the outline elements into an
 * OutlineTree and leaves making the nodes to its Build, so a file refused earlier changes no node.
 * The code page has to be set before the first text is decoded.
 */
#include "formats/OpmlFormat.h"

#include "base/Assert.h"
#include "formats/NoteMarkup.h"
#include "formats/Outline.h"
#include "formats/ProgressCount.h"
#include "formats/XmlInput.h"
#include "formats/XmlOutput.h"
#include "formats/XmlText.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::Savric {

bool OpmlFormat::Export(std::ostream& out, Document* pDocument)
{
    ICharacterConverter* pConverter = WritingConverter(pDocument);
    if (!pConverter)
        return false;
    // The outline elements sit two levels deep: opml, body.
    constexpr int nBodyIndent = 4;
    // Stays false once a text fails to encode. EncodeText stands left of the && so that it still
    // runs for the texts after a failure, and the walk needs no early exit.
    bool bOk = true;
    auto utf8 = [&](const WString& strText) {
        std::string strBytes;
        bOk = EncodeText(pConverter, strText, strBytes) && bOk;
        return strBytes;
    };

    XmlStreamWriter writer;
    writer.Declaration("1.0", "utf-8");
    writer.NewLine(0);
    writer.Start("opml");
    writer.Attribute("version", "2.0");
    writer.EndStart(true);
    writer.NewLine(2);
    writer.Start("head");
    writer.EndStart(true);
    writer.NewLine(4);
    writer.Start("title");
    writer.EndStart(true);
    // Without roots the title stays empty. SplitLines gives at least one line, so front() is valid
    // for an empty node text too.
    if (!pDocument->Roots().empty())
        writer.Characters(utf8(SplitLines(NodeText(pDocument->Roots().front())).front()));
    writer.End("title");
    writer.NewLine(2);
    writer.End("head");
    writer.NewLine(2);
    writer.Start("body");
    writer.EndStart(true);
    ProgressCount count(progress_, NodesToCount(*pDocument, progress_));
    WalkOutline(
        *pDocument,
        [&](Node* pNode, int nDepth) {
            count.Step();
            // A root at depth 0 is indented by 4 and a node at depth 2 by 8.
            writer.NewLine(nBodyIndent + 2 * nDepth);
            writer.Start("outline");
            writer.Attribute("text", utf8(NodeText(pNode)));
            // Outliners hold a note as plain text.
            if (pNode->HasNote())
                writer.Attribute("_note", utf8(NotePlainText(pNode->Note())));
            writer.EndStart(pNode->HasChildren());
        },
        [&](Node* pNode, int nDepth) {
            // A leaf was already finished when it was entered, so only nodes with children get an
            // end tag here. This test must match the one passed to EndStart, or the tags no longer
            // pair up.
            if (!pNode->HasChildren())
                return;
            writer.NewLine(nBodyIndent + 2 * nDepth);
            writer.End("outline");
        });
    writer.NewLine(2);
    writer.End("body");
    writer.NewLine(0);
    writer.End("opml");
    writer.NewLine(0);
    // Tested before the stream is touched, so a text that failed to encode leaves no partial
    // outline behind.
    if (!bOk)
        return false;
    out << writer.Text();
    count.Finish();
    return static_cast<bool>(out);
}

namespace {

// The code page the file's declaration names (UTF-8 without one).
void SelectDeclaredCodePage(const TiXmlDocument& xml, ICharacterConverter* pConverter)
{
    // The default goes first because the converter belongs to the document and may still hold
    // another code page. The loop runs over all top-level nodes, so the last encoding found is the
    // one that stays.
    pConverter->SetCodePage("utf-8");
    for (const TiXmlNode* pNode = xml.FirstChild(); pNode; pNode = pNode->NextSibling())
        if (const char* pszEncoding = DeclarationEncoding(pNode))
            pConverter->SetCodePage(CodePageForDeclaration(pszEncoding));
}

WString AttributeText(const TiXmlElement* pElement, const char* pszName, ICharacterConverter* pConverter)
{
    // A missing attribute reads as an empty text, so an outline element without one still becomes
    // an entry and its children keep their place.
    const char* pszValue = pElement->Attribute(pszName);
    return pszValue ? DecodeText(pConverter, pszValue) : WString();
}

} // namespace

bool OpmlFormat::Import(std::istream& in, Document* pDocument)
{
    strError_.clear();
    if (!SAVRIC_CHECK(pDocument) || !SAVRIC_CHECK(pDocument->Converter()))
        return false;
    ICharacterConverter* pConverter = pDocument->Converter();
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string strBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TiXmlDocument xml;
    ImportProblem problem;
    if (!ParseXml(strBytes, xml, problem)) {
        strError_ =
            "the file is not well-formed XML: " + problem.strReason + " (line " + std::to_string(problem.nLine) + ")";
        return false;
    }
    const TiXmlElement* pOpml = xml.RootElement();
    const TiXmlElement* pBody = pOpml ? pOpml->FirstChildElement("body") : nullptr;
    // The element name is compared exactly, so a root element in capitals is refused.
    if (!pOpml || pOpml->ValueStr() != "opml" || !pBody) {
        strError_ = "the file is no OPML outline (no opml element with a body)";
        return false;
    }
    SelectDeclaredCodePage(xml, pConverter);
    // Remains empty when the head, the title or its text is missing.
    WString strTitle;
    if (const TiXmlElement* pHead = pOpml->FirstChildElement("head"))
        if (const TiXmlElement* pTitle = pHead->FirstChildElement("title"))
            if (const char* pszTitle = pTitle->GetText())
                strTitle = DecodeText(pConverter, pszTitle);

    // Outline elements nest as the map; a walk with its own stack reads any depth.
    OutlineTree tree;
    // Each element waits with the index of its parent's entry; the back of the vector is read
    // next.
    std::vector<std::pair<const TiXmlElement*, std::size_t>> vPending;
    auto pushChildren = [&](const TiXmlElement* pParent, std::size_t nEntry) {
        const std::size_t nFirst = vPending.size();
        for (const TiXmlElement* pChild = pParent->FirstChildElement("outline"); pChild;
             pChild = pChild->NextSiblingElement("outline"))
            vPending.emplace_back(pChild, nEntry);
        // Children pushed as A, B, C are turned to C, B, A, so A is taken first and its own
        // children land above B. Entries therefore arrive in document order, each parent before
        // its children, as Build requires.
        std::reverse(vPending.begin() + static_cast<std::ptrdiff_t>(nFirst), vPending.end());
    };
    pushChildren(pBody, OutlineTree::kTop);
    while (!vPending.empty()) {
        // The pair is copied, not referenced, because pop_back and the pushes below would
        // invalidate a reference into the vector.
        const auto [pElement, nParent] = vPending.back();
        vPending.pop_back();
        const std::size_t nEntry = tree.Add(nParent, AttributeText(pElement, "text", pConverter));
        tree.SetNote(nEntry, NoteFromPlainText(AttributeText(pElement, "_note", pConverter)));
        pushChildren(pElement, nEntry);
    }
    return tree.Build(pDocument, strTitle, strError_, progress_);
}

} // namespace Quenmar::Savric
