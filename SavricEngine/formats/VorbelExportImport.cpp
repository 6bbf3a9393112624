/*
 * Reads and writes a map as XML whose node elements nest as the document's nodes do. On import the
 * shared XML reader calls ImportParsed, whose visitor turns each element into the node its child
 * elements are to hang on; ReadStyle then applies the attributes that are present. On export a
 * converter set to UTF-8 is fetched first, since names and texts are encoded with it. WriteNode
 * then walks the tree and appends every node to a writer in memory, so a node that fails to encode
 * leaves the stream untouched.
 */
#include "formats/VorbelExportImport.h"

#include "base/Assert.h"
#include "base/Utf.h"
#include "formats/ICharacterConverter.h"
#include "formats/ProgressCount.h"
#include "formats/XmlInput.h"
#include "formats/XmlOutput.h"
#include "formats/XmlText.h"
#include "model/Document.h"
#include "model/Node.h"
#include "model/TreeWalk.h"
#include "style/Theme.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

namespace Quenmar::Savric {

namespace {

// Colours are written as signed decimals: opaque white is -1.
int SignedColor(Color color)
{
    // The 32 bits stay the same and only the sign is read differently: 0xFF000000 is written as
    // -16777216. ToColor is the way back.
    return static_cast<int>(static_cast<std::int32_t>(color));
}

// The leading decimal number of an attribute value; 0 when there is none.
long long Number(const char* pszValue)
{
    // TinyXML answers null for an absent attribute, so callers can pass its result straight in.
    if (!pszValue)
        return 0;
    char* pEnd = nullptr;
    const long long nValue = std::strtoll(pszValue, &pEnd, 10);
    // strtoll leaves pEnd at the start when it finds no digits. Text after the digits is ignored:
    // "12px" gives 12, "px" gives 0.
    return pEnd == pszValue ? 0 : nValue;
}

// A missing attribute and one without a number both give 0, so a caller that must tell them apart
// has to look at the attribute itself.
long long Number(const TiXmlElement* pElement, const char* pszName)
{
    return Number(pElement->Attribute(pszName));
}

// Clamps rather than cutting off high bits: 3000000000 becomes 2147483647.
int ToInt(long long nValue)
{
    return static_cast<int>(std::clamp<long long>(nValue, INT_MIN, INT_MAX));
}

// Both "-1" and "4294967295" are opaque white.
Color ToColor(long long nValue)
{
    // Going through the unsigned type wraps a negative number, and the narrowing keeps the low
    // bits: -16777216 comes back as 0xFF000000.
    return static_cast<Color>(static_cast<unsigned long long>(nValue));
}

// The default stands in for a missing attribute only; one that is present without a number gives
// colour 0.
Color ColorAttribute(const TiXmlElement* pElement, const char* pszName, Color defaultColor)
{
    const char* pszValue = pElement->Attribute(pszName);
    return pszValue ? ToColor(Number(pszValue)) : defaultColor;
}

// Stops count from 0 in the code and from 1 in the file: stop 0 has the names "border-position1"
// and "border-backcolor1".
std::string StopName(const char* pszPrefix, std::size_t nStop)
{
    return pszPrefix + std::to_string(nStop + 1);
}

// Takes the family already encoded, because encoding can fail and that has to be known before the
// element is started.
void WriteStyle(XmlStreamWriter& writer, Node* pGlyph, const std::string& strFamily)
{
    const FontSpec& font = pGlyph->Font();
    writer.Attribute("font", strFamily);
    writer.Attribute("font-height", font.height);
    writer.Attribute("font-style", font.style);
    writer.Attribute("font-color", SignedColor(font.color));
    writer.Attribute("font-backcolor", SignedColor(font.backColor));
    const ShapeStyle& border = pGlyph->Border();
    writer.Attribute("border-type", border.shape);
    writer.Attribute("border-color", SignedColor(border.penColor));
    writer.Attribute("border-fill-type", border.fillStyle);
    const std::vector<float>& vPositions = border.StopPositions();
    const std::vector<Color>& vColors = border.StopColors();
    // The colours decide how many stops there are; those past kMaxStops are left out.
    const std::size_t nStops = std::min(vColors.size(), VorbelExportImport::kMaxStops);
    // At least one stop is written: a border without any gives position 0 and opaque white, while
    // one with five colours gives the first three.
    for (std::size_t i = 0; i < std::max<std::size_t>(nStops, 1); ++i) {
        const float fPosition = i < vPositions.size() && i < nStops ? vPositions[i] : 0.0f;
        const Color color = i < nStops ? vColors[i] : 0xFFFFFFFF;
        // Rounded, so that a float such as 0.29f (28.99... percent) keeps its value.
        writer.Attribute(StopName("border-position", i), static_cast<int>(std::lround(fPosition * 100.0f)));
        writer.Attribute(StopName("border-backcolor", i), SignedColor(color));
    }
}

// Writes the start of pGlyph's node element; bStyle selects the font and
// border attributes. False when its text cannot be encoded.
bool WriteNodeStart(XmlStreamWriter& writer, Node* pGlyph, ICharacterConverter* pConverter, bool bStyle)
{
    WString strText;
    pGlyph->CollectText(strText, false, 0);
    std::string strBytes;
    std::string strFamily;
    // Both strings are encoded before the element is started, so a failure leaves no half-written
    // tag in the writer.
    if (!EncodeText(pConverter, WithLineFeeds(strText), strBytes) ||
        !EncodeText(pConverter, pGlyph->Font().family, strFamily)) {
        std::cerr << "Error: Failed to convert the text of node " << pGlyph->Id() << " to UTF-8" << std::endl;
        return false;
    }
    writer.Start("node");
    writer.Attribute("id", pGlyph->Id());
    writer.Attribute("text", strBytes);
    // A node whose style was not changed gets no style attributes, and ReadStyle then leaves the
    // style of the node it is read into alone.
    if (bStyle && pGlyph->StyleChanges() > 0)
        WriteStyle(writer, pGlyph, strFamily);
    // This has to agree with the end tag in WriteNode, which asks HasChildren as well: a tag
    // closed with " />" must get no end tag.
    writer.EndStart(pGlyph->HasChildren());
    return true;
}

// Writes pGlyph's node element and its subtree, walking the tree without
// recursion, so that no depth exhausts the stack; bStyle selects the font and
// border attributes for pGlyph itself (its descendants always get them). Each
// node is counted in pCount (may be null).
bool WriteNode(XmlStreamWriter& writer, Node* pGlyph, ICharacterConverter* pConverter, bool bStyle,
               ProgressCount* pCount)
{
    // Carries a failure out of the walk, which the visitor can only stop.
    bool bFailed = false;
    WalkTree(
        pGlyph,
        [&](Node* pNode, int nLevel) {
            if (pCount)
                pCount->Step();
            // Level 0 is pGlyph itself, so bStyle matters there alone.
            bFailed = !WriteNodeStart(writer, pNode, pConverter, bStyle || nLevel > 0);
            return bFailed ? WalkStep::Stop : WalkStep::Descend;
        },
        [&](Node* pNode, int) {
            if (pNode->HasChildren())
                writer.End("node");
        });
    return !bFailed;
}

// Applies the style attributes that are present and leaves the rest of the node's style as it is.
// bStyled gathers whether anything was applied, so that RaiseStyleChanges is called once at the
// end or not at all.
void ReadStyle(const TiXmlElement* pElement, Node* pNode, Document* pDocument, ICharacterConverter* pConverter)
{
    bool bStyled = false;
    const char* pszFamily = pElement->Attribute("font");
    // A missing family falls back to Arial, but one that decodes to nothing stays empty and keeps
    // the font from being applied below.
    const WString strFamily = pszFamily ? DecodeText(pConverter, pszFamily) : WString(u"Arial");
    // Capped from above only: 500 becomes 300, while a missing height becomes 0 and is turned away
    // below.
    const long long nHeight = std::min<long long>(Number(pElement, "font-height"), VorbelExportImport::kMaxFontHeight);
    long long nStyle = Number(pElement, "font-style");
    if (nStyle < 0 || nStyle > VorbelExportImport::kMaxFontStyle)
        nStyle = 0;
    const Color color = ColorAttribute(pElement, "font-color", 0xFF000000);
    const Color backColor = ColorAttribute(pElement, "font-backcolor", 0xFFFFFFFF);
    // The height decides whether the font counts at all: without a positive one, family, style and
    // colours are ignored together. The limits above keep both numbers within Int16.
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
    std::vector<float> vPositions;
    std::vector<Color> vColors;
    bool bStops = false;
    // With only "border-backcolor2" given, a node that has one stop ends up with two: its own and
    // the new one. With "border-backcolor1" given, the lists start empty. A position without its
    // colour is skipped.
    for (std::size_t i = 0; i < VorbelExportImport::kMaxStops; ++i) {
        const char* pszColor = pElement->Attribute(StopName("border-backcolor", i).c_str());
        if (!pszColor)
            continue;
        if (i == 0) {
            bStyled = true;
        } else if (!bStops) {
            // The present stops are copied once, when the first stop found is not stop 0; copying
            // again would double them.
            vPositions = border.StopPositions();
            vColors = border.StopColors();
        }
        bStops = true;
        // The file holds whole percents: 29 becomes 0.29f, which WriteStyle rounds back to 29.
        vPositions.push_back(static_cast<float>(Number(pElement->Attribute(StopName("border-position", i).c_str()))) /
                             100.0f);
        vColors.push_back(ToColor(Number(pszColor)));
    }
    // Stops equal to the theme's stay shared with every node styled by it.
    if (bStops && (vPositions != border.StopPositions() || vColors != border.StopColors()))
        border.SetStops(std::move(vPositions), std::move(vColors));
    if (bStyled)
        pNode->RaiseStyleChanges();
}

// The visitor's return value is the parent given to the element's children, and that alone builds
// the tree.
bool ImportParsed(XmlPieces& xml, Document* pDocument, ICharacterConverter* pConverter, const ImportProgress& progress)
{
    return WalkMapElements(
        xml, pConverter,
        [&](const TiXmlElement* pElement, Node* pParent) -> Node* {
            if (pElement->ValueStr() == "map") {
                const char* pszVersion = pElement->Attribute("version");
                const char* pszColor = pElement->Attribute("color");
                // The background is taken only from a map of exactly this version; the nodes of
                // other versions are read all the same.
                if (pszVersion && std::string(pszVersion) == VorbelExportImport::kVersion && pszColor)
                    pDocument->SetBackgroundColor(ToColor(Number(pszColor)));
                return nullptr; // a map's nodes start at the root again
            }
            // Elements of other names are passed through: a node inside one hangs on the nearest
            // node around it.
            if (pElement->ValueStr() != "node")
                return pParent;
            // A node without a parent takes the root the document already has; the others are
            // created under their parent.
            Node* pNode = pParent ? pDocument->NewNode(pParent) : pDocument->Root();
            if (!pNode)
                return pParent;
            // Without the attribute the node keeps the id it has.
            if (const char* pszId = pElement->Attribute("id"))
                pNode->SetId(ToInt(Number(pszId)));
            if (const char* pszText = pElement->Attribute("text"))
                pDocument->ReplaceText(pNode, DecodeText(pConverter, pszText));
            ReadStyle(pElement, pNode, pDocument, pConverter);
            return pNode;
        },
        progress);
}

} // namespace

bool VorbelExportImport::Import(std::istream& in, Document* pDocument, ImportProblem* pProblem)
{
    return ImportXmlStream(in, pDocument, ImportParsed, pProblem, nullptr, progress_);
}

bool VorbelExportImport::ImportBytes(std::string_view bytes, Document* pDocument, ImportProblem* pProblem)
{
    return ImportXml(bytes, pDocument, ImportParsed, pProblem, nullptr, progress_);
}

// Passes no progress function on, so one given to SetProgress is not called for a file import.
bool VorbelExportImport::ImportFile(const char* pszFile, Document* pDocument, ImportProblem* pProblem)
{
    return ImportXmlFile(pszFile, pDocument, ImportParsed, pProblem);
}

bool VorbelExportImport::Export(std::ostream& out, Document* pDocument)
{
    // Comes before all encoding, as it switches the converter to the UTF-8 that the map's
    // declaration names.
    ICharacterConverter* pConverter = WritingConverter(pDocument);
    if (!pConverter)
        return false;
    const class Theme* pTheme = pDocument->Theme();
    std::string strTheme;
    if (!EncodeText(pConverter, pTheme ? pTheme->Name() : WString(u"DefaultTheme"), strTheme))
        return false;
    const XmlAttributes attributes{{"version", kVersion},
                                   {"id", "vorbel"},
                                   {"theme", strTheme},
                                   {"color", std::to_string(SignedColor(pDocument->BackgroundColor()))}};
    ProgressCount count(progress_, NodesToCount(*pDocument, progress_));
    const bool bWritten = WriteMap(out, *pDocument, attributes, [&](XmlStreamWriter& writer, Node* pRoot) {
        return WriteNode(writer, pRoot, pConverter, true, &count);
    });
    count.Finish();
    return bWritten;
}

// Writes a bare node element, with no declaration or map element around it. pGlyph's own font and
// border are left out, its descendants' are kept, and no progress is told.
bool VorbelExportImport::ExportSubtree(std::ostream& out, Document* pDocument, Node* pGlyph)
{
    if (!SAVRIC_CHECK(pDocument) || !SAVRIC_CHECK(pGlyph))
        return false;
    ICharacterConverter* pConverter = WritingConverter(pDocument);
    if (!pConverter)
        return false;
    return WriteSubtree(out,
                        [&](XmlStreamWriter& writer) { return WriteNode(writer, pGlyph, pConverter, false, nullptr); });
}

} // namespace Quenmar::Savric
