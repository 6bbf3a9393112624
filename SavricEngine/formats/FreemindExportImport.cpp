#include "formats/FreemindExportImport.h"

#include "base/Assert.h"
#include "base/Types.h"
#include "base/Utf.h"
#include "formats/FreemindIcons.h"
#include "formats/ICharacterConverter.h"
#include "formats/NoteXml.h"
#include "formats/ProgressCount.h"
#include "formats/RichText.h"
#include "formats/TextsAhead.h"
#include "formats/XmlInput.h"
#include "formats/XmlOutput.h"
#include "formats/XmlText.h"
#include "model/Document.h"
#include "model/Node.h"
#include "model/TreeWalk.h"

#include <tinyxml.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quenmar::Savric {

namespace {

constexpr Color kOpaqueBlack = 0xFF000000;
constexpr Color kOpaqueWhite = 0xFFFFFFFF;
constexpr int kBold = 1;
constexpr int kItalic = 2;
constexpr long kMaxFontSize = 255;

// The format FreeMind gives a whole node: its first character's, or the
// node's own font when it has no text.
FontSpec NodeFormat(const Node* pGlyph)
{
    FontSpec font = pGlyph->Font();
    if (const Character* pChar = pGlyph->FirstCharacter()) {
        WString strFamily;
        if (pGlyph->GetDocument() && pGlyph->GetDocument()->FontFamily(pChar->FontFamily(), strFamily))
            font.family = strFamily;
        font.height = static_cast<std::uint8_t>(pChar->FontHeight() & 0xFF);
        font.style = static_cast<std::uint8_t>(pChar->Style() & 0xFF);
        font.color = pChar->GetColor();
        font.backColor = pChar->BackColor();
    }
    return font;
}

// FreeMind's colours: "#rrggbb", opaque.
std::string ColorText(Color color)
{
    char szText[8];
    std::snprintf(szText, sizeof szText, "#%06x", static_cast<unsigned>(color & 0xFFFFFF));
    return szText;
}

bool ParseColor(const char* pszValue, Color& color)
{
    if (!pszValue || pszValue[0] != '#' || std::strlen(pszValue) != 7)
        return false;
    for (int i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(pszValue[i])))
            return false;
    color = 0xFF000000 | static_cast<Color>(std::strtoul(pszValue + 1, nullptr, 16));
    return true;
}

// A rich content element of the given type ("NOTE", "NODE"): an XHTML
// document whose body the callback writes.
template <typename WriteBody> void WriteRichContent(XmlStreamWriter& writer, const char* pszType, WriteBody writeBody)
{
    writer.Start("richcontent");
    writer.Attribute("TYPE", pszType);
    writer.EndStart(true);
    writer.Start("html");
    writer.EndStart(true);
    writer.Start("head");
    writer.EndStart(false);
    writer.Start("body");
    writer.EndStart(true);
    writeBody();
    writer.End("body");
    writer.End("html");
    writer.End("richcontent");
}

// The note as FreeMind 0.9 and later hold it: XHTML in a rich content element.
bool WriteNote(XmlStreamWriter& writer, const Node* pGlyph, ICharacterConverter* pConverter)
{
    bool bOk = false;
    WriteRichContent(writer, "NOTE", [&] { bOk = WriteNoteElements(writer, pConverter, pGlyph->Note()); });
    return bOk;
}

// The end tags of the elements an HTML text leaves open, innermost first:
// FreeMind 0.8 often ends its HTML texts early ("<html><img src=...>").
// Void elements need none; the repair pass closes them.
std::string MissingEndTags(std::string_view html)
{
    static constexpr std::string_view kVoid[] = {"img",  "br",  "hr",   "input", "meta",
                                                 "link", "col", "area", "base",  "wbr"};
    std::vector<std::string> vOpen; // as written; compared without case
    for (std::size_t nAt = html.find('<'); nAt != std::string_view::npos; nAt = html.find('<', nAt + 1)) {
        const std::size_t nEnd = html.find('>', nAt);
        if (nEnd == std::string_view::npos)
            break;
        std::string_view tag = html.substr(nAt + 1, nEnd - nAt - 1);
        nAt = nEnd;
        if (tag.empty() || tag.front() == '!' || tag.front() == '?' || tag.back() == '/')
            continue;
        const bool bEnd = tag.front() == '/';
        if (bEnd)
            tag.remove_prefix(1);
        const std::string_view name = tag.substr(0, tag.find_first_of(" \t\r\n"));
        const auto Same = [name](std::string_view other) {
            return other.size() == name.size() && strncasecmp(other.data(), name.data(), name.size()) == 0;
        };
        if (!bEnd) {
            if (std::none_of(std::begin(kVoid), std::end(kVoid), Same))
                vOpen.emplace_back(name);
            continue;
        }
        const auto it = std::find_if(vOpen.rbegin(), vOpen.rend(), [&](const std::string& open) { return Same(open); });
        if (it != vOpen.rend())
            vOpen.erase(std::next(it).base(), vOpen.end());
    }
    std::string strTags;
    for (auto it = vOpen.rbegin(); it != vOpen.rend(); ++it)
        strTags += "</" + *it + ">";
    return strTags;
}

// Whether FreeMind takes a TEXT attribute for an HTML document: it begins
// with "<html", in any case, after white space.
bool IsHtmlText(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    return text.size() >= 5 && strncasecmp(text.data(), "<html", 5) == 0;
}

// A plain text that FreeMind would take for HTML, as rich content that shows
// it: one paragraph, its lines separated by line breaks.
void WriteTextAsRichContent(XmlStreamWriter& writer, std::string_view text)
{
    WriteRichContent(writer, "NODE", [&] {
        writer.Start("p");
        writer.EndStart(true);
        for (std::size_t nLine = 0;;) {
            const std::size_t nEnd = text.find('\n', nLine);
            writer.Characters(text.substr(nLine, nEnd - nLine));
            if (nEnd == std::string_view::npos)
                break;
            writer.Start("br");
            writer.EndStart(false);
            nLine = nEnd + 1;
        }
        writer.End("p");
    });
}

// FreeMind 0.8 keeps a formatted text as a whole HTML document in the TEXT
// attribute. Such a text is read as rich content is, into the text it
// shows (strText, in the file's encoding); false for any other text, and
// for HTML that cannot be read, which then stays as it is.
bool HtmlTextAttribute(const char* pszText, std::string& strText)
{
    std::string_view text(pszText);
    if (!IsHtmlText(text))
        return false;
    text.remove_prefix(text.find_first_not_of(" \t\r\n"));
    TiXmlDocument xml;
    ImportProblem problem;
    const std::string strWrapped =
        "<node><richcontent TYPE=\"NODE\">" + std::string(text) + MissingEndTags(text) + "</richcontent></node>";
    return ParseXml(strWrapped, xml, problem, nullptr) && RichContentText(xml.RootElement(), strText);
}

// Writes the start of pGlyph's node element: its attributes and, for a node
// whose look the user set, its font. Answers whether the element has content.
bool WriteNodeStart(XmlStreamWriter& writer, Node* pGlyph, ICharacterConverter* pConverter, bool& bFailed)
{
    WString strText;
    pGlyph->CollectText(strText, false, 0);
    std::string strBytes;
    const bool bStyled = pGlyph->StyleChanges() > 0;
    const FontSpec font = NodeFormat(pGlyph);
    std::string strFamily;
    std::string strLink;
    if (!EncodeText(pConverter, WithLineFeeds(strText), strBytes) ||
        (bStyled && !EncodeText(pConverter, font.family, strFamily)) ||
        !EncodeText(pConverter, pGlyph->Link(), strLink)) {
        std::cerr << "Error: Failed to convert the text of node " << pGlyph->Id() << " to UTF-8" << std::endl;
        bFailed = true;
        return false;
    }
    writer.Start("node");
    writer.Attribute("ID", "ID_" + std::to_string(pGlyph->Id()));
    const bool bHtmlLike = IsHtmlText(strBytes);
    if (!bHtmlLike)
        writer.Attribute("TEXT", strBytes);
    if (pGlyph->IsFolded() && pGlyph->HasChildren())
        writer.Attribute("FOLDED", "true");
    if (const Node* pParent = pGlyph->Parent(); pParent && !pParent->Parent())
        writer.Attribute("POSITION", pGlyph->PlacedSide() == BranchSide::Left ? "left" : "right");
    if (bStyled && font.color != kOpaqueBlack)
        writer.Attribute("COLOR", ColorText(font.color));
    if (bStyled && ShowsTextBackground(font.backColor, font.color))
        writer.Attribute("BACKGROUND_COLOR", ColorText(font.backColor));
    if (!strLink.empty())
        writer.Attribute("LINK", strLink);
    const bool bHasContent =
        bStyled || bHtmlLike || pGlyph->HasChildren() || !pGlyph->Icons().empty() || pGlyph->HasNote();
    writer.EndStart(bHasContent);
    for (const WString& strIcon : pGlyph->Icons()) {
        std::string strName;
        if (!EncodeText(pConverter, FreemindIconName(strIcon), strName))
            continue;
        writer.Start("icon");
        writer.Attribute("BUILTIN", strName);
        writer.EndStart(false);
    }
    if (bStyled && !strFamily.empty()) {
        writer.Start("font");
        writer.Attribute("NAME", strFamily);
        writer.Attribute("SIZE", font.height);
        if (font.style & kBold)
            writer.Attribute("BOLD", "true");
        if (font.style & kItalic)
            writer.Attribute("ITALIC", "true");
        writer.EndStart(false);
    }
    if (bHtmlLike)
        WriteTextAsRichContent(writer, strBytes);
    if (pGlyph->HasNote() && !WriteNote(writer, pGlyph, pConverter)) {
        std::cerr << "Error: Failed to convert the note of node " << pGlyph->Id() << " to UTF-8" << std::endl;
        bFailed = true;
    }
    return bHasContent;
}

// Writes the node element of pGlyph and its subtree, walking the tree
// without recursion, and counts each node in pCount (may be null). FreeMind's
// IDs are XML names, which cannot start with a digit.
bool WriteNode(XmlStreamWriter& writer, Node* pGlyph, ICharacterConverter* pConverter, ProgressCount* pCount)
{
    bool bFailed = false;
    std::vector<bool> vOpen; // per open element: whether it has content
    WalkTree(
        pGlyph,
        [&](Node* pNode, int) {
            if (pCount)
                pCount->Step();
            vOpen.push_back(WriteNodeStart(writer, pNode, pConverter, bFailed));
            return bFailed ? WalkStep::Stop : WalkStep::Descend;
        },
        [&](Node*, int) {
            if (vOpen.back())
                writer.End("node");
            vOpen.pop_back();
        });
    return !bFailed;
}

// Gives the node's text and font the format, and marks the node's look as
// set, so that exports keep it.
void ApplyFormat(Document* pDocument, Node* pNode, const FontSpec& font)
{
    pDocument->ApplyFont(pNode, font.family, font.height, font.style, font.color, font.backColor);
    pNode->RaiseStyleChanges();
}

// The attributes of a node element the reader takes, found in one pass over
// them (null for those not given): a map has many node elements.
struct NodeAttributes {
    const char* pszColor = nullptr;
    const char* pszBackColor = nullptr;
    const char* pszPosition = nullptr;
    const char* pszFolded = nullptr;
    const char* pszId = nullptr;
    const char* pszLink = nullptr;

    explicit NodeAttributes(const TiXmlElement* pElement)
    {
        for (const TiXmlAttribute* pAttribute = pElement->FirstAttribute(); pAttribute;
             pAttribute = pAttribute->Next()) {
            const std::string_view name = pAttribute->Name();
            const char* pszValue = pAttribute->Value();
            if (name == "COLOR")
                pszColor = pszValue;
            else if (name == "BACKGROUND_COLOR")
                pszBackColor = pszValue;
            else if (name == "POSITION")
                pszPosition = pszValue;
            else if (name == "FOLDED")
                pszFolded = pszValue;
            else if (name == "ID")
                pszId = pszValue;
            else if (name == "LINK")
                pszLink = pszValue;
        }
    }
};

// A node's colours as FreeMind has them: without COLOR the text is black,
// without BACKGROUND_COLOR it has none (white). True when either is given.
bool ReadColors(const NodeAttributes& attributes, FontSpec& font)
{
    const bool bColor = ParseColor(attributes.pszColor, font.color);
    const bool bBackColor = ParseColor(attributes.pszBackColor, font.backColor);
    if (!bColor)
        font.color = kOpaqueBlack;
    if (!bBackColor)
        font.backColor = kOpaqueWhite;
    return bColor || bBackColor;
}

// The colours of a node element; its font element adds the rest of its look.
void ReadNodeColors(const NodeAttributes& attributes, Document* pDocument, Node* pNode)
{
    FontSpec font = NodeFormat(pNode);
    if (ReadColors(attributes, font))
        ApplyFormat(pDocument, pNode, font);
}

void ReadFont(const TiXmlElement* pElement, Document* pDocument, Node* pNode, ICharacterConverter* pConverter)
{
    FontSpec font = NodeFormat(pNode);
    if (const TiXmlElement* pNodeElement = pElement->Parent() ? pElement->Parent()->ToElement() : nullptr)
        ReadColors(NodeAttributes(pNodeElement), font);
    if (const char* pszName = pElement->Attribute("NAME"); pszName && *pszName)
        font.family = DecodeText(pConverter, pszName);
    if (const char* pszSize = pElement->Attribute("SIZE")) {
        const long nSize = std::strtol(pszSize, nullptr, 10);
        if (nSize > 0 && nSize <= kMaxFontSize)
            font.height = static_cast<std::uint8_t>(nSize);
    }
    const auto IsTrue = [&](const char* pszName) {
        const char* pszValue = pElement->Attribute(pszName);
        return pszValue && std::strcmp(pszValue, "true") == 0;
    };
    font.style = static_cast<std::uint8_t>((font.style & ~(kBold | kItalic)) | (IsTrue("BOLD") ? kBold : 0) |
                                           (IsTrue("ITALIC") ? kItalic : 0));
    ApplyFormat(pDocument, pNode, font);
}

// FreeMind writes left and right; Freeplane also top_or_left and bottom_or_right.
void ReadPosition(const char* pszPosition, Node* pNode)
{
    if (!pszPosition)
        return;
    const std::string_view position = pszPosition;
    if (position == "left" || position == "top_or_left")
        pNode->SetSide(BranchSide::Left);
    else if (position == "right" || position == "bottom_or_right")
        pNode->SetSide(BranchSide::Right);
}

void AddIcon(Node* pNode, WString strIcon)
{
    NodeMarks marks = pNode->Marks();
    marks.vIcons.push_back(std::move(strIcon));
    pNode->SetMarks(std::move(marks));
}

// The IDs the file gives its nodes, kept apart from the XML, which goes
// piece by piece as the map is built.
struct NodeIds {
    std::string strIds;                                // each followed by a zero
    std::vector<std::pair<std::size_t, Node*>> vNodes; // where each node's ID starts

    void Add(const char* pszId, Node* pNode)
    {
        vNodes.emplace_back(strIds.size(), pNode);
        strIds.append(pszId, std::strlen(pszId) + 1);
    }
};

// Links to nodes of the file name them by the file's IDs; the imported nodes
// have ids of their own, which the links take. Links to IDs the file does
// not hold stay as they are (and show as broken). The IDs are looked up only
// when some link needs them: most maps have none.
void RelinkNodes(const std::vector<Node*>& vLinked, const NodeIds& ids)
{
    if (vLinked.empty())
        return;
    std::unordered_map<std::string_view, Node*> byId;
    for (const auto& [nAt, pNode] : ids.vNodes)
        byId.emplace(ids.strIds.c_str() + nAt, pNode);
    for (Node* pNode : vLinked) {
        const WString& strLink = pNode->Link();
        const std::string strId(strLink.begin() + 1, strLink.end());
        const auto it = byId.find(strId);
        if (it == byId.end())
            continue;
        NodeMarks marks = pNode->Marks();
        marks.strLink = NodeLink(it->second->Id());
        pNode->SetMarks(std::move(marks));
    }
}

void ReadLink(const char* pszLink, Node* pNode, ICharacterConverter* pConverter, std::vector<Node*>& vNodeLinks)
{
    if (!pszLink || !*pszLink)
        return;
    NodeMarks marks = pNode->Marks();
    marks.strLink = DecodeText(pConverter, pszLink);
    const bool bNodeLink = marks.strLink[0] == u'#' &&
                           std::all_of(marks.strLink.begin(), marks.strLink.end(), [](char16_t c) { return c < 0x80; });
    pNode->SetMarks(std::move(marks));
    if (bNodeLink)
        vNodeLinks.push_back(pNode);
}

// The text a node element gives its node: its TEXT attribute, or the text
// of its HTML (in TEXT or in its rich content); false for none.
bool NodeElementText(const TiXmlElement* pElement, ICharacterConverter* pConverter, WString& strText)
{
    std::string strRich;
    if (const char* pszText = pElement->Attribute("TEXT"); pszText && !HtmlTextAttribute(pszText, strRich))
        strText = DecodeText(pConverter, pszText);
    else if (pszText || RichContentText(pElement, strRich))
        strText = TrimmedRichText(DecodeText(pConverter, strRich.c_str()));
    else
        return false;
    return true;
}

bool ImportParsed(XmlPieces& xml, Document* pDocument, ICharacterConverter* pConverter, const ImportProgress& progress)
{
    TextsAhead textsAhead(xml, pDocument->Bounds(), [pConverter](const TiXmlElement* pElement, WString& strText) {
        return NodeElementText(pElement, pConverter, strText);
    });
    // Folded once the tree is complete: adding a child unfolds a node.
    std::vector<Node*> vFolded;
    std::vector<Node*> vNodeLinks;
    NodeIds ids;
    const bool bRead = WalkMapElements(
        xml, pConverter,
        [&](const TiXmlElement* pElement, Node* pParent) -> Node* {
            if (pElement->ValueStr() == "font") {
                // A node's own font, not HTML's font element in its rich content.
                const TiXmlElement* pOwner = pElement->Parent() ? pElement->Parent()->ToElement() : nullptr;
                if (pParent && pOwner && pOwner->ValueStr() == "node")
                    ReadFont(pElement, pDocument, pParent, pConverter);
                return pParent;
            }
            if (pElement->ValueStr() == "icon") {
                // A node's own icon, not one of Freeplane's styles held in a hook of the root.
                const TiXmlElement* pOwner = pElement->Parent() ? pElement->Parent()->ToElement() : nullptr;
                const char* pszName = pElement->Attribute("BUILTIN");
                if (pParent && pOwner && pOwner->ValueStr() == "node" && pszName && *pszName)
                    AddIcon(pParent, IconFromFreemind(DecodeText(pConverter, pszName)));
                return pParent;
            }
            if (pElement->ValueStr() != "node")
                return pParent;
            Node* pNode = pParent ? pDocument->NewNode(pParent) : pDocument->Root();
            textsAhead.Made(pNode);
            if (!pNode)
                return pParent;
            if (WString strText; textsAhead.Text(pElement, strText))
                pDocument->ReplaceText(pNode, strText);
            const NodeAttributes attributes(pElement);
            ReadNodeColors(attributes, pDocument, pNode);
            if (WString strNote; ReadFreemindNote(pElement, pConverter, strNote))
                pNode->SetNote(std::move(strNote));
            if (pParent && pDocument->IsRoot(pParent))
                ReadPosition(attributes.pszPosition, pNode);
            if (attributes.pszFolded && std::strcmp(attributes.pszFolded, "true") == 0)
                vFolded.push_back(pNode);
            if (attributes.pszId && *attributes.pszId)
                ids.Add(attributes.pszId, pNode);
            ReadLink(attributes.pszLink, pNode, pConverter, vNodeLinks);
            return pNode;
        },
        progress);
    if (!bRead)
        return false;
    for (Node* pNode : vFolded)
        pNode->SetFolded(true);
    RelinkNodes(vNodeLinks, ids);
    return true;
}

// All the reader takes from a node element's attributes; FreeMind's files
// carry several more on every node (CREATED, MODIFIED, ...), which are left
// out before parsing.
constexpr std::string_view kNodeAttributesRead[] = {"TEXT", "FOLDED", "POSITION", "COLOR", "BACKGROUND_COLOR",
                                                    "LINK", "ID"};
constexpr KeptAttributes kKept{"node", kNodeAttributesRead};

} // namespace

bool FreemindExportImport::Import(std::istream& in, Document* pDocument, ImportProblem* pProblem)
{
    return ImportXmlStream(in, pDocument, ImportParsed, pProblem, &kKept, progress_);
}

bool FreemindExportImport::ImportBytes(std::string_view bytes, Document* pDocument, ImportProblem* pProblem)
{
    return ImportXml(bytes, pDocument, ImportParsed, pProblem, &kKept, progress_);
}

bool FreemindExportImport::ImportFile(const char* pszFile, Document* pDocument, ImportProblem* pProblem)
{
    return ImportXmlFile(pszFile, pDocument, ImportParsed, pProblem, &kKept);
}

// Without an XML declaration, as FreeMind writes its maps: Freeplane knows
// the program that wrote a file by how the file begins (<map version="0.8),
// and asks about any other beginning.
bool FreemindExportImport::Export(std::ostream& out, Document* pDocument)
{
    ICharacterConverter* pConverter = WritingConverter(pDocument);
    if (!pConverter)
        return false;
    ProgressCount count(progress_, NodesToCount(*pDocument, progress_));
    const bool bWritten = WriteMap(
        out, *pDocument, {{"version", kVersion}},
        [&](XmlStreamWriter& writer, Node* pRoot) { return WriteNode(writer, pRoot, pConverter, &count); }, false);
    count.Finish();
    return bWritten;
}

bool FreemindExportImport::ExportSubtree(std::ostream& out, Document* pDocument, Node* pGlyph)
{
    if (!SAVRIC_CHECK(pDocument) || !SAVRIC_CHECK(pGlyph))
        return false;
    ICharacterConverter* pConverter = WritingConverter(pDocument);
    if (!pConverter)
        return false;
    return WriteSubtree(out, [&](XmlStreamWriter& writer) { return WriteNode(writer, pGlyph, pConverter, nullptr); });
}

} // namespace Quenmar::Savric
