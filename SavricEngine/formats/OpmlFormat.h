#pragma once

#include "formats/IExportImport.h"

#include <istream>
#include <ostream>
#include <string>
#include <utility>

namespace Quenmar::Savric {

class Document;

// OPML 2.0 outlines, written as UTF-8: every node an "outline" element whose
// "text" is the node's text (line breaks as character references), nested
// as the map; the head's title is the root's first line.
class OpmlFormat {
public:
    bool Export(std::ostream& out, Document* pDocument);
    // Builds the map from the body's outline elements, as any outliner
    // writes them; a file with one top-level outline makes it the root, else
    // the head's title is. False for a file that is no OPML.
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
