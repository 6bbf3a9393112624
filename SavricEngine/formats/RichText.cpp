/*
 * Turns XHTML parsed by TinyXML into plain text, and trims or escapes rich text. Collect descends
 * through the elements and tells a PlainTextBuilder of texts, block edges, breaks and table cells.
 * The builder only remembers the separators and writes them when another character follows, which
 * is how blank runs shrink to one space and no separator is left at either end.
 */
#include "formats/RichText.h"

#include "formats/XmlRepair.h"

#include <tinyxml.h>

#include <strings.h>

#include <cstring>
#include <vector>

namespace Quenmar::Savric {

namespace {

bool NameIs(const TiXmlElement* pElement, const char* pszName)
{
    // Tag names match in either case, so BR counts as br.
    return strcasecmp(pElement->Value(), pszName) == 0;
}

bool NameIsOneOf(const TiXmlElement* pElement, std::initializer_list<const char*> names)
{
    for (const char* pszName : names)
        if (NameIs(pElement, pszName))
            return true;
    return false;
}

// Collects text the way a browser lays it out, as plain lines.
class PlainTextBuilder {
public:
    void Text(const char* pszText, bool bPreformatted)
    {
        // Outside preformatted text a blank only sets a flag, so "a", three blanks and "b" give "a
        // b". Inside it blanks are written as they are, and each LF counts as a line break.
        for (const char* p = pszText; *p; ++p) {
            const char c = *p;
            if (c == kRichTextBlankMark)
                continue; // white space between tags follows
            if (bPreformatted && c == '\n')
                LineBreak();
            else if (!bPreformatted && (c == ' ' || c == '\t' || c == '\n' || c == '\r'))
                bSpace_ = true;
            else
                Emit(c);
        }
    }
    // The edge of a block: the next text starts on a new line.
    void Block()
    {
        // Block edges do not add up: the end of one paragraph and the start of the next make one
        // break, and an edge right after a br adds none.
        if (nBreaks_ == 0)
            nBreaks_ = 1;
        bSpace_ = false;
        cSeparator_ = 0;
    }
    void LineBreak()
    {
        // Breaks do add up, so two br elements in a row leave an empty line. A waiting space is
        // dropped, which keeps it from the start of the next line.
        ++nBreaks_;
        bSpace_ = false;
        cSeparator_ = 0;
    }
    // Separates the next text from the text before it on the same line.
    void Separator(char c) { cSeparator_ = nBreaks_ ? 0 : c; }
    const std::string& Result() const { return strText_; }

private:
    void Emit(char c)
    {
        // Separators ahead of the first character are discarded. Otherwise just one kind is
        // written: breaks win over a cell separator, and that wins over a space.
        if (!strText_.empty()) {
            if (nBreaks_)
                strText_.append(static_cast<std::size_t>(nBreaks_), '\n');
            else if (cSeparator_)
                strText_ += cSeparator_;
            else if (bSpace_)
                strText_ += ' ';
        }
        nBreaks_ = 0;
        bSpace_ = false;
        cSeparator_ = 0;
        strText_ += c;
    }

    std::string strText_;
    int nBreaks_ = 0;
    bool bSpace_ = false;
    char cSeparator_ = 0;
};

void Collect(const TiXmlNode* pXml, bool bPreformatted, PlainTextBuilder& text)
{
    if (const TiXmlText* pText = pXml->ToText()) {
        text.Text(pText->Value(), bPreformatted);
        return;
    }
    const TiXmlElement* pElement = pXml->ToElement();
    // Comments and other nodes that are neither text nor element end here too.
    if (!pElement || NameIsOneOf(pElement, {"head", "title", "style", "script"}))
        return;
    if (NameIs(pElement, "br")) {
        text.LineBreak();
        return;
    }
    const bool bBlock = NameIsOneOf(pElement, {"p",          "div", "li", "ul",      "ol",     "dl",  "dt", "dd",
                                               "h1",         "h2",  "h3", "h4",      "h5",     "h6",  "tr", "table",
                                               "blockquote", "pre", "hr", "address", "center", "body"});
    // A td after another puts a tab before its text. The first cell of a row gets none, because
    // the edge of the tr has left a break waiting and Separator then stores nothing.
    if (bBlock)
        text.Block();
    else if (NameIsOneOf(pElement, {"td", "th"}))
        text.Separator('\t');
    // Passed down, so that elements nested in a pre keep their white space as well.
    const bool bChildrenPreformatted = bPreformatted || NameIs(pElement, "pre");
    for (const TiXmlNode* pChild = pElement->FirstChild(); pChild; pChild = pChild->NextSibling())
        Collect(pChild, bChildrenPreformatted, text);
    // The closing edge puts loose text after the block on a new line.
    if (bBlock)
        text.Block();
}

} // namespace

WString TrimmedRichText(const WString& strText)
{
    const WChar* pszSpace = u" \t\n\r\u00a0";
    const std::size_t nFirst = strText.find_first_not_of(pszSpace);
    // Text made of blanks alone has to leave here, since the length below needs a character to
    // keep. For two spaces, "ab" and a space, the first kept index is 2 and the last 3, giving
    // length 3 + 1 - 2 = 2.
    if (nFirst == WString::npos)
        return WString();
    return strText.substr(nFirst, strText.find_last_not_of(pszSpace) + 1 - nFirst);
}

void AppendRichEscaped(std::string& strOut, std::string_view text)
{
    // One pass over the input, so the ampersands of the entities added here are not escaped again.
    for (const char c : text) {
        if (c == kRichTextBlankMark)
            continue;
        if (c == '&')
            strOut += "&amp;";
        else if (c == '<')
            strOut += "&lt;";
        else if (c == '>')
            strOut += "&gt;";
        else if (c == '"')
            strOut += "&quot;";
        else
            strOut += c;
    }
}

std::string HtmlPlainText(const TiXmlElement* pElement)
{
    PlainTextBuilder text;
    // Starts with the children: the element's own name is not looked at and adds no block edge.
    for (const TiXmlNode* pChild = pElement->FirstChild(); pChild; pChild = pChild->NextSibling())
        Collect(pChild, false, text);
    return text.Result();
}

bool RichContentText(const TiXmlElement* pNode, std::string& strText, const char* pszType)
{
    strText.clear();
    if (!pNode)
        return false;
    for (const TiXmlElement* pRich = pNode->FirstChildElement("richcontent"); pRich;
         pRich = pRich->NextSiblingElement("richcontent")) {
        const char* pszRichType = pRich->Attribute("TYPE");
        // Unlike tag names, TYPE must match in case; a child without it is passed over.
        if (!pszRichType || std::strcmp(pszRichType, pszType) != 0)
            continue;
        // The first match decides, so an empty one still answers true with an empty text.
        strText = HtmlPlainText(pRich);
        return true;
    }
    return false;
}

} // namespace Quenmar::Savric
