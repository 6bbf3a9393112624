#pragma once

// Random maps and independent readers for the outline format tests: the
// trees that python3-markdown, Python's HTML and XML parsers and xmllint
// make of a written file.

#include "FormatsTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace Quenmar::Savric::Support {

// What a command printed on its standard output, and whether it succeeded.
struct ToolResult {
    std::string strOutput;
    bool bOk = false;
};

inline ToolResult RunTool(const std::string& strCommand)
{
    ToolResult result;
    FILE* pPipe = popen(strCommand.c_str(), "r");
    if (!pPipe)
        return result;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pPipe)) > 0;)
        result.strOutput.append(buffer.data(), n);
    result.bOk = pclose(pPipe) == 0;
    return result;
}

inline std::filesystem::path WriteTempFile(const std::string& strName, const std::string& strBytes)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / strName;
    std::ofstream(path, std::ios::binary) << strBytes;
    return path;
}

// The tree as outline-tree.py prints it: depth, tab, text with backslashes
// doubled and every line break (LF, CR LF, CR) as \n.
inline std::string TreeListing(const Document& document)
{
    std::string strOut;
    for (const auto& [nDepth, strText] : OutlineOf(document)) {
        strOut += std::to_string(nDepth) + "\t";
        const std::string strBytes = Utf8(strText);
        for (std::size_t i = 0; i < strBytes.size(); ++i) {
            const char c = strBytes[i];
            if (c == '\\')
                strOut += "\\\\";
            else if (c == '\r' || c == '\n') {
                strOut += "\\n";
                if (c == '\r' && i + 1 < strBytes.size() && strBytes[i + 1] == '\n')
                    ++i;
            } else
                strOut += c;
        }
        strOut += "\n";
    }
    return strOut;
}

// The tree an independent reader sees in the file: kind is markdown, html or opml.
inline ToolResult ReadTree(const std::string& strKind, const std::filesystem::path& file)
{
    return RunTool("/usr/bin/python3 " VORBEL_SOURCE_DIR "/tests/support/outline-tree.py " + strKind + " '" +
                   file.string() + "'");
}

// Texts made of the pieces outline formats have to escape, plain words,
// letters beyond ASCII and line breaks.
inline WString RandomText(std::mt19937& random)
{
    static const char16_t* const kPieces[] = {
        u"word", u"Z", u" ",   u"  ",    u"*",  u"**",    u"_",    u"`",           u"#",      u"[",          u"]",
        u"(",    u")", u"<",   u">",     u"&",  u"&amp;", u"\\",   u"-",           u"+",      u"1.",         u"2)",
        u"!",    u"|", u"~",   u"<br>",  u"\t", u"\n",    u"\r\n", u"\u00e4",      u"\u20ac", u"\U0001F600", u"\"",
        u"'",    u"=", u"---", u"&#32;", u"{",  u"}",     u":",    u"http://x.org"};
    std::uniform_int_distribution<int> length(1, 8);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    WString strText;
    for (int i = length(random); i > 0; --i)
        strText += kPieces[piece(random)];
    return strText;
}

// A map of about nNodes nodes, up to six levels deep, with random texts.
inline void RandomMap(Document& document, unsigned nSeed, int nNodes)
{
    std::mt19937 random(nSeed);
    std::vector<Node*> vNodes{document.Root()};
    document.ReplaceText(document.Root(), RandomText(random));
    std::vector<int> vDepths{0};
    while (static_cast<int>(vNodes.size()) < nNodes) {
        std::size_t nParent = std::uniform_int_distribution<std::size_t>(0, vNodes.size() - 1)(random);
        if (vDepths[nParent] >= 5)
            nParent = 0;
        Node* pNode = document.NewNode(vNodes[nParent]);
        ASSERT_NE(pNode, nullptr);
        document.ReplaceText(pNode, RandomText(random));
        vNodes.push_back(pNode);
        vDepths.push_back(vDepths[nParent] + 1);
    }
}

} // namespace Quenmar::Savric::Support
