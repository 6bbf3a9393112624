#include "formats/Outline.h"

#include "base/Assert.h"
#include "formats/XmlOutput.h"
#include "formats/XmlText.h"

namespace Quenmar::Savric {

std::vector<WString> SplitLines(const WString& strText)
{
    std::vector<WString> vLines(1);
    for (std::size_t i = 0; i < strText.size(); ++i) {
        const WChar c = strText[i];
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < strText.size() && strText[i + 1] == u'\n')
                ++i;
            vLines.emplace_back();
        } else {
            vLines.back() += c;
        }
    }
    return vLines;
}

WString NodeText(const Node* pNode)
{
    WString strText;
    if (SAVRIC_CHECK(pNode))
        pNode->CollectText(strText, false, 0);
    return strText;
}

bool WriteOutline(std::ostream& out, Document* pDocument, const WString& strText)
{
    ICharacterConverter* pConverter = WritingConverter(pDocument);
    std::string strBytes;
    if (!pConverter || !EncodeText(pConverter, strText, strBytes))
        return false;
    out << strBytes;
    return static_cast<bool>(out);
}

} // namespace Quenmar::Savric
