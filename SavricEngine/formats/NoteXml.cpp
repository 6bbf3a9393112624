/*
 * Reads a node's note from the XML of a map file and writes it back. Reading finds the note among
 * the node's child elements, turns the parsed body back into markup bytes in the file's encoding
 * and only then converts them to a WString. Writing goes the other way: the note is encoded,
 * parsed again inside a wrapper and streamed to the writer node by node. Both directions keep the
 * same rule for empty elements.
 */
#include "formats/NoteXml.h"

#include "formats/NoteMarkup.h"
#include "formats/RichText.h"
#include "formats/XmlInput.h"
#include "formats/XmlOutput.h"
#include "formats/XmlRepair.h"

#include <tinyxml.h>

#include <strings.h>

#include <cstring>
#include <string_view>

namespace Quenmar::Savric {

namespace {

// Compared exactly with a hook's NAME; other hooks are passed over.
constexpr const char* kNoteHook = "accessories/plugins/NodeNote.properties";

// Names are compared without regard to case, so "BR" counts as well.
bool IsVoidElement(const char* pszName)
{
    for (const char* pszVoid : {"br", "img", "hr", "input", "meta", "link", "col", "area", "base", "wbr"})
        if (strcasecmp(pszName, pszVoid) == 0)
            return true;
    return false;
}

// The XML of the element's children, as bytes in the file's encoding. The
// parser bounds how deep elements nest.
void AppendChildren(std::string& strOut, const TiXmlNode* pParent)
{
    for (const TiXmlNode* pChild = pParent->FirstChild(); pChild; pChild = pChild->NextSibling()) {
        if (const TiXmlText* pText = pChild->ToText()) {
            // The parser has already resolved the references in the text, so markup characters
            // must be escaped again here.
            AppendRichEscaped(strOut, pText->ValueStr());
            continue;
        }
        const TiXmlElement* pElement = pChild->ToElement();
        // Comments and other nodes that are neither text nor element are left out.
        if (!pElement)
            continue;
        strOut += '<';
        strOut += pElement->ValueStr();
        for (const TiXmlAttribute* pAttribute = pElement->FirstAttribute(); pAttribute;
             pAttribute = pAttribute->Next()) {
            strOut += ' ';
            strOut += pAttribute->Name();
            strOut += "=\"";
            AppendRichEscaped(strOut, pAttribute->Value());
            strOut += '"';
        }
        // Only HTML's void elements are closed at once: an HTML reader takes
        // "<p/>" for an open paragraph.
        if (!pElement->FirstChild() && IsVoidElement(pElement->Value())) {
            strOut += "/>";
            continue;
        }
        strOut += '>';
        AppendChildren(strOut, pElement);
        strOut += "</";
        strOut += pElement->ValueStr();
        strOut += '>';
    }
}

// Looks at direct children only and takes the first match, in any case of letters.
const TiXmlElement* FindElement(const TiXmlElement* pParent, const char* pszName)
{
    for (const TiXmlElement* pChild = pParent->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
        if (strcasecmp(pChild->Value(), pszName) == 0)
            return pChild;
    return nullptr;
}

// Returns false when the note comes out empty, so that the caller can look further.
bool ReadRichNote(const TiXmlElement* pRich, ICharacterConverter* pConverter, WString& strNote)
{
    const TiXmlElement* pHtml = FindElement(pRich, "html");
    if (!pHtml) {
        // Plain text instead of XHTML, as some writers give it.
        const char* pszText = pRich->FirstChildElement("text") ? pRich->FirstChildElement("text")->GetText() : nullptr;
        strNote = pszText ? NoteFromPlainText(DecodeText(pConverter, pszText)) : WString();
        return !strNote.empty();
    }
    const TiXmlElement* pBody = FindElement(pHtml, "body");
    std::string strBytes;
    // Without a body element the children of the html element are taken in its place.
    AppendChildren(strBytes, pBody ? pBody : pHtml);
    strNote = TrimmedRichText(DecodeText(pConverter, strBytes.c_str()));
    return !strNote.empty();
}

// Walks the tree as AppendChildren does, but hands names and values to the writer instead of
// building a string.
void WriteChildren(XmlStreamWriter& writer, const TiXmlNode* pParent)
{
    for (const TiXmlNode* pChild = pParent->FirstChild(); pChild; pChild = pChild->NextSibling()) {
        if (const TiXmlText* pText = pChild->ToText()) {
            std::string strText = pText->ValueStr();
            // The mark has to go before the test for blanks, or a text of only marks and spaces
            // would be written as characters.
            std::erase(strText, kRichTextBlankMark);
            if (strText.find_first_not_of(" \t\n") == std::string::npos)
                writer.Blanks(strText);
            else
                writer.Characters(strText);
            continue;
        }
        const TiXmlElement* pElement = pChild->ToElement();
        if (!pElement)
            continue;
        writer.Start(pElement->Value());
        for (const TiXmlAttribute* pAttribute = pElement->FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
            writer.Attribute(pAttribute->Name(), pAttribute->Value());
        // An empty paragraph keeps its end tag, for HTML readers as above.
        const bool bContent = pElement->FirstChild() != nullptr || !IsVoidElement(pElement->Value());
        // End is called only when EndStart was told that content follows; the two must agree.
        writer.EndStart(bContent);
        if (bContent) {
            WriteChildren(writer, pElement);
            writer.End(pElement->Value());
        }
    }
}

} // namespace

// The element returned belongs to xml and is valid only until xml is cleared, parsed into again or
// destroyed. Null means the markup isn't well-formed.
const TiXmlElement* ParseNote(const std::string& strMarkup, TiXmlDocument& xml)
{
    // As rich content, the white space between elements is kept as text.
    xml.Clear();
    ImportProblem problem;
    // A note may be bare text or several elements side by side, while XML needs a single root; the
    // wrapper provides it.
    if (!ParseXml("<richcontent><body>" + strMarkup + "</body></richcontent>", xml, problem) || !xml.RootElement())
        return nullptr;
    // The parser takes a stray end tag for the end of the open element and
    // goes on after it: then more follows the body, or the rich content.
    const TiXmlElement* pRich = xml.RootElement();
    const TiXmlNode* pBody = pRich->FirstChild();
    // With "a</body>b" the body ends at the stray tag and "b" becomes its sibling, so the note is
    // refused instead of being cut short.
    if (pRich->NextSibling() || !pBody || pBody->NextSibling() || !pBody->ToElement() || pBody->ValueStr() != "body")
        return nullptr;
    return pBody->ToElement();
}

// Takes the first child that gives a note with text. On false strNote is empty.
bool ReadFreemindNote(const TiXmlElement* pNode, ICharacterConverter* pConverter, WString& strNote)
{
    strNote.clear();
    for (const TiXmlElement* pChild = pNode->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement()) {
        if (pChild->ValueStr() == "richcontent") {
            const char* pszType = pChild->Attribute("TYPE");
            // An empty note doesn't end the search; a later element may still hold one.
            if (pszType && std::strcmp(pszType, "NOTE") == 0 && ReadRichNote(pChild, pConverter, strNote))
                return true;
        } else if (pChild->ValueStr() == "hook") {
            const char* pszName = pChild->Attribute("NAME");
            const TiXmlElement* pText = pChild->FirstChildElement("text");
            // GetText gives null for an element without text, hence the check before decoding.
            if (pszName && std::strcmp(pszName, kNoteHook) == 0 && pText && pText->GetText()) {
                strNote = NoteFromPlainText(DecodeText(pConverter, pText->GetText()));
                if (!strNote.empty())
                    return true;
            }
        }
    }
    return false;
}

// Returns false only when the text can't be encoded for the file.
bool WriteNoteElements(XmlStreamWriter& writer, ICharacterConverter* pConverter, const WString& strNote)
{
    std::string strBytes;
    if (!EncodeText(pConverter, strNote, strBytes))
        return false;
    TiXmlDocument xml;
    const TiXmlElement* pBody = ParseNote(strBytes, xml);
    if (!pBody) {
        // Markup the parser refuses is written as paragraphs of its plain text, which parses
        // again.
        if (!EncodeText(pConverter, NoteFromPlainText(NotePlainText(strNote)), strBytes))
            return false;
        pBody = ParseNote(strBytes, xml);
    }
    // Only the children are written; the body element is just the wrapper ParseNote added.
    if (pBody)
        WriteChildren(writer, pBody);
    return true;
}

} // namespace Quenmar::Savric
