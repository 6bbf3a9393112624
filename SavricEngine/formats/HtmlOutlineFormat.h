#pragma once

#include "formats/IExportImport.h"

#include <ostream>
#include <utility>

namespace Quenmar::Savric {

class Document;

// A self-contained HTML page, UTF-8, holding the map as one nested list:
// every node a list item with its text in a span, its children a list inside it, line breaks as
// "<br>". The title is the root's first line.
class HtmlOutlineFormat {
public:
    bool Export(std::ostream& out, Document* pDocument);
    // Export tells progress (may be empty) how far it has come.
    void SetProgress(ImportProgress progress) { progress_ = std::move(progress); }

private:
    ImportProgress progress_;
};

} // namespace Quenmar::Savric
