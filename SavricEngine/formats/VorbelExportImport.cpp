#include "formats/VorbelExportImport.h"

#include "base/Assert.h"
#include "formats/ICharacterConverter.h"
#include "formats/XmlInput.h"
#include "formats/XmlText.h"
#include "model/Document.h"
#include "model/Node.h"
#include "style/Theme.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

namespace Quenmar::Savric {

namespace {

// Colours are written as signed decimals: opaque white is -1.
int SignedColor(Color color)
{
    return static_cast<int>(static_cast<std::int32_t>(color));
}

// The leading decimal number of an attribute value; 0 when there is none.
long long Number(const char* pszValue)
{
    if (!pszValue)
        return 0;
    char* pEnd = nullptr;
    const long long nValue = std::strtoll(pszValue, &pEnd, 10);
    return pEnd == pszValue ? 0 : nValue;
}

long long Number(const TiXmlElement* pElement, const char* pszName)
{
    return Number(pElement->Attribute(pszName));
}

int ToInt(long long nValue)
{
    return static_cast<int>(std::clamp<long long>(nValue, INT_MIN, INT_MAX));
}

// Both "-1" and "4294967295" are opaque white.
Color ToColor(long long nValue)
{
    return static_cast<Color>(static_cast<unsigned long long>(nValue));
}

Color ColorAttribute(const TiXmlElement* pElement, const char* pszName, Color defaultColor)
{
    const char* pszValue = pElement->Attribute(pszName);
    return pszValue ? ToColor(Number(pszValue)) : defaultColor;
}

std::string StopName(const char* pszPrefix, std::size_t nStop)
{
    return pszPrefix + std::to_string(nStop + 1);
}

void AppendStyle(TiXmlElement* pElement, Node* pGlyph, const std::string& strFamily)
{
    const FontSpec& font = pGlyph->Font();
    pElement->SetAttribute("font", strFamily);
    pElement->SetAttribute("font-height", font.height);
    pElement->SetAttribute("font-style", font.style);
    pElement->SetAttribute("font-color", SignedColor(font.color));
    pElement->SetAttribute("font-backcolor", SignedColor(font.backColor));
    const ShapeStyle& border = pGlyph->Border();
    pElement->SetAttribute("border-type", border.shape);
    pElement->SetAttribute("border-color", SignedColor(border.penColor));
    pElement->SetAttribute("border-fill-type", border.fillStyle);
    const std::size_t nStops = std::min(border.stopColors.size(), VorbelExportImport::kMaxStops);
    for (std::size_t i = 0; i < std::max<std::size_t>(nStops, 1); ++i) {
        const float fPosition = i < border.stopPositions.size() && i < nStops ? border.stopPositions[i] : 0.0f;
        const Color color = i < nStops ? border.stopColors[i] : 0xFFFFFFFF;
        // Rounded, so that a float such as 0.29f (28.99... percent) keeps its value.
        pElement->SetAttribute(StopName("border-position", i), static_cast<int>(std::lround(fPosition * 100.0f)));
        pElement->SetAttribute(StopName("border-backcolor", i), SignedColor(color));
    }
}

// Appends pGlyph's node element and its subtree; bStyle selects the font and
// border attributes for pGlyph itself (its descendants always get them).
bool AppendNode(TiXmlNode* pParentElement, Node* pGlyph, ICharacterConverter* pConverter, bool bStyle)
{
    WString strText;
    pGlyph->CollectText(strText, false, 0);
    std::string strBytes;
    std::string strFamily;
    if (!EncodeText(pConverter, strText, strBytes) || !EncodeText(pConverter, pGlyph->Font().family, strFamily)) {
        std::cerr << "Error: Failed to convert the text of node " << pGlyph->Id() << " to UTF-8" << std::endl;
        return false;
    }
    auto pElement = std::make_unique<TiXmlElement>("node");
    pElement->SetAttribute("id", pGlyph->Id());
    pElement->SetAttribute("text", strBytes);
    if (bStyle && pGlyph->StyleChanges() > 0)
        AppendStyle(pElement.get(), pGlyph, strFamily);
    TiXmlNode* pAppended = pParentElement->LinkEndChild(pElement.release());
    for (Node* pChild : pGlyph->Children())
        if (!AppendNode(pAppended, pChild, pConverter, true))
            return false;
    return true;
}

void ReadStyle(const TiXmlElement* pElement, Node* pNode, Document* pDocument, ICharacterConverter* pConverter)
{
    bool bStyled = false;
    const char* pszFamily = pElement->Attribute("font");
    const WString strFamily = pszFamily ? DecodeText(pConverter, pszFamily) : WString(u"Arial");
    const long long nHeight = std::min<long long>(Number(pElement, "font-height"), VorbelExportImport::kMaxFontHeight);
    long long nStyle = Number(pElement, "font-style");
    if (nStyle < 0 || nStyle > VorbelExportImport::kMaxFontStyle)
        nStyle = 0;
    const Color color = ColorAttribute(pElement, "font-color", 0xFF000000);
    const Color backColor = ColorAttribute(pElement, "font-backcolor", 0xFFFFFFFF);
    if (!strFamily.empty() && nHeight > 0) {
        pDocument->ApplyFont(pNode, strFamily, static_cast<Int16>(nHeight), static_cast<Int16>(nStyle), color,
                             backColor);
        bStyled = true;
    }
    ShapeStyle& border = pNode->Border();
    if (const char* pszValue = pElement->Attribute("border-type")) {
        border.shape = static_cast<std::uint8_t>(Number(pszValue));
        bStyled = true;
    }
    if (const char* pszValue = pElement->Attribute("border-color")) {
        border.penColor = ToColor(Number(pszValue));
        bStyled = true;
    }
    if (const char* pszValue = pElement->Attribute("border-fill-type")) {
        border.fillStyle = static_cast<std::uint8_t>(Number(pszValue));
        bStyled = true;
    }
    // A stop is its colour; a missing position reads as 0. The first stop
    // replaces the stops the node has, the others are appended.
    for (std::size_t i = 0; i < VorbelExportImport::kMaxStops; ++i) {
        const char* pszColor = pElement->Attribute(StopName("border-backcolor", i).c_str());
        if (!pszColor)
            continue;
        if (i == 0) {
            border.stopPositions.clear();
            border.stopColors.clear();
            bStyled = true;
        }
        border.stopPositions.push_back(
            static_cast<float>(Number(pElement->Attribute(StopName("border-position", i).c_str()))) / 100.0f);
        border.stopColors.push_back(ToColor(Number(pszColor)));
    }
    if (bStyled)
        pNode->RaiseStyleChanges();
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
        if (!pElement)
            return pParent;
        if (pElement->ValueStr() == "map") {
            const char* pszVersion = pElement->Attribute("version");
            const char* pszColor = pElement->Attribute("color");
            if (pszVersion && std::string(pszVersion) == VorbelExportImport::kVersion && pszColor)
                pDocument->SetBackgroundColor(ToColor(Number(pszColor)));
            return nullptr; // a map's nodes start at the root again
        }
        if (pElement->ValueStr() != "node")
            return pParent;
        Node* pNode = pParent ? pDocument->NewNode(pParent) : pDocument->Root();
        if (!pNode)
            return pParent;
        if (const char* pszId = pElement->Attribute("id"))
            pNode->SetId(ToInt(Number(pszId)));
        if (const char* pszText = pElement->Attribute("text"))
            pDocument->ReplaceText(pNode, DecodeText(pConverter, pszText));
        ReadStyle(pElement, pNode, pDocument, pConverter);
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

bool VorbelExportImport::Import(std::istream& in, Document* pDocument)
{
    const std::string strBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ImportBytes(strBytes, pDocument, "legacy map");
}

bool VorbelExportImport::ImportFile(const char* pszFile, Document* pDocument)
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

bool VorbelExportImport::Export(std::ostream& out, Document* pDocument)
{
    if (!SAVRIC_CHECK(pDocument))
        return false;
    ICharacterConverter* pConverter = pDocument->Converter();
    if (!SAVRIC_CHECK(pConverter))
        return false;
    pConverter->SetCodePage("utf-8");
    const class Theme* pTheme = pDocument->Theme();
    std::string strTheme;
    if (!EncodeText(pConverter, pTheme ? pTheme->Name() : WString(u"DefaultTheme"), strTheme))
        return false;
    TiXmlDocument xml;
    xml.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    TiXmlElement* pMap = xml.LinkEndChild(new TiXmlElement("map"))->ToElement();
    pMap->SetAttribute("version", kVersion);
    pMap->SetAttribute("id", "vorbel");
    pMap->SetAttribute("theme", strTheme);
    pMap->SetAttribute("color", SignedColor(pDocument->BackgroundColor()));
    for (Node* pRoot : pDocument->Roots())
        if (!AppendNode(pMap, pRoot, pConverter, true))
            return false;
    out << xml;
    return static_cast<bool>(out);
}

bool VorbelExportImport::ExportSubtree(std::ostream& out, Document* pDocument, Node* pGlyph)
{
    if (!SAVRIC_CHECK(pDocument) || !SAVRIC_CHECK(pGlyph))
        return false;
    ICharacterConverter* pConverter = pDocument->Converter();
    if (!SAVRIC_CHECK(pConverter))
        return false;
    pConverter->SetCodePage("utf-8");
    TiXmlDocument xml;
    if (!AppendNode(&xml, pGlyph, pConverter, false))
        return false;
    out << *xml.RootElement();
    return static_cast<bool>(out);
}

} // namespace Quenmar::Savric
