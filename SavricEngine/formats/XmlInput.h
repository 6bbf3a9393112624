#pragma once

// Reading side of the TinyXML map formats. Include only from their sources:
// the engine keeps TinyXML private.

#include "formats/ICharacterConverter.h"
#include "formats/IExportImport.h"
#include "formats/ProgressCount.h"
#include "formats/XmlRepair.h"
#include "formats/XmlText.h"

#include <tinyxml.h>

#include <istream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quenmar::Savric {

class Document;
class Node;

// Reads a whole file; false when it cannot be opened or read.
bool ReadFileBytes(const char* pszFile, std::string& strBytes);

// Repairs the bytes (RepairXml, leaving out what pKept says the reader never
// reads) and parses them, keeping the white space of text as it is. On failure
// fills problem with the reason and its line and returns false.
bool ParseXml(std::string_view bytes, TiXmlDocument& document, ImportProblem& problem,
              const KeptAttributes* pKept = nullptr);

// A format's reading of a parsed map into the document, with the document's converter.
// It tells progress (may be empty) how far it has come.
using ParsedMapReader = bool (*)(const TiXmlDocument& xml, Document* pDocument, ICharacterConverter* pConverter,
                                 const ImportProgress& progress);

// The import both map formats share: checks the document and its converter,
// parses the bytes (ParseXml, with the reader's kept attributes) and reads
// the parsed map with pRead. A failure fills *pProblem when given.
bool ImportXml(std::string_view bytes, Document* pDocument, ParsedMapReader pRead, ImportProblem* pProblem,
               const KeptAttributes* pKept = nullptr, const ImportProgress& progress = {});
// The same with all that is left in the stream.
bool ImportXmlStream(std::istream& in, Document* pDocument, ParsedMapReader pRead, ImportProblem* pProblem,
                     const KeptAttributes* pKept = nullptr, const ImportProgress& progress = {});
// The same with a whole file; one that cannot be read gives the reason
// "cannot read the file".
bool ImportXmlFile(const char* pszFile, Document* pDocument, ParsedMapReader pRead, ImportProblem* pProblem,
                   const KeptAttributes* pKept = nullptr);

// Walks the XML nodes below pTop in document order without recursion.
// visit(pXmlNode, pParent) handles one XML node under the current parent and
// returns the current parent for that XML node's children.
template <class Visit> void WalkXml(const TiXmlNode* pTop, Node* pParent, Visit visit)
{
    std::vector<std::pair<const TiXmlNode*, Node*>> pending;
    for (const TiXmlNode* pChild = pTop->LastChild(); pChild; pChild = pChild->PreviousSibling())
        pending.emplace_back(pChild, pParent);
    while (!pending.empty()) {
        const auto [pXml, pCurrent] = pending.back();
        pending.pop_back();
        Node* pChildParent = visit(pXml, pCurrent);
        for (const TiXmlNode* pChild = pXml->LastChild(); pChild; pChild = pChild->PreviousSibling())
            pending.emplace_back(pChild, pChildParent);
    }
}

// The declaration's encoding name, or null when the XML node is no declaration.
inline const char* DeclarationEncoding(const TiXmlNode* pXml)
{
    const TiXmlDeclaration* pDeclaration = pXml->ToDeclaration();
    return pDeclaration ? pDeclaration->Encoding() : nullptr;
}

// Walks a parsed map (WalkXml) decoding in UTF-8 until a declaration names
// another encoding. visit(pElement, pParent) handles the elements; every other
// XML node hands its parent on to its children. progress (may be empty) hears
// of the XML nodes walked; parsing, done before, counts as the first half.
// nXmlNodes is how many XML nodes the map holds when the caller knows it
// already (0: counted here, with a walk of its own).
template <class Visit>
void WalkMapElements(const TiXmlDocument& xml, ICharacterConverter* pConverter, Visit visit,
                     const ImportProgress& progress, std::size_t nXmlNodes = 0)
{
    if (progress && nXmlNodes == 0)
        WalkXml(&xml, nullptr, [&](const TiXmlNode*, Node*) -> Node* {
            ++nXmlNodes;
            return nullptr;
        });
    ProgressCount count(progress, 2 * nXmlNodes, nXmlNodes);
    pConverter->SetCodePage("utf-8");
    WalkXml(&xml, nullptr, [&](const TiXmlNode* pXml, Node* pParent) -> Node* {
        count.Step();
        if (pXml->Type() == TiXmlNode::TINYXML_DECLARATION) {
            pConverter->SetCodePage(CodePageForDeclaration(DeclarationEncoding(pXml)));
            return pParent;
        }
        const TiXmlElement* pElement = pXml->ToElement();
        return pElement ? visit(pElement, pParent) : pParent;
    });
    count.Finish();
}

} // namespace Quenmar::Savric
