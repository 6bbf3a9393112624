#include "formats/FreemindExportImport.h"

#include "base/Assert.h"
#include "formats/ICharacterConverter.h"
#include "formats/RichText.h"
#include "formats/XmlInput.h"
#include "formats/XmlText.h"
#include "model/Document.h"
#include "model/Node.h"

#include <tinyxml.h>

#include <iostream>
#include <iterator>
#include <memory>
#include <string>

namespace Quenmar::Savric {

namespace {

// Appends the node element of pGlyph and its subtree under pParentElement.
// FreeMind's IDs are XML names, which cannot start with a digit.
bool AppendNode(TiXmlNode* pParentElement, Node* pGlyph, ICharacterConverter* pConverter)
{
    WString strText;
    pGlyph->CollectText(strText, false, 0);
    std::string strBytes;
    if (!EncodeText(pConverter, strText, strBytes)) {
        std::cerr << "Error: Failed to convert the text of node " << pGlyph->Id() << " to UTF-8" << std::endl;
        return false;
    }
    auto pElement = std::make_unique<TiXmlElement>("node");
    pElement->SetAttribute("ID", "ID_" + std::to_string(pGlyph->Id()));
    pElement->SetAttribute("TEXT", strBytes);
    TiXmlNode* pAppended = pParentElement->LinkEndChild(pElement.release());
    for (Node* pChild : pGlyph->Children())
        if (!AppendNode(pAppended, pChild, pConverter))
            return false;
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
    pConverter->SetCodePage("utf-8");
    WalkXml(&xml, nullptr, [&](const TiXmlNode* pXml, Node* pParent) -> Node* {
        if (pXml->Type() == TiXmlNode::TINYXML_DECLARATION) {
            pConverter->SetCodePage(CodePageForDeclaration(DeclarationEncoding(pXml)));
            return pParent;
        }
        const TiXmlElement* pElement = pXml->ToElement();
        if (!pElement || pElement->ValueStr() != "node")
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

bool ImportBytes(const std::string& strBytes, Document* pDocument, const std::string& strSource)
{
    if (!SAVRIC_CHECK(pDocument))
        return false;
    ICharacterConverter* pConverter = pDocument->Converter();
    if (!SAVRIC_CHECK(pConverter))
        return false;
    TiXmlDocument xml;
    if (!ParseXml(strBytes, xml, strSource))
        return false;
    return ImportParsed(xml, pDocument, pConverter);
}

} // namespace

bool FreemindExportImport::Import(std::istream& in, Document* pDocument)
{
    const std::string strBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ImportBytes(strBytes, pDocument, "FreeMind map");
}

bool FreemindExportImport::ImportFile(const char* pszFile, Document* pDocument)
{
    if (!SAVRIC_CHECK(pszFile))
        return false;
    std::string strBytes;
    if (!ReadFileBytes(pszFile, strBytes)) {
        std::cerr << "Error: Failed to open " << pszFile << std::endl;
        return false;
    }
    return ImportBytes(strBytes, pDocument, pszFile);
}

bool FreemindExportImport::Export(std::ostream& out, Document* pDocument)
{
    if (!SAVRIC_CHECK(pDocument))
        return false;
    ICharacterConverter* pConverter = pDocument->Converter();
    if (!SAVRIC_CHECK(pConverter))
        return false;
    pConverter->SetCodePage("utf-8");
    TiXmlDocument xml;
    xml.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    TiXmlNode* pMap = xml.LinkEndChild(new TiXmlElement("map"));
    pMap->ToElement()->SetAttribute("version", kVersion);
    for (Node* pRoot : pDocument->Roots())
        if (!AppendNode(pMap, pRoot, pConverter))
            return false;
    out << xml;
    return static_cast<bool>(out);
}

bool FreemindExportImport::ExportSubtree(std::ostream& out, Document* pDocument, Node* pGlyph)
{
    if (!SAVRIC_CHECK(pDocument) || !SAVRIC_CHECK(pGlyph))
        return false;
    ICharacterConverter* pConverter = pDocument->Converter();
    if (!SAVRIC_CHECK(pConverter))
        return false;
    pConverter->SetCodePage("utf-8");
    TiXmlDocument xml;
    if (!AppendNode(&xml, pGlyph, pConverter))
        return false;
    out << *xml.RootElement();
    return static_cast<bool>(out);
}

} // namespace Quenmar::Savric
