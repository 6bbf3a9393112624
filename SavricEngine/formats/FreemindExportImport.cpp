#include "formats/FreemindExportImport.h"

#include "base/Assert.h"
#include "base/Utf.h"
#include "formats/ICharacterConverter.h"
#include "formats/RichText.h"
#include "formats/XmlInput.h"
#include "formats/XmlOutput.h"
#include "formats/XmlText.h"
#include "model/Document.h"
#include "model/Node.h"

#include <tinyxml.h>

#include <iostream>
#include <string>
#include <string_view>

namespace Quenmar::Savric {

namespace {

// Writes the node element of pGlyph and its subtree. FreeMind's IDs are XML
// names, which cannot start with a digit.
bool WriteNode(XmlStreamWriter& writer, Node* pGlyph, ICharacterConverter* pConverter)
{
    WString strText;
    pGlyph->CollectText(strText, false, 0);
    std::string strBytes;
    if (!EncodeText(pConverter, WithLineFeeds(strText), strBytes)) {
        std::cerr << "Error: Failed to convert the text of node " << pGlyph->Id() << " to UTF-8" << std::endl;
        return false;
    }
    writer.Start("node");
    writer.Attribute("ID", "ID_" + std::to_string(pGlyph->Id()));
    writer.Attribute("TEXT", strBytes);
    writer.EndStart(pGlyph->HasChildren());
    for (Node* pChild : pGlyph->Children())
        if (!WriteNode(writer, pChild, pConverter))
            return false;
    if (pGlyph->HasChildren())
        writer.End("node");
    return true;
}

// Rich texts are padded with spaces and no-break spaces that show as nothing.
WString Trimmed(const WString& strText)
{
    const WChar* pszSpace = u" \t\n\r\u00a0";
    const std::size_t nFirst = strText.find_first_not_of(pszSpace);
    if (nFirst == WString::npos)
        return WString();
    return strText.substr(nFirst, strText.find_last_not_of(pszSpace) + 1 - nFirst);
}

bool ImportParsed(const TiXmlDocument& xml, Document* pDocument, ICharacterConverter* pConverter)
{
    WalkMapElements(xml, pConverter, [&](const TiXmlElement* pElement, Node* pParent) -> Node* {
        if (pElement->ValueStr() != "node")
            return pParent;
        Node* pNode = pParent ? pDocument->NewNode(pParent) : pDocument->Root();
        if (!pNode)
            return pParent;
        std::string strRich;
        if (const char* pszText = pElement->Attribute("TEXT"))
            pDocument->ReplaceText(pNode, DecodeText(pConverter, pszText));
        else if (RichContentText(pElement, strRich))
            pDocument->ReplaceText(pNode, Trimmed(DecodeText(pConverter, strRich.c_str())));
        return pNode;
    });
    return true;
}

constexpr const char* kSource = "FreeMind map";

// All the reader takes from a node element's attributes; FreeMind's files
// carry several more on every node (ID, CREATED, MODIFIED, POSITION, ...),
// which are left out before parsing.
constexpr std::string_view kNodeAttributesRead[] = {"TEXT"};
constexpr KeptAttributes kKept{"node", kNodeAttributesRead};

} // namespace

bool FreemindExportImport::Import(std::istream& in, Document* pDocument)
{
    return ImportXmlStream(in, pDocument, kSource, ImportParsed, &kKept);
}

bool FreemindExportImport::ImportFile(const char* pszFile, Document* pDocument)
{
    return ImportXmlFile(pszFile, pDocument, ImportParsed, &kKept);
}

bool FreemindExportImport::Export(std::ostream& out, Document* pDocument)
{
    ICharacterConverter* pConverter = WritingConverter(pDocument);
    if (!pConverter)
        return false;
    return WriteMap(out, *pDocument, {{"version", kVersion}},
                    [&](XmlStreamWriter& writer, Node* pRoot) { return WriteNode(writer, pRoot, pConverter); });
}

bool FreemindExportImport::ExportSubtree(std::ostream& out, Document* pDocument, Node* pGlyph)
{
    if (!SAVRIC_CHECK(pDocument) || !SAVRIC_CHECK(pGlyph))
        return false;
    ICharacterConverter* pConverter = WritingConverter(pDocument);
    if (!pConverter)
        return false;
    return WriteSubtree(out, [&](XmlStreamWriter& writer) { return WriteNode(writer, pGlyph, pConverter); });
}

} // namespace Quenmar::Savric
