#pragma once

// Reading side of the TinyXML map formats. Include only from their sources:
// the engine keeps TinyXML private.

#include <tinyxml.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quenmar::Savric {

class Node;

// Reads a whole file; false when it cannot be opened or read.
bool ReadFileBytes(const char* pszFile, std::string& strBytes);

// Repairs the bytes (RepairXml) and parses them, keeping the white space of
// text as it is. On failure writes "Error: Failed to parse <source>: ..." with
// the reason and its row to the diagnostic output and returns false.
bool ParseXml(std::string_view bytes, TiXmlDocument& document, const std::string& strSource);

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

} // namespace Quenmar::Savric
