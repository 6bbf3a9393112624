#pragma once

#include <ostream>

namespace Quenmar::Savric {

class Document;

// A self-contained HTML page, UTF-8, holding the map as one nested list:
// every node a list item with its text in a span, its children a list inside it, line breaks as
// "<br>". The title is the root's first line.
class HtmlOutlineFormat {
public:
    bool Export(std::ostream& out, Document* pDocument);
};

} // namespace Quenmar::Savric
