#pragma once

#include "formats/IExportImport.h"

#include <istream>
#include <ostream>
#include <string>
#include <utility>

namespace Quenmar::Savric {

class Document;

// Markdown outlines, written as UTF-8: the root and its children are headings
// ("#", "##"), every deeper level is a nested list item ("- ", four spaces
// more per level, which every common renderer nests). Line breaks inside a
// node are "<br>"; the texts are escaped so a renderer shows them as they are.
class MarkdownFormat {
public:
    // Levels written as headings, the root's included.
    static constexpr int kHeadingLevels = 2;

    bool Export(std::ostream& out, Document* pDocument);
    // Builds the map from headings, nested lists of any indentation and
    // paragraphs; a file with one top-level heading makes it the root.
    // Undeclared bytes that are no UTF-8 are read as the Windows code page
    // they most likely come from.
    bool Import(std::istream& in, Document* pDocument);
    // Why the last import failed.
    const std::string& ErrorString() const { return strError_; }
    // Import and Export tell progress (may be empty) how far they have come.
    void SetProgress(ImportProgress progress) { progress_ = std::move(progress); }

private:
    std::string strError_;
    ImportProgress progress_;
};

} // namespace Quenmar::Savric
