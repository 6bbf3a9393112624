#pragma once

#include "formats/ICharacterConverter.h"
#include "layout/Layout.h"
#include "model/Document.h"
#include "style/Preferences.h"
#include "style/Theme.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Quenmar::Savric::Bench {

// Deterministic measuring: every UTF-16 unit is 8 units wide and a text is as
// high as its font, so figures do not depend on the fonts of the machine.
class FixedWidthBounds : public IBounds {
public:
    void Measure(Character* pChar, const WString& strFamily) override;
};

// Maps UTF-16 units below 256 to bytes and the others to '?'; the benchmarks
// only need the document to have a converter.
class PlainConverter : public ICharacterConverter {
public:
    bool ToMultiByte(const WChar* pwsz, std::string& strOut) override;
    bool ToWide(const char* psz, WString& strOut) override;
    void SetCodePage(const char*) override {}
};

class BenchTemplate : public Template {
public:
    class Theme* Theme() override { return &theme_; }

private:
    DefaultTheme theme_;
};

// A ready document with everything it needs to outlive it.
class BenchDocument {
public:
    BenchDocument();
    Document& Get() { return *pDocument_; }
    Document* operator->() { return pDocument_.get(); }

private:
    VorbelPreferences preferences_;
    BenchTemplate template_;
    FixedWidthBounds bounds_;
    PlainConverter converter_;
    std::unique_ptr<Document> pDocument_;
};

// A small linear congruential generator, so that maps are the same with every
// standard library.
class Random {
public:
    explicit Random(unsigned nSeed) : nState_(nSeed * 2654435761u + 1u) {}
    unsigned Below(unsigned nBound)
    {
        nState_ = nState_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>((nState_ >> 33) % nBound);
    }

private:
    std::uint64_t nState_;
};

// Builds a map of nNodes nodes (the root included) into the document, through
// the document's own primitives (Root, NewNode, ReplaceText), breadth first:
// the root gets 10 children, every other node 4 to 6, and no node lies deeper
// than 9 levels below the root (a map fills one level before it starts the
// next). Each node holds one text of one to four words. The same seed gives
// the same map. Returns the number of nodes made, which is less than asked
// only beyond the capacity of that shape (several million nodes).
std::size_t GenerateMap(Document& document, std::size_t nNodes, unsigned nSeed);

// Gives every node a format of its own, as the tool bar does, in one of a
// few hundred looks (family, height, style bits, colour): a saved map then
// writes a format for every node, and reading it shapes texts in many fonts.
void FormatEveryNode(Document& document);

// Bytes currently allocated on the heap and in the factory's large blocks
// outside it (for memory figures).
std::size_t HeapInUse();

} // namespace Quenmar::Savric::Bench
