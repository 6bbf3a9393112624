/*
 * Converts notes, held as XHTML fragments, to reduced HTML, to plain text or to its first line,
 * and builds a note from plain text. Reading parses the note into a TinyXML tree and walks it.
 * When the parser refuses the markup, a scan over the characters drops the tags instead.
 */
#include "formats/NoteMarkup.h"

#include "base/Utf.h"
#include "formats/NoteXml.h"
#include "formats/Outline.h"
#include "formats/RichText.h"
#include "formats/XmlInput.h"
#include "formats/XmlText.h"

#include <tinyxml.h>

#include <strings.h>

#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Quenmar::Savric {

namespace {

// The text outside tags, for markup the parser refuses.
WString WithoutTags(const WString& strNote)
{
    // A ">" with no "<" before it is text, so "a > b" stays whole.
    WString strText;
    bool bInTag = false;
    for (char16_t c : strNote) {
        if (c == u'<')
            bInTag = true;
        else if (c == u'>' && bInTag)
            bInTag = false;
        else if (!bInTag)
            strText += c;
    }
    return strText;
}

bool NameIn(const char* pszName, std::initializer_list<const char*> names)
{
    for (const char* pszKnown : names)
        if (strcasecmp(pszName, pszKnown) == 0)
            return true;
    return false;
}

// Web, mail and relative addresses; no scripts or data.
bool IsSafeAddress(const std::string& strAddress)
{
    // A colon after "/", "?" or "#" belongs to a path, query or fragment: "a/b:c" is relative.
    // Otherwise the part before the colon is a scheme and must be in the list, so an unknown one
    // is refused.
    const std::size_t nColon = strAddress.find(':');
    if (nColon == std::string::npos || strAddress.find_first_of("/?#") < nColon)
        return true;
    const std::string strScheme = strAddress.substr(0, nColon);
    return NameIn(strScheme.c_str(), {"http", "https", "mailto", "ftp"});
}

// Elements are treated in three ways: dropped with their content, written with their tags, or
// replaced by their children. Comments and other nodes that are neither text nor element are
// skipped.
void AppendSafe(std::string& strOut, const TiXmlNode* pParent)
{
    for (const TiXmlNode* pChild = pParent->FirstChild(); pChild; pChild = pChild->NextSibling()) {
        if (const TiXmlText* pText = pChild->ToText()) {
            AppendRichEscaped(strOut, pText->ValueStr());
            continue;
        }
        const TiXmlElement* pElement = pChild->ToElement();
        if (!pElement || NameIn(pElement->Value(), {"script", "style", "head", "title", "object", "embed", "iframe",
                                                    "applet", "form", "svg", "math", "template"}))
            continue;
        const char* pszName = pElement->Value();
        // Written without an end tag, since HTML readers take "</br>" for another line break.
        if (NameIn(pszName, {"br"})) {
            strOut += "<br>";
            continue;
        }
        const bool bKept = NameIn(pszName, {"p",  "b",  "i",  "u",  "s",  "strong", "em", "code", "pre", "blockquote",
                                            "h1", "h2", "h3", "h4", "h5", "h6",     "ul", "ol",   "li",  "a"});
        if (!bKept) {
            // An unlisted element loses only its own tags: "<span><b>x</b></span>" gives
            // "<b>x</b>".
            AppendSafe(strOut, pElement);
            continue;
        }
        std::string strName = pszName;
        for (char& c : strName)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        strOut += '<' + strName;
        // No other attribute is copied, so styles and event handlers are lost. A link with a
        // refused address stays as a bare "a" element.
        if (const char* pszHref = strName == "a" ? pElement->Attribute("href") : nullptr;
            pszHref && IsSafeAddress(pszHref)) {
            strOut += " href=\"";
            AppendRichEscaped(strOut, pszHref);
            strOut += '"';
        }
        strOut += '>';
        AppendSafe(strOut, pElement);
        strOut += "</" + strName + '>';
    }
}

} // namespace

WString NoteSafeHtml(const WString& strNote)
{
    if (strNote.empty())
        return {};
    TiXmlDocument xml;
    // pBody points into xml, which has to live until the walk is done.
    const TiXmlElement* pBody = ParseNote(Utf8Of(strNote), xml);
    // The second parse clears xml first; the text now stands in escaped paragraphs.
    if (!pBody)
        pBody = ParseNote(Utf8Of(NoteFromPlainText(WithoutTags(strNote))), xml);
    std::string strHtml;
    if (pBody)
        AppendSafe(strHtml, pBody);
    return DecodeUtf8OrEightBit(strHtml);
}

WString NotePlainText(const WString& strNote)
{
    if (strNote.empty())
        return {};
    TiXmlDocument xml;
    const TiXmlElement* pBody = ParseNote(Utf8Of(strNote), xml);
    if (!pBody)
        return WithoutTags(strNote);
    return DecodeUtf8OrEightBit(HtmlPlainText(pBody));
}

WString NoteFromPlainText(const WString& strText)
{
    // This check also ensures that the search for the last character below finds one.
    if (strText.find_first_not_of(u" \t\r\n") == WString::npos)
        return {};
    WString strNote;
    // Line breaks at the end make no empty paragraphs.
    for (const WString& strLine : SplitLines(strText.substr(0, strText.find_last_not_of(u"\r\n") + 1))) {
        strNote += u"<p>";
        AppendMarkupEscaped(strNote, strLine);
        strNote += u"</p>";
    }
    return strNote;
}

WString NoteFirstLine(const WString& strNote)
{
    const WString strText = NotePlainText(strNote);
    // Without a line break find gives npos, and substr takes the whole text.
    return strText.substr(0, strText.find(u'\n'));
}

} // namespace Quenmar::Savric
