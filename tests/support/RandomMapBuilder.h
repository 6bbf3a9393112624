#pragma once

#include "base/Types.h"

#include <cstddef>
#include <random>
#include <span>
#include <vector>

namespace Quenmar::Savric {
class Document;
class Node;
} // namespace Quenmar::Savric

namespace Quenmar::Savric::Support {

// A look text is given in: font family, height, style, text and background
// colour.
struct TextLook {
    const char16_t* family;
    Int16 height;
    Int16 style;
    Color color;
    Color backColor;
};

// Seeded random maps for round trips through a file format: 5 to 44 nodes at
// random places under the root, first-level ones on either side, some folded,
// some with a note, all texts made of the format's pieces of text (what users
// type, paste or import). What else a node holds is the format's: a test
// fills each node (Fill) and adds to the whole map (Finish).
class RandomMapBuilder {
public:
    // Each piece is one character as the editor counts them.
    RandomMapBuilder(unsigned nSeed, std::span<const WString> pieces) : random_(nSeed), pieces_(pieces) {}
    virtual ~RandomMapBuilder() = default;
    RandomMapBuilder(const RandomMapBuilder&) = delete;
    RandomMapBuilder& operator=(const RandomMapBuilder&) = delete;

    void Build(Document& document);

protected:
    // A number from 0 to nCount - 1.
    int Pick(std::size_t nCount) { return static_cast<int>(random_() % static_cast<unsigned>(nCount)); }
    unsigned Random() { return random_(); }
    const WString& AnyPiece() { return pieces_[static_cast<std::size_t>(Pick(pieces_.size()))]; }
    template <class T> const T& AnyOf(std::span<const T> items)
    {
        return items[static_cast<std::size_t>(Pick(items.size()))];
    }

    // Gives a node, the root included, what it holds.
    virtual void Fill(Document& document, Node* pNode) = 0;
    // Runs once every node is on the map (the root first).
    virtual void Finish(Document&, const std::vector<Node*>&) {}

private:
    // Note markup as the note panel writes it: paragraphs (empty ones too),
    // bold runs, line breaks and lists around escaped pieces.
    WString Note();

    std::mt19937 random_;
    std::span<const WString> pieces_;
};

} // namespace Quenmar::Savric::Support
