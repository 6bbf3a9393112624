#pragma once

// A document with the application's character converter, and helpers to
// import, export and describe maps in the exchange-format tests.

#include "files/WinCharacterConverter.h"
#include "formats/IExportImport.h"
#include "model/Document.h"
#include "model/Node.h"
#include "style/Preferences.h"
#include "support/FixedBounds.h"
#include "support/TestTemplate.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::Savric::Support {

struct MapDocument {
    VorbelPreferences preferences;
    TestTemplate templ;
    WinCharacterConverter converter;
    FixedBounds bounds;
    Document document{&preferences, &templ, &converter, &bounds};
};

// The bytes of a string literal that holds zero bytes, without its terminating zero.
template <std::size_t N> std::string Literal(const char (&bytes)[N])
{
    return std::string(bytes, N - 1);
}

inline WString TextOf(const Node* pNode)
{
    WString strText;
    pNode->CollectText(strText, false, 0);
    return strText;
}

// The tree of the document's roots in document order: (depth, text) per node.
using Outline = std::vector<std::pair<int, WString>>;

inline Outline OutlineOf(const Document& document)
{
    Outline outline;
    std::vector<std::pair<const Node*, int>> pending;
    for (auto it = document.Roots().rbegin(); it != document.Roots().rend(); ++it)
        pending.emplace_back(*it, 0);
    while (!pending.empty()) {
        const auto [pNode, nDepth] = pending.back();
        pending.pop_back();
        outline.emplace_back(nDepth, TextOf(pNode));
        for (auto it = pNode->Children().rbegin(); it != pNode->Children().rend(); ++it)
            pending.emplace_back(*it, nDepth + 1);
    }
    return outline;
}

inline std::size_t NodeCount(const Document& document)
{
    return OutlineOf(document).size();
}

inline bool ImportBytes(IExportImport& format, const std::string& strBytes, Document& document)
{
    std::istringstream in(strBytes);
    return format.Import(in, &document);
}

inline std::string ExportBytes(IExportImport& format, Document& document)
{
    std::ostringstream out;
    EXPECT_TRUE(format.Export(out, &document));
    return out.str();
}

// UTF-8 for messages and comparisons with UTF-8 literals.
inline std::string Utf8(const WString& strText)
{
    WinCharacterConverter converter;
    converter.SetCodePage("utf-8");
    std::string strBytes;
    converter.ToMultiByte(strText.c_str(), strBytes);
    if (!strBytes.empty())
        strBytes.pop_back();
    return strBytes;
}

inline std::string Utf8Outline(const Outline& outline)
{
    std::string strOut;
    for (const auto& [nDepth, strText] : outline)
        strOut += std::string(static_cast<std::size_t>(nDepth), ' ') + Utf8(strText) + "\n";
    return strOut;
}

} // namespace Quenmar::Savric::Support
