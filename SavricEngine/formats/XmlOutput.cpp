/*
 * Builds XML text by appending to one string in the order of the calls. The writer keeps no record
 * of open elements, so callers must pair Start with EndStart, and with End where there is content.
 * Attributes and character content are escaped, while element names go in as they are.
 */
#include "formats/XmlOutput.h"

#include "base/Assert.h"
#include "formats/ICharacterConverter.h"
#include "model/Document.h"

#include <tinyxml.h>

namespace Quenmar::Savric {

// The code page is set on the document's own converter and stays set after the writing.
ICharacterConverter* WritingConverter(Document* pDocument)
{
    if (!SAVRIC_CHECK(pDocument))
        return nullptr;
    ICharacterConverter* pConverter = pDocument->Converter();
    if (!SAVRIC_CHECK(pConverter))
        return nullptr;
    pConverter->SetCodePage("utf-8");
    return pConverter;
}

void XmlStreamWriter::Declaration(const char* pszVersion, const char* pszEncoding)
{
    strText_ += "<?xml version=\"";
    strText_ += pszVersion;
    strText_ += "\" encoding=\"";
    strText_ += pszEncoding;
    strText_ += "\" ?>";
}

void XmlStreamWriter::Start(const char* pszName)
{
    strText_ += '<';
    strText_ += pszName;
}

void XmlStreamWriter::Attribute(std::string_view name, std::string_view value)
{
    // A value holding both kinds of quotes is still well formed, as the escaping turns them into
    // references.
    const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
    strText_ += ' ';
    AppendEscaped(name);
    strText_ += '=';
    strText_ += quote;
    AppendEscaped(value);
    strText_ += quote;
}

void XmlStreamWriter::Attribute(std::string_view name, int nValue)
{
    Attribute(name, std::to_string(nValue));
}

void XmlStreamWriter::EndStart(bool bHasContent)
{
    // After " />" the element is complete and End must not be called for it.
    strText_ += bHasContent ? ">" : " />";
}

void XmlStreamWriter::End(const char* pszName)
{
    strText_ += "</";
    strText_ += pszName;
    strText_ += '>';
}

void XmlStreamWriter::Characters(std::string_view text)
{
    AppendEscaped(text);
}

void XmlStreamWriter::NewLine(int nIndent)
{
    // nIndent must not be negative, as the cast would turn it into a huge count.
    strText_ += '\n';
    strText_.append(static_cast<std::size_t>(nIndent), ' ');
}

void XmlStreamWriter::Blanks(std::string_view blanks)
{
    // Other characters are dropped, carriage returns among them.
    for (const char c : blanks)
        if (c == ' ' || c == '\t' || c == '\n')
            strText_ += c;
}

// Text without markup characters and control characters is written as it is;
// anything else goes through TinyXML's own escaping.
void XmlStreamWriter::AppendEscaped(std::string_view text)
{
    for (const char c : text) {
        // Read as unsigned, the bytes of multi-byte UTF-8 characters lie above 127; as a signed
        // char they would be negative and count as control characters.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') {
            std::string strEscaped;
            TiXmlBase::EncodeString(std::string(text), &strEscaped);
            strText_ += strEscaped;
            return;
        }
    }
    strText_ += text;
}

} // namespace Quenmar::Savric
