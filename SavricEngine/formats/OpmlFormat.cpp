#include "formats/OpmlFormat.h"

#include "base/Assert.h"
#include "formats/Outline.h"
#include "formats/XmlOutput.h"
#include "formats/XmlText.h"

#include <string>

namespace Quenmar::Savric {

bool OpmlFormat::Export(std::ostream& out, Document* pDocument)
{
    ICharacterConverter* pConverter = WritingConverter(pDocument);
    if (!pConverter)
        return false;
    // The outline elements sit two levels deep: opml, body.
    constexpr int nBodyIndent = 4;
    bool bOk = true;
    auto utf8 = [&](const WString& strText) {
        std::string strBytes;
        bOk = EncodeText(pConverter, strText, strBytes) && bOk;
        return strBytes;
    };

    XmlStreamWriter writer;
    writer.Declaration("1.0", "utf-8");
    writer.NewLine(0);
    writer.Start("opml");
    writer.Attribute("version", "2.0");
    writer.EndStart(true);
    writer.NewLine(2);
    writer.Start("head");
    writer.EndStart(true);
    writer.NewLine(4);
    writer.Start("title");
    writer.EndStart(true);
    if (!pDocument->Roots().empty())
        writer.Characters(utf8(SplitLines(NodeText(pDocument->Roots().front())).front()));
    writer.End("title");
    writer.NewLine(2);
    writer.End("head");
    writer.NewLine(2);
    writer.Start("body");
    writer.EndStart(true);
    WalkOutline(
        *pDocument,
        [&](Node* pNode, int nDepth) {
            writer.NewLine(nBodyIndent + 2 * nDepth);
            writer.Start("outline");
            writer.Attribute("text", utf8(NodeText(pNode)));
            writer.EndStart(pNode->HasChildren());
        },
        [&](Node* pNode, int nDepth) {
            if (!pNode->HasChildren())
                return;
            writer.NewLine(nBodyIndent + 2 * nDepth);
            writer.End("outline");
        });
    writer.NewLine(2);
    writer.End("body");
    writer.NewLine(0);
    writer.End("opml");
    writer.NewLine(0);
    if (!bOk)
        return false;
    out << writer.Text();
    return static_cast<bool>(out);
}

} // namespace Quenmar::Savric
