#pragma once

// Reading side of the TinyXML map formats. Include only from their sources:
// the engine keeps TinyXML private.

#include "formats/ICharacterConverter.h"
#include "formats/IExportImport.h"
#include "formats/ProgressCount.h"
#include "formats/XmlPieces.h"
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

// A format's reading of a map into the document, with the document's
// converter, from its pieces as they are parsed; false when a piece cannot
// be parsed. It tells progress (may be empty) how far it has come.
using ParsedMapReader = bool (*)(XmlPieces& xml, Document* pDocument, ICharacterConverter* pConverter,
                                 const ImportProgress& progress);

// The import both map formats share: checks the document and its converter,
// repairs the bytes (with the reader's kept attributes) and reads the map
// with pRead while its pieces are parsed. A failure fills *pProblem when
// given; a piece that cannot be parsed fails the import with the parser's
// reason for the whole text, leaving the document half read.
bool ImportXml(std::string_view bytes, Document* pDocument, ParsedMapReader pRead, ImportProblem* pProblem,
               const KeptAttributes* pKept = nullptr, const ImportProgress& progress = {});
// The same with all that is left in the stream.
bool ImportXmlStream(std::istream& in, Document* pDocument, ParsedMapReader pRead, ImportProblem* pProblem,
                     const KeptAttributes* pKept = nullptr, const ImportProgress& progress = {});
// The same with a whole file; one that cannot be read gives the reason
// "cannot read the file".
bool ImportXmlFile(const char* pszFile, Document* pDocument, ParsedMapReader pRead, ImportProblem* pProblem,
                   const KeptAttributes* pKept = nullptr);

// The declaration's encoding name, or null when the XML node is no declaration.
inline const char* DeclarationEncoding(const TiXmlNode* pXml)
{
    const TiXmlDeclaration* pDeclaration = pXml->ToDeclaration();
    return pDeclaration ? pDeclaration->Encoding() : nullptr;
}

// Walks a map's pieces as they are parsed, decoding in UTF-8 until a
// declaration names another encoding. visit(pElement, pParent) handles the
// elements; every other XML node hands its parent on to its children.
// progress (may be empty) hears how far the walk has come: for a map of one
// piece by its XML nodes, its parsing counting as the first half; else by
// the bytes of the pieces walked. False when a piece cannot be parsed.
template <class Visit>
bool WalkMapElements(XmlPieces& xml, ICharacterConverter* pConverter, Visit visit, const ImportProgress& progress)
{
    const bool bOnePiece = xml.Count() == 1;
    const std::size_t nXmlNodes = bOnePiece && xml.Get(0) ? xml.Get(0)->nXmlNodes : 0;
    const ImportProgress none;
    ProgressCount count(bOnePiece ? progress : none, 2 * nXmlNodes, nXmlNodes);
    pConverter->SetCodePage("utf-8");
    // The node each element on the way to the one at hand gives its children, by depth.
    std::vector<Node*> vOpen;
    for (std::size_t nPiece = 0; nPiece < xml.Count(); ++nPiece) {
        const XmlPiece* pPiece = xml.Get(nPiece);
        if (!pPiece)
            return false;
        xml.DoneBefore(nPiece);
        vOpen.resize(std::max(vOpen.size(), pPiece->nSpine));
        WalkPiece(*pPiece, [&](const TiXmlNode* pXml, std::size_t nDepth) {
            count.Step();
            Node* pParent = nDepth == 0 ? nullptr : vOpen[nDepth - 1];
            if (pXml->Type() == TiXmlNode::TINYXML_DECLARATION)
                pConverter->SetCodePage(CodePageForDeclaration(DeclarationEncoding(pXml)));
            const TiXmlElement* pElement = pXml->ToElement();
            vOpen.resize(nDepth + 1);
            vOpen[nDepth] = pElement ? visit(pElement, pParent) : pParent;
        });
        if (progress && !bOnePiece)
            progress(pPiece->nEnd, xml.Bytes());
    }
    xml.DoneBefore(xml.Count());
    count.Finish();
    return true;
}

} // namespace Quenmar::Savric
