#include "formats/NoteMarkup.h"

#include "base/Utf.h"
#include "formats/RichText.h"
#include "formats/XmlInput.h"

#include <string>

namespace Quenmar::Savric {

namespace {

// The text outside tags, for markup the parser refuses.
WString WithoutTags(const WString& strNote)
{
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

} // namespace

WString NotePlainText(const WString& strNote)
{
    if (strNote.empty())
        return {};
    TiXmlDocument xml;
    ImportProblem problem;
    const TiXmlElement* pBody =
        ParseXml("<body>" + Utf8Of(strNote) + "</body>", xml, problem) ? xml.RootElement() : nullptr;
    if (!pBody)
        return WithoutTags(strNote);
    return DecodeUtf8OrEightBit(HtmlPlainText(pBody));
}

WString NoteFirstLine(const WString& strNote)
{
    const WString strText = NotePlainText(strNote);
    return strText.substr(0, strText.find(u'\n'));
}

} // namespace Quenmar::Savric
