#pragma once

#include <ostream>

namespace Quenmar::Savric {

class Document;

// Markdown outlines, always UTF-8: the root and its children are headings
// ("#", "##"), every deeper level is a nested list item ("- ", four spaces
// more per level, which every common renderer nests). Line breaks inside a
// node are "<br>"; the texts are escaped so a renderer shows them as they are.
class MarkdownFormat {
public:
    // Levels written as headings, the root's included.
    static constexpr int kHeadingLevels = 2;

    bool Export(std::ostream& out, Document* pDocument);
};

} // namespace Quenmar::Savric
