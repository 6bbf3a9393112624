/*
 * Sets up documents that can be filled and measured without real font metrics. Each BenchDocument
 * is given fixed character widths and a converter of one byte per character; GenerateMap then
 * grows a seeded tree breadth first through the document's own calls, and FormatEveryNode can vary
 * the fonts of the result. HeapInUse is a plain reading, meant to be taken before and after a step
 * and subtracted.
 */
#include "support/MapGenerator.h"
#include "base/BlockMemory.h"

#include "model/GlyphContent.h"
#include "model/Node.h"
#include "model/TreeWalk.h"

#include <malloc.h>

#include <array>
#include <cstdint>
#include <deque>

namespace Quenmar::Savric::Bench {

void FixedWidthBounds::Measure(Character* pChar, const WString&)
{
    if (!pChar || pChar->Text().empty())
        return;
    // Eight units per character, so "plan" is 32 wide; null or empty text leaves the bounds as
    // they were.
    pChar->SetBounds(0, 0, 8 * static_cast<int>(pChar->Text().size()), pChar->FontHeight());
}

bool PlainConverter::ToMultiByte(const WChar* pwsz, std::string& strOut)
{
    strOut.clear();
    if (!pwsz)
        return false;
    for (; *pwsz; ++pwsz)
        strOut.push_back(*pwsz < 256 ? static_cast<char>(*pwsz) : '?');
    // The terminator is stored as an element of its own, so "ab" gives a size of 3.
    strOut.push_back('\0');
    return true;
}

bool PlainConverter::ToWide(const char* psz, WString& strOut)
{
    strOut.clear();
    if (!psz)
        return false;
    // Going through unsigned char keeps bytes above 127 from being sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (; *psz; ++psz)
        strOut.push_back(static_cast<unsigned char>(*psz));
    strOut.push_back(u'\0');
    return true;
}

BenchDocument::BenchDocument()
    : pDocument_(std::make_unique<Document>(&preferences_, &template_, &converter_, &bounds_))
{
}

namespace {

constexpr std::array<const char16_t*, 16> kWords = {
    u"plan",  u"idea", u"budget", u"team",  u"review", u"launch", u"design", u"risk",
    u"notes", u"goal", u"draft",  u"owner", u"market", u"test",   u"scope",  u"later",
};

WString Words(Random& random)
{
    WString strText;
    const unsigned nWords = 1 + random.Below(4);
    for (unsigned i = 0; i < nWords; ++i) {
        if (i > 0)
            strText += u' ';
        strText += kWords[random.Below(kWords.size())];
    }
    return strText;
}

} // namespace

std::size_t GenerateMap(Document& document, std::size_t nNodes, unsigned nSeed)
{
    constexpr int nMaxDepth = 9;
    Random random(nSeed);
    Node* pRoot = document.Root();
    if (!pRoot || nNodes == 0)
        return 0;
    document.ReplaceText(pRoot, u"Root Node");
    std::size_t nMade = 1;

    struct Pending {
        Node* pNode;
        int nDepth;
    };
    std::deque<Pending> queue{{pRoot, 0}};
    while (nMade < nNodes && !queue.empty()) {
        const Pending parent = queue.front();
        queue.pop_front();
        const unsigned nChildren = parent.nDepth == 0 ? 10 : 4 + random.Below(3);
        for (unsigned i = 0; i < nChildren && nMade < nNodes; ++i) {
            Node* pNode = document.NewNode(parent.pNode);
            if (!pNode)
                return nMade;
            document.ReplaceText(pNode, Words(random));
            ++nMade;
            // Nodes at depth 9 are never queued, so a very large request can run out of parents
            // and end with fewer nodes than asked for. Callers should count with the returned
            // number.
            if (parent.nDepth + 1 < nMaxDepth)
                queue.push_back({pNode, parent.nDepth + 1});
        }
    }
    return nMade;
}

void FormatEveryNode(Document& document)
{
    static constexpr const char16_t* kFamilies[] = {u"Serif", u"Sans", u"Mono"};
    std::size_t nNode = 0;
    WalkTree(document.Root(), [&](Node* pNode, int) {
        // Families repeat every 3 nodes, sizes (10 to 29) every 20 and styles every 16, so the
        // same mix of the three returns only after 240 nodes.
        document.ApplyFont(pNode, kFamilies[nNode % 3], static_cast<Int16>(10 + nNode % 20),
                           static_cast<Int16>(nNode % 16), 0xFF000000 | static_cast<Color>(nNode * 2654435761u),
                           0xFFFFFFFF);
        ++nNode;
        return WalkStep::Descend;
    });
}

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // The allocator counts blocks it mapped separately (hblkhd) apart from those in its arenas
    // (uordblks), so both are needed.
    return info.uordblks + info.hblkhd + LargeBlockBytes();
}

} // namespace Quenmar::Savric::Bench
